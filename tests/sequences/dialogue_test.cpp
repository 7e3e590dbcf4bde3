// The doctor's dialogue: pages in order with two taps each, the reveal, the last page's arrow and its
// ending by itself, auto-paging, a second run after a finished or aborted one, the birthday offer, the
// tap-to-continue waits, the sliding panel and the doctor's picture.
#include <memory>
#include <string>
#include <vector>

#include "engine/datetime.h"
#include "engine/device/input.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text/rich_text.h"
#include "input/input_fixture.h"
#include "sequences/dr_nidora_change.h"
#include "sequences/hide_dr_nidora.h"
#include "sequences/sequence_dialogue.h"
#include "sequences/skip_font_animation.h"
#include "sequences/wait_for_input.h"
#include "state/baby_status_data.h"
#include "text/font_formatter_advanced.h"
#include "text/syncronize_text.h"
#include "text/text_fixture.h"

namespace {

using namespace texttest;

// Plays the part of the script runner: the dialogue routine runs on it.
class TestRunner : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
};

// Seconds per step, 50 steps to the second. At the characterTime of 0.1 s set in load, one letter
// takes five steps.
constexpr double kFrame = 0.02;

// Tests load one scene holding the panel, the text, the two waits, the dialogue step and a runner.
// They start the dialogue on the runner, call act() on the waits in place of real taps, and let
// frames pass so the routines can react.
class Dialogue : public TextTest {
 protected:
  void registerTestTypes(engine::Registry& r) override {
    TextTest::registerTestTypes(r);
    r.add<TestRunner>("TestRunner");
  }

  // Texts: the keys "d0".."d2" unless `values` says otherwise (JSON items), and "empty".
  void load(const std::string& talkFields, const std::string& values = "", const std::string& syncFields = "",
            const std::string& textFields = "", const std::string& panelFields = "") {
    // The language has to be chosen before the scene loads, so that the synchroniser takes its
    // strings from the English group.
    world().app().systemLanguage = "English";
    // `values` replaces the three default pages entirely; the key "empty" is added in either case,
    // because the panel shows it before a first page.
    const std::string texts =
        values.empty() ? value("d0", "aaa") + ", " + value("d1", "bbb") + ", " + value("d2", "ccc") : values;
    writeResource(
        "internationalization",
        tree(selector() + ", " + entry("English", "En", 0, R"(, "defaultLanguage": true)"),
             language("English") + ", " +
                 object("En", R"({"type": "InternationalizationGroup"}, )" + texts + ", " + value("empty", "..."))));
    // A rich text 100 wide and 25 high: two lines of four words of four letters.
    const std::string children = R"(
        {"name": "Hidden", "position": [0, 0, 0]},
        {"name": "Panel", "position": [0, 100, 0], "components": [
            {"type": "HideDrNidora", "speed": 4, "hiddenReference": "Solo/Hidden")" +
                                 panelFields + R"(}]},
        {"name": "Text", "components": [
            {"type": "RichText", "fontSize": 10, "overflowMode": 2, "rectWidth": 100, "rectHeight": 25},
            {"type": "FontFormatterAdvanced", "anim": "Solo/Text", "teleType": true, "characterTime": 0.1,
             "arrowTime": 0, "arrowNumbers": [7, 8, 9], "continueArrow": 2)" +
                                 textFields + R"(},
            {"type": "SkipFontAnimation", "enabled": false},
            {"type": "SyncronizeText", "setupMaterial": false)" +
                                 syncFields + R"(}]},
        {"name": "Next", "components": [{"type": "WaitForNextMessage", "autoSkipAnimation": false}]},
        {"name": "Dialogues", "components": [{"type": "SequenceDialogueDefault", "wait": "Solo/Next",
             "textBox": "Solo/Panel", "syncronizer": "Solo/Text", "behavioursToDisable": ["Solo/Next"],
             "firstWait": "Solo/Text", "secondWait": "Solo/Next", "fontFormatter": "Solo/Text",
             "textForTest": "Solo/Text"}],
         "children": [{"name": "Talk", "components": [{"type": "SequenceDialogue", "baseString": "d{0}")" +
                                 talkFields + R"(}]}]},
        {"name": "Runner", "components": [{"type": "TestRunner"}]})";
    // The object fields given by the caller are pasted after the defaults, so they need a leading
    // comma. A key repeated there, such as baseString, takes effect over the one written first.
    loadScene(rootScene("Solo", "", children));
    world().step(kFrame);  // the synchroniser starts
  }

  // Names are relative to the scene root, so children need their parent too, as in
  // "Dialogues/Talk".
  engine::Object* find(const std::string& name) { return world().find("Solo/" + name); }
  game::SequenceDialogue* talk() { return find("Dialogues/Talk")->getComponent<game::SequenceDialogue>(); }
  game::SkipFontAnimation* first() { return find("Text")->getComponent<game::SkipFontAnimation>(); }
  game::WaitForNextMessage* next() { return find("Next")->getComponent<game::WaitForNextMessage>(); }
  game::SyncronizeText* sync() { return find("Text")->getComponent<game::SyncronizeText>(); }
  game::HideDrNidora* panel() { return find("Panel")->getComponent<game::HideDrNidora>(); }
  engine::RichText* rich() { return find("Text")->getComponent<engine::RichText>(); }
  TestRunner* runner() { return find("Runner")->getComponent<TestRunner>(); }

  // The routine belongs to the runner and not to the step, which lets a test stop it from outside
  // while the page in progress still runs on the step. It runs up to its first wait inside this
  // call, so effects can be checked before a frame passes.
  engine::RoutineHandle run(game::SequenceDialogue* step = nullptr) {
    step = step ? step : talk();
    return runner()->startRoutine(step->act(game::SwapScene::GetScene()));
  }
  // The page on screen: the synchroniser's string (a key, or the text itself when auto-paging).
  std::string page() { return sync()->baseString; }
  // The comparison is >= because the limit of visible characters may lie above the number of
  // characters once the reveal is complete.
  bool revealed() { return rich()->maxVisibleCharacters >= rich()->characterCount(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world().step(kFrame);
  }
  // A tap on the text (the first wait), a tap on the second wait; each followed by a few frames.
  void tapText() {
    // act() only records the tap; the wait reacts in a later frame. Three frames are 0.06 s, less
    // than one letter's time, so a new page has barely begun when this returns.
    first()->act();
    frames(3);
  }
  void tapNext() {
    next()->act();
    frames(3);
  }
  // Reads the current page to its end with two taps.
  void turnPage() {
    // The order matters: the second wait is armed only when the first hands over, so a tap on it
    // before that has no effect.
    tapText();
    tapNext();
  }
};

TEST_F(Dialogue, pagesComeInKeyOrderTwoTapsEachAndOnlyTheLastEndsTheDialogue) {
  load("");
  engine::RoutineHandle h = run();
  frames(1);
  EXPECT_TRUE(talk()->inAct);
  for (const char* key : {"d0", "d1"}) {
    EXPECT_EQ(page(), key);
    tapText();
    EXPECT_TRUE(revealed());
    // Revealing the text and turning the page are separate taps, so the key must be unchanged
    // here.
    EXPECT_EQ(page(), key) << "the first tap only completes the reveal";
    tapNext();
    EXPECT_TRUE(talk()->inAct) << key << " is not the last page";
  }
  EXPECT_EQ(page(), "d2");
  // The page's arrow is appended to the text as a sprite. Arrow 0 is the first of arrowNumbers [7,
  // 8, 9], hence 7.
  EXPECT_EQ(rich()->text, "ccc<sprite=7>");
  turnPage();
  EXPECT_FALSE(talk()->inAct);
  EXPECT_FALSE(h.isRunning());
  EXPECT_FALSE(next()->enabled()) << "the second wait is off between pages and after the dialogue";
}

TEST_F(Dialogue, aPageRevealsAtItsSpeedAndATapDuringTheRevealCompletesItFirst) {
  load("", value("d0", "abcdefghij") + ", " + value("d1", "x"));
  // Ten letters need a full second, which leaves the reveal unfinished when the taps below arrive.
  run();
  EXPECT_EQ(rich()->text, "abcdefghij<sprite=7>");
  frames(11);  // 0.22 s: two characters of ten, 0.1 s each
  // 0.22 s at 0.1 s a letter gives two letters; one more or less is allowed for the frame in which
  // the reveal begins.
  EXPECT_GE(rich()->maxVisibleCharacters, 1);
  EXPECT_LE(rich()->maxVisibleCharacters, 3);
  EXPECT_FALSE(first()->finished);
  tapNext();  // the second wait is not armed yet: nothing happens
  EXPECT_EQ(page(), "d0");
  // This tap completes the reveal and hands over to the second wait, so from here on the second
  // tap counts.
  tapText();
  EXPECT_TRUE(revealed());
  EXPECT_TRUE(first()->finished);
  EXPECT_EQ(page(), "d0");
  tapNext();
  EXPECT_EQ(page(), "d1");
}

TEST_F(Dialogue, aRevealThatEndsByItselfArmsTheSecondTap) {
  load("");
  run();
  // 30 frames are 0.6 s, twice what three letters need, and no tap is given. The first wait must
  // therefore have switched itself off and armed the second.
  frames(30);  // "aaa" is whole after 0.3 s
  EXPECT_TRUE(revealed());
  EXPECT_FALSE(first()->enabled());
  EXPECT_TRUE(next()->enabled());
  EXPECT_EQ(page(), "d0");
  tapNext();
  EXPECT_EQ(page(), "d1");
}

TEST_F(Dialogue, theLastPageWithoutLastMessageWaitShowsNoArrowAndEndsOnceRevealed) {
  load(R"(, "lastMessageWait": false)");
  run();
  frames(1);
  // Two page turns pass "d0" and "d1", which still need both taps; the setting concerns the last
  // page alone.
  turnPage();
  turnPage();
  ASSERT_EQ(page(), "d2");
  EXPECT_EQ(rich()->text, "ccc");
  EXPECT_TRUE(talk()->inAct);
  // The last page has had only the 0.06 s after the tap, and its three letters need 0.3 s.
  EXPECT_FALSE(revealed());
  EXPECT_TRUE(runUntil([&] { return !talk()->inAct; }, 2));
  EXPECT_TRUE(revealed());
}

TEST_F(Dialogue, aFingerHeldFromThePageTurnStillLetsTheLastPageEndByItself) {
  // Twenty letters take 2 s to reveal, so the finger lifted a few frames after the page turn is
  // lifted in the middle of the reveal.
  load(R"(, "lastMessageWait": false)", value("d0", "aaa") + ", " + value("d1", "abcdefghijklmnopqrst"));
  run();
  frames(1);
  auto& input = world().service<engine::Input>();
  input.touchDown(0, {10, 10});  // the finger of the tap that turns the page
  turnPage();
  ASSERT_EQ(page(), "d1");
  frames(5);
  // The lift belongs to the tap that turned the page. It must neither end the last page early nor
  // keep it from ending later.
  input.touchUp(0);
  frames(2);
  EXPECT_TRUE(talk()->inAct);
  EXPECT_TRUE(runUntil([&] { return !talk()->inAct; }, 3)) << "the page ends by itself once revealed";
}

TEST_F(Dialogue, theArrowOfEachPage) {
  // The last page drops its arrow only when lastMessageWait is off and backArrow is not set. With
  // backArrow it shows arrow 1, sprite 8, whatever lastMessageWait says.
  struct Case {
    std::string fields;
    std::string lastText;  // the last page on screen
  } cases[] = {
      {"", "ccc<sprite=7>"},                        // arrow 0 as on every page
      {R"(, "backArrow": true)", "ccc<sprite=8>"},  // the back arrow
      {R"(, "lastMessageWait": false, "backArrow": true)", "ccc<sprite=8>"},
      {R"(, "lastMessageWait": false)", "ccc"},  // no arrow: it ends by itself
  };
  // Each pass loads the scene anew, so a case starts from a dialogue that has not run.
  for (const Case& c : cases) {
    load(c.fields);
    run();
    frames(1);
    EXPECT_EQ(rich()->text, "aaa<sprite=7>") << c.fields;
    turnPage();
    EXPECT_EQ(rich()->text, "bbb<sprite=7>") << c.fields;
    turnPage();
    EXPECT_EQ(rich()->text, c.lastText) << c.fields;
  }
}

TEST_F(Dialogue, autoPagingJoinsKeysUpToANewPageAndCutsWhatDoesNotFit) {
  // Letters of one width: four words of four letters fill a line.
  const std::string ten = "eeee ffff gggg hhhh aaaa bbbb cccc dddd eeee ffff";
  // The newPage mark on "d1" closes the first page after two keys. "d2" and the ten words of "d3"
  // then share what follows.
  load("",
       value("d0", "aaaa bbbb") + ", " + value("d1", "cccc", R"(, "newPage": true)") + ", " + value("d2", "dddd") +
           ", " + value("d3", ten),
       R"(, "updateWithString": true)");
  run();
  frames(1);
  // When auto-paging, the synchroniser holds the joined text itself, so page() returns words and
  // not a key.
  EXPECT_EQ(page(), "aaaa bbbb cccc");
  EXPECT_EQ(rich()->text, "aaaa bbbb cccc<sprite=7>");
  turnPage();
  // "dddd" and the ten words: eleven words do not fit two lines of four.
  EXPECT_EQ(page(), "dddd eeee ffff gggg hhhh aaaa bbbb cccc");
  // Eight words fit, so "dddd" takes seven of the ten with it. Since the text goes on, the arrow
  // is the one at index 2, as continueArrow says: sprite 9.
  EXPECT_EQ(rich()->text, "dddd eeee ffff gggg hhhh aaaa bbbb cccc<sprite=9>") << "the continue arrow";
  turnPage();
  // The three words left over make a page of their own, and as the text ends here it has the
  // ordinary arrow again.
  EXPECT_EQ(page(), "dddd eeee ffff");
  EXPECT_EQ(rich()->text, "dddd eeee ffff<sprite=7>");
  EXPECT_TRUE(talk()->inAct);
  turnPage();
  EXPECT_FALSE(talk()->inAct);
}

TEST_F(Dialogue, withoutPagesTheDialogueEndsAfterItsEndStep) {
  // The later baseString takes effect and matches no key, so the dialogue finds no pages at all.
  load(R"(, "baseString": "missing{0}")");
  engine::RoutineHandle h = run();
  EXPECT_EQ(page(), "empty") << "the panel's text before a first page";
  frames(2);
  // With nothing to read there is nothing to tap: the routine must finish by itself.
  EXPECT_FALSE(h.isRunning());
}

TEST_F(Dialogue, theDialogueWaitsForThePanelsSlideBeforeTheFirstPage) {
  load("");
  // The slide is started before the dialogue, so the dialogue meets a panel that is still moving.
  panel()->enable();
  run();
  frames(1);
  EXPECT_EQ(page(), "empty");
  // At speed 4 the slide takes 0.25 s; the first page may appear only after it, with the panel
  // completed and expanded.
  EXPECT_TRUE(runUntil([&] { return page() == "d0"; }, 1));
  EXPECT_TRUE(panel()->completed());
  EXPECT_TRUE(panel()->expanded);
}

// A dialogue whose last page ends by itself, given a second time, still needs two taps on its other pages.
TEST_F(Dialogue, aSecondRunOfADialogueThatEndedByItselfStillTakesTwoTapsAPage) {
  load(R"(, "lastMessageWait": false, "baseString": "k{0}")", value("k0", "aaa") + ", " + value("k1", "bbb"));
  run();
  frames(1);
  turnPage();
  // The first run has to end through the last page's own ending, as this is the state that must
  // not carry over into the second run.
  ASSERT_TRUE(runUntil([&] { return !talk()->inAct; }, 2));
  frames(2);

  run();
  frames(1);
  ASSERT_EQ(page(), "k0");
  tapText();
  // 0.4 s without a second tap. If the second run still ended pages by itself, the key would have
  // changed by now.
  frames(20);
  EXPECT_EQ(page(), "k0") << "the first tap only completes the reveal";
  tapNext();
  EXPECT_EQ(page(), "k1");
}

// The runner's "back" stops the dialogue routine on the runner; the page in progress must end with it.
TEST_F(Dialogue, backFromTheRunnerAlsoEndsThePageInProgress) {
  load(R"(, "disableDrNidoraAtEnd": true, "baseString": "k{0}")", value("k0", "aaa") + ", " + value("k1", "bbb"));
  run();
  frames(1);
  turnPage();
  ASSERT_EQ(page(), "k1");  // the last page, running on the step
  // This stops only the outer routine. The page runs on the step, so "back" has to end that one
  // and clear inAct.
  runner()->stopAllRoutines();
  world().send(&talk()->object(), "back");
  EXPECT_FALSE(talk()->inAct);
  EXPECT_FALSE(next()->enabled());
  // disableDrNidoraAtEnd is set, so ending through "back" slides the panel out just as a normal
  // end would.
  ASSERT_TRUE(runUntil([&] { return panel()->completed(); }, 1));
  EXPECT_FALSE(panel()->expanded) << "slid out at the end";

  run();
  frames(1);
  ASSERT_EQ(page(), "k0");
  turnPage();  // would also release the old last page, which would end the new dialogue
  EXPECT_EQ(page(), "k1");
  EXPECT_TRUE(talk()->inAct);
  // 1.2 s is far longer than a slide, so a late slide-out caused by the old run would show here.
  frames(60);
  EXPECT_TRUE(panel()->expanded) << "the panel stays in";
  turnPage();
  EXPECT_FALSE(talk()->inAct);
}

TEST_F(Dialogue, backOutsideADialogueDoesNothing) {
  load(R"(, "disableDrNidoraAtEnd": true)");
  // The panel is brought in first; otherwise a wrongly triggered slide-out could not be told from
  // a panel that was never shown.
  panel()->enable();
  frames(30);
  // disableDrNidoraAtEnd is set, but no dialogue is in act, so the call must leave the panel
  // alone.
  talk()->back();
  EXPECT_TRUE(panel()->expanded);
  EXPECT_TRUE(panel()->completed());
}

TEST_F(Dialogue, pageObjectsAreSwitchedOnWithEachPageAndBehavioursOffAtItsEnd) {
  // With useDefault off the step takes nothing from SequenceDialogueDefault, so the panel, text
  // and waits must be named on the step itself.
  load(R"(, "useDefault": false, "textBox": "Solo/Panel", "syncronizer": "Solo/Text", "firstWait": "Solo/Text",
          "secondWait": "Solo/Next", "wait": "Solo/Next", "fontFormatter": "Solo/Text",
          "objectsToEnable": ["Solo/Hidden"], "behavioursToEnable": ["Solo/Panel"],
          "behavioursToDisable": ["Solo/Next", "Solo/Panel"])");
  find("Hidden")->setActive(false);
  run();
  frames(1);
  EXPECT_TRUE(find("Hidden")->activeSelf());
  EXPECT_TRUE(panel()->enabled());
  turnPage();
  EXPECT_EQ(page(), "d1");
  // Called directly with false, this does the end-of-page half alone: listed behaviours go off,
  // while objects enabled for the page stay active.
  talk()->enableDisable(false);
  EXPECT_FALSE(panel()->enabled());
  EXPECT_TRUE(find("Hidden")->activeSelf()) << "nothing is deactivated";
}

TEST_F(Dialogue, aStepDestroyedDuringItsDialogueEndsTheDialogueOnTheRunner) {
  load("");
  engine::RoutineHandle h = run();
  frames(1);
  // The runner survives while the step its routine works on is gone. The routine must notice this
  // and end instead of going on with a destroyed step.
  world().destroy(find("Dialogues/Talk"));
  frames(3);
  EXPECT_FALSE(h.isRunning());
}

// ---- The birthday offer ----

TEST_F(Dialogue, theBirthdayOfferSpeaksOnlyWhenTheBirthdayIsDue) {
  struct Case {
    int daysAgo, extraDays;
    bool hadBirthday, test, speaks;
  } cases[] = {
      {179, 1, false, false, true},   // 180 days with the extra day
      {179, 0, false, false, false},  // a day early
      {200, 0, true, false, false},   // the party was given
      {200, 0, true, true, true},     // the test switch offers it anyway
      {3, 0, false, true, true},
  };
  for (const Case& c : cases) {
    load("");
    engine::Object* button = find("Hidden");
    button->setActive(false);
    // The offer is added in code beside the ordinary dialogue step, so its key pattern and button
    // are set by hand before it runs.
    game::SequenceBirthday* offer = find("Dialogues/Talk")->addComponent<game::SequenceBirthday>();
    offer->baseString = "d{0}";
    offer->birthdayObject = engine::Ref<engine::Object>(button);
    offer->test = c.test;
    auto* status = store()->getData<game::BabyStatusData>("babyStatus");
    ASSERT_NE(status, nullptr);
    // The extra half day puts the age in the middle of a day, so the whole-day count does not hang
    // on the exact moment: 179.5 + 1 counts as 180 and is due, 179.5 counts as 179 and is not.
    status->creationTime = status->localNow() - engine::TimeSpan::fromDays(c.daysAgo) - engine::TimeSpan::fromDays(0.5);
    status->extraDays = c.extraDays;
    status->hadBirthday = c.hadBirthday;
    engine::RoutineHandle h = run(offer);
    // An offer that is not due finishes inside the start call, which is why this can be checked
    // before any frame.
    EXPECT_EQ(h.isRunning(), c.speaks) << c.daysAgo;
    EXPECT_EQ(button->activeSelf(), c.speaks) << c.daysAgo;
    EXPECT_EQ(offer->inAct, c.speaks) << c.daysAgo;
    frames(1);
    // Without an offer the synchroniser is never touched; not even the "empty" text of the panel
    // appears.
    EXPECT_EQ(page(), c.speaks ? "d0" : "") << c.daysAgo;
  }
}

// ---- The waits ----

TEST_F(Dialogue, aWaitWithoutAutoSkipWorksOnlyWhenHandedOver) {
  load("");
  game::WaitForNextMessage* w = next();
  w->sequence = engine::Ref<game::SequenceDialogue>(talk());
  // Enabling it directly skips the handover. With autoSkipAnimation off the wait takes this as
  // unintended and disables itself without being armed.
  w->setEnabled(true);
  EXPECT_FALSE(w->enabled()) << "enabled on its own, it switches itself off";
  EXPECT_FALSE(w->skipAnimation);

  game::SkipFontAnimation* f = first();
  f->successiveWait = engine::Ref<game::WaitForInput>(w);
  f->setEnabled(true);
  EXPECT_TRUE(f->skipAnimation);
  // The handover switches the first wait off, then enables and arms its successor. This is the
  // route by which a wait without auto-skip stays enabled.
  f->swapWait();
  EXPECT_FALSE(f->enabled());
  EXPECT_TRUE(w->enabled());
  EXPECT_TRUE(w->skipAnimation);
  EXPECT_FALSE(w->activatedWait);

  // Cleared so that a true value later can come only from the drag.
  talk()->receivedInput = false;
  game::FollowingGesture::DragInfo drag;
  drag.stop = false;
  w->drag(drag);
  frames(2);
  EXPECT_FALSE(talk()->receivedInput) << "a drag counts only when it ends";
  drag.stop = true;
  w->drag(drag);
  frames(1);
  EXPECT_TRUE(talk()->receivedInput);
  // Acting disarms the wait, so one input cannot release two pages.
  EXPECT_FALSE(w->skipAnimation) << "a wait acts once";
}

TEST_F(Dialogue, aWaitWithAutoSkipArmsItselfAndATapBeforeArmingStillCounts) {
  load("");
  game::WaitForNextMessage* w = next();
  w->autoSkipAnimation = true;
  w->sequence = engine::Ref<game::SequenceDialogue>(talk());
  w->setEnabled(true);
  EXPECT_TRUE(w->enabled());
  EXPECT_TRUE(w->skipAnimation);
  // Disarmed by hand to separate the two halves: act() records the tap, and skipAnimation decides
  // whether it is used.
  w->skipAnimation = false;
  w->act();
  frames(2);
  EXPECT_FALSE(talk()->receivedInput) << "disarmed";
  // No new tap follows. The recorded one is used in the next frame, once the wait is armed.
  w->skipAnimation = true;
  frames(1);
  EXPECT_TRUE(talk()->receivedInput) << "the tap was kept";
}

// Taps and drags reach the waits through their input objects: only the armed wait's input object is on.
class WaitInput : public inputtest::InputTest {};

TEST_F(WaitInput, realTapsAndDragsGoThroughTheArmedWaitsInputObject) {
  // Both waits have an input object of their own, one for touches and one for drags. "Next" also
  // holds the dialogue step that its wait reports to.
  scene(
      inputObject("Text", 1, R"(, {"type": "TouchGesture"}, {"type": "SkipFontAnimation", "successiveWait": "Next"})") +
      ", " +
      inputObject("Next", 1, R"(, {"type": "DragGesture"}, {"type": "WaitForNextMessage", "autoSkipAnimation": false,
                                    "sequence": "Next"}, {"type": "SequenceDialogue"})"));
  auto& first = on<game::SkipFontAnimation>("Text");
  auto& second = on<game::WaitForNextMessage>("Next");
  auto& dialogue = on<game::SequenceDialogue>("Next");
  EXPECT_TRUE(first.enabled());
  EXPECT_FALSE(second.enabled());
  EXPECT_FALSE(on<game::InputObject>("Next").enabled()) << "a wait that is off keeps its input object off";

  tap(500, 500);
  world().step();
  EXPECT_FALSE(first.enabled()) << "the tap completed the reveal and handed over";
  // The input objects change over together with the waits, so the next gesture can reach only the
  // second one.
  EXPECT_FALSE(on<game::InputObject>("Text").enabled());
  EXPECT_TRUE(second.enabled());
  EXPECT_TRUE(on<game::InputObject>("Next").enabled());
  EXPECT_FALSE(dialogue.receivedInput);

  drag({500, 500}, {500, 900}, 6);
  world().step();
  EXPECT_TRUE(dialogue.receivedInput) << "the end of a drag releases the second wait";
}

// ---- The panel ----

class Panel : public Dialogue {
 protected:
  // Listeners are added after loading, so the counters show only the slides a test asks for.
  void SetUp() override {
    Dialogue::SetUp();
    load("");  // speed 4: a slide takes 0.25 s
    panel()->showed.listeners.add([this] { ++showed; });
    panel()->hidden.listeners.add([this] { ++hidden; });
  }
  float height() { return find("Panel")->transform().position().y; }
  int showed = 0, hidden = 0;
};

TEST_F(Panel, startsClosedAtTheHiddenHeightAndSlidesInToExactlyItsMark) {
  // "Hidden" stands at height 0 and the panel's own place in the scene is 100. Starting closed
  // moves it to 0 and keeps 100 as its mark.
  EXPECT_FLOAT_EQ(height(), 0);
  EXPECT_TRUE(panel()->completed());
  EXPECT_FALSE(panel()->expanded);
  panel()->enable();
  // The event comes when the slide begins and not when it ends: it is counted while completed() is
  // still false.
  EXPECT_EQ(showed, 1);
  EXPECT_FALSE(panel()->completed());
  // Six frames are 0.12 s, about half of the 0.25 s slide; the eight that follow bring it to 0.28
  // s, past the end.
  frames(6);
  EXPECT_GT(height(), 0);
  EXPECT_LT(height(), 100);
  EXPECT_FALSE(panel()->expanded) << "the last completed slide";
  frames(8);
  EXPECT_TRUE(panel()->completed());
  EXPECT_TRUE(panel()->expanded);
  EXPECT_FLOAT_EQ(height(), 100);
  panel()->enable();
  EXPECT_EQ(showed, 1) << "already shown";
  panel()->disable(true);
  EXPECT_EQ(hidden, 1);
  frames(14);
  EXPECT_TRUE(panel()->completed());
  EXPECT_FALSE(panel()->expanded);
  EXPECT_FLOAT_EQ(height(), 0);
  panel()->disable(false);
  EXPECT_EQ(hidden, 1) << "already hidden";
}

TEST_F(Panel, enableWhileSlidingInDoesNothingAndDisableReversesIt) {
  panel()->enable();
  frames(6);
  // Had this call restarted the slide, only 0.16 s of it would have passed after the next eight
  // frames and it would not be complete.
  panel()->enable();
  EXPECT_EQ(showed, 1);
  frames(8);
  EXPECT_TRUE(panel()->completed()) << "the slide was not restarted";

  panel()->disable(false);
  frames(4);
  const float midway = height();
  panel()->disable(false);
  EXPECT_EQ(hidden, 1) << "already sliding out";
  // A call against the current direction is not ignored: the panel turns round midway and the
  // event counts as a new showing.
  panel()->enable();  // reverses the slide out
  EXPECT_EQ(showed, 2);
  frames(14);
  EXPECT_TRUE(panel()->completed());
  EXPECT_TRUE(panel()->expanded);
  EXPECT_FLOAT_EQ(height(), 100);
  // Confirms that the slide out had really begun before it was reversed.
  EXPECT_LT(midway, 100);
}

TEST_F(Panel, aSlideCutShortByDeactivationLandsAtItsTarget) {
  game::HideDrNidora* box = panel();
  box->enable();
  frames(3);
  // An inactive object gets no more frames to finish its slide, so deactivation puts the panel at
  // its target and marks it complete. Otherwise it would remain stuck partway.
  box->object().setActive(false);
  EXPECT_TRUE(box->completed());
  EXPECT_TRUE(box->expanded);
  EXPECT_FLOAT_EQ(box->transform().position().y, 100);
}

TEST_F(Panel, theHelperAndTheStepDriveIt) {
  auto* helper = find("Runner")->addComponent<game::HideDrNidoraHelper>();
  helper->box = engine::Ref<game::HideDrNidora>(panel());
  // Switched off first so that the next line is a real change to enabled. The panel is still
  // closed, so this does not count as hiding.
  helper->setEnabled(false);
  helper->setEnabled(true);
  EXPECT_EQ(showed, 1);
  helper->setEnabled(false);
  EXPECT_EQ(hidden, 1);

  auto* step = find("Runner")->addComponent<game::SequenceShowHideDrNidora>();
  step->drNidora = engine::Ref<game::HideDrNidora>(panel());
  step->activate = true;
  // The step only starts the slide and does not wait for it, so a script goes on while the panel
  // is still moving.
  engine::RoutineHandle h = runner()->startRoutine(step->act(nullptr));
  EXPECT_FALSE(h.isRunning()) << "ends at once";
  EXPECT_EQ(showed, 2);
}

// ---- The doctor's picture ----

TEST_F(Dialogue, theDoctorShowsThePoseOfPositionFromItsFirstFrame) {
  load(R"(, "pose": 1)");
  auto texture = std::make_shared<engine::Texture2D>(4, 4);
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  // Two sprites give the valid positions 0 and 1; the position 5 used below lies outside them.
  for (int i = 0; i < 2; ++i) sprites.push_back(engine::Sprite::create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}));
  engine::Object* doctor = find("Hidden");
  auto* image = doctor->addComponent<engine::Image>();
  auto* change = doctor->addComponent<game::DrNidoraChange>();
  change->sprites = sprites;
  change->image = engine::Ref<engine::Image>(image);
  // Before the dialogue the picture shows sprite 0, so the change seen later must come from the
  // step's pose 1.
  frames(2);
  EXPECT_EQ(image->sprite, sprites[0]);
  talk()->drNidora = engine::Ref<game::DrNidoraChange>(change);
  // Without the defaults the step uses only what is set on it, here the doctor and the
  // synchroniser.
  talk()->useDefault = false;
  talk()->syncronizer = engine::Ref<game::SyncronizeText>(sync());
  run();
  frames(2);
  EXPECT_EQ(image->sprite, sprites[1]);
  // A position outside the list is reported as an error and leaves the last picture in place
  // instead of clearing it.
  change->position = 5;
  frames(1);
  EXPECT_EQ(image->sprite, sprites[1]) << "a pose without a sprite keeps the picture";
  EXPECT_NE(errorLines().find("pose 5 has no sprite"), std::string::npos);
}

}  // namespace
