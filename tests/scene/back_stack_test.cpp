// The back key on the scene's back stack: it closes the top element, or opens the fallback box when the
// stack is empty; an open box takes the stack's place until it closes.
#include <filesystem>

#include "controls/box.h"
#include "engine/animation/animator.h"
#include "engine/device/input.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "minigames/buggy_mover.h"
#include "scene/back_button.h"
#include "scene/back_stack.h"
#include "scene/exit_from_scene.h"
#include "scene/go_back_action.h"
#include "scene_fixture.h"
#include "state/game_data.h"

using namespace scenetest;

namespace {

// An element that closes when asked, or refuses. Closing, it may take itself off the stack first, or ask the
// stack to close the element below it or another one as well.
class Panel : public engine::Behaviour, public game::IBackStack {
 public:
  using Base = engine::Behaviour;
  // Scene text can set `closes` alone. The other switches and the counter are plain members, which
  // tests set on the live component.
  static void describe(engine::TypeBuilder<Panel>& b) { b.field("closes", &Panel::closes); }
  bool closes = true;
  bool takesItselfOff = false;
  bool skipNext = false;
  engine::Ref<engine::Component> alsoClose;
  int asked = 0;
  // The count goes up before the refusal check, so a request that is refused counts as well. The
  // follow-ups are not carried out here: this method just leaves them in the stack's own fields,
  // and the stack has to act on them afterwards.
  bool back() override {
    ++asked;
    if (!closes) return false;
    game::BackStack* stack = game::BackStack::getBackStack();
    // The stack loses its top while it is still in the middle of closing it, so it must not take
    // off one more element when this returns true.
    if (takesItselfOff) stack->removeElement(this);
    if (skipNext) stack->skipNextElement = true;
    if (alsoClose) stack->removeNextElement = alsoClose;
    return true;
  }
};

class BackKey : public SceneTest {
 protected:
  // The type name must be known before SetUp loads the scene, because the scene text creates P1 to
  // P3 by the name "Panel".
  void registerTestTypes(engine::Registry& r) override {
    SceneTest::registerTestTypes(r);
    r.add<Panel>("Panel");
  }
  // The order matters: resources and the root scene are written first, then the game starts and
  // enters S, and the stack is fetched last. The pointer belongs to the scene that is current at
  // that moment, so a test that changes scene should not go on using it.
  void SetUp() override {
    SceneTest::SetUp();
    // The shipped message boxes, and an exit animation that only takes its trigger.
    useShippedResource("BoxYesNo");
    // Without the recursive option, the contents of subfolders would be left out.
    std::filesystem::copy(std::filesystem::path(GAME_DATA_DIR) / "resources" / "Box", root / "resources" / "Box",
                          std::filesystem::copy_options::recursive);
    // The controller has a single state and no transition, so nothing uses up "FadeOut" once it is
    // set. The leaving test relies on this when it reads the trigger back with getBool.
    writeResource("leaving", R"({"kind": "animatorController", "parameters": [{"name": "FadeOut", "type": "Trigger"}],
        "layers": [{"name": "Base", "stateMachine": {"defaultState": "Shown", "states": [{"name": "Shown"}]}}]})");
    writeLoader();
    // One scene serves all the tests. S/Box is both the box that tests show themselves and the
    // fallback of the back key. Sheet starts disabled, which keeps it off the stack until its own
    // test enables it.
    writeRootScene("S", "", inputStackChild() + R"(,
        {"name": "Box", "components": [{"type": "InputObject"},
            {"type": "TextBoxShower", "input": "S/Box", "texts": ["S/Box/Yes"]}],
         "children": [{"name": "Yes", "components": [{"type": "InputObject"}, {"type": "SelectableText"}]}]},
        {"name": "Other", "components": [{"type": "InputObject"}]},
        {"name": "P1", "components": [{"type": "Panel"}]}, {"name": "P2", "components": [{"type": "Panel"}]},
        {"name": "P3", "components": [{"type": "Panel"}]},
        {"name": "Walk", "components": [{"type": "BuggyMover", "stopPauseTime": 1}]},
        {"name": "Notice", "components": [{"type": "InputObject"},
            {"type": "TextBoxShowerSync", "input": "S/Notice", "texts": ["S/Notice/Ok"], "waitTime": 1}],
         "children": [{"name": "Ok", "components": [{"type": "InputObject"}, {"type": "SelectableText"}]}]},
        {"name": "Button", "components": [{"type": "InputObject"}, {"type": "BackButton", "permitInTutorial": true}]},
        {"name": "Choice", "components": [{"type": "GoBackAction", "sceneName": "A", "introSceneName": "Intro"}]},
        {"name": "Sheet", "components": [{"type": "BackableObject", "enabled": false}]},
        {"name": "Leave", "components": [{"type": "Animator", "controller": "leaving"},
                                         {"type": "ExitFromScene", "fadeOutAnimator": "S/Leave"}]})",
                   R"(, "boxFallback": "S/Box")");
    start();
    changeTo("S");
    stack = current()->backStack();
  }
  // The key goes through the input service and the following frames instead of a direct call, so
  // the switches that make the stack ignore the key are exercised too.
  void pressBack() {
    world().service<engine::Input>().pressKey(engine::KeyCode::Escape);
    steps(2);
  }
  Panel* panel(const char* path) { return world().find(path)->getComponent<Panel>(); }
  // Names run from the bottom of the stack to its top, so the last one is the next to close. An
  // entry whose element no longer exists shows as "(gone)" instead of being dereferenced.
  std::vector<std::string> open() {
    std::vector<std::string> names;
    for (auto& e : stack->stack) names.push_back(e ? e->object().name() : "(gone)");
    return names;
  }
  game::BackStack* stack = nullptr;
};

TEST_F(BackKey, closesTheTopElementOnlyAndOpensTheFallbackBoxOnAnEmptyStack) {
  stack->addToStack(panel("S/P1"));
  stack->addToStack(panel("S/P2"));
  pressBack();
  EXPECT_EQ(panel("S/P2")->asked, 1);
  EXPECT_EQ(panel("S/P1")->asked, 0);
  ASSERT_EQ(stack->stack.size(), 1u);
  panel("S/P1")->closes = false;  // a refusing element stays
  pressBack();
  EXPECT_EQ(stack->stack.size(), 1u);
  panel("S/P1")->closes = true;
  pressBack();
  EXPECT_TRUE(stack->stack.empty());
  // The press that closed the last element does not go on to open the fallback box. That takes a
  // further press on a stack that is already empty.
  EXPECT_FALSE(game::TextBoxShower::inShow);
  pressBack();
  EXPECT_TRUE(game::TextBoxShower::inShow);  // the fallback box, now on the stack
  ASSERT_EQ(stack->stack.size(), 1u);
  pressBack();  // the open box has switched the key off: only a tap closes it
  EXPECT_TRUE(game::TextBoxShower::inShow);
  // act() stands for the tap. It closes the box and also takes it off the stack.
  world().find("S/Box")->getComponent<game::TextBoxShower>()->act();
  EXPECT_FALSE(game::TextBoxShower::inShow);
  EXPECT_TRUE(stack->stack.empty());
}

// P1 would agree to close, so a count of zero after three presses proves that no request reached
// it. Each of the first two switches is put back before the next is tried, so a press is held up
// by one cause at a time.
TEST_F(BackKey, isIgnoredWhileSwitchedOffOrBlockedAndLockingKeepsElementsOpen) {
  stack->addToStack(panel("S/P1"));
  stack->backWithBack = false;
  pressBack();
  stack->backWithBack = true;
  stack->blockForSync = true;
  pressBack();
  stack->blockForSync = false;
  stack->setLocked(true);
  pressBack();
  EXPECT_EQ(panel("S/P1")->asked, 0);
  EXPECT_EQ(stack->stack.size(), 1u);
}

TEST_F(BackKey, anOpenBoxLetsOnlyItsOwnInputsWorkAndRestoresTheNextInputsWhenClosed) {
  auto* box = world().find("S/Box")->getComponent<game::TextBoxShower>();
  game::InputStack* inputs = current()->inputStack();
  engine::Ref<game::InputObject> own = world().find("S/Box")->getComponent<game::InputObject>();
  engine::Ref<game::InputObject> yes = world().find("S/Box/Yes")->getComponent<game::InputObject>();
  engine::Ref<game::InputObject> other = world().find("S/Other")->getComponent<game::InputObject>();
  box->show();
  EXPECT_TRUE(inputs->exclusiveMode);
  // The order is part of the check: the box's options come first and the box's own input last.
  EXPECT_EQ(inputs->exclusiveObjects, (std::vector<engine::Ref<game::InputObject>>{yes, own}));
  EXPECT_FALSE(stack->backWithBack);  // only a tap closes it
  // The second call must not push the box again, or one act() would leave a stale entry on the
  // stack.
  box->show();                        // one box at a time
  EXPECT_EQ(stack->stack.size(), 1u);
  // The inputs named here take over the exclusive list when the box closes. They serve for one
  // closing: the list is empty afterwards, so the second round below ends exclusive mode
  // altogether.
  box->nextInputs = {other};
  box->act();
  EXPECT_FALSE(game::TextBoxShower::inShow);
  EXPECT_TRUE(stack->stack.empty());
  EXPECT_EQ(inputs->exclusiveObjects, (std::vector<engine::Ref<game::InputObject>>{other}));
  EXPECT_TRUE(box->nextInputs.empty());
  EXPECT_FALSE(yes->enabled());
  box->show();
  box->act();
  EXPECT_FALSE(inputs->exclusiveMode);
  EXPECT_TRUE(stack->backWithBack);
}

TEST_F(BackKey, aBoxOffTheStackBlocksTheBackKeyUntilTheNextSceneChange) {
  auto* box = world().find("S/Box")->getComponent<game::TextBoxShower>();
  // With this off, the box stays off the stack and sets the stack's own blockForSync instead.
  // Closing the box does not clear that flag, which is why P1, added after the closing, is still
  // not asked.
  box->blockForSync = false;
  box->show();
  EXPECT_TRUE(stack->stack.empty());
  box->act();
  stack->addToStack(panel("S/P1"));
  pressBack();
  EXPECT_EQ(panel("S/P1")->asked, 0);
  // Called directly with the same scene, which is enough to lift the block.
  stack->changeScene(current());
  EXPECT_FALSE(stack->blockForSync);
}

// The three parts share the same panels, so their counters and switches carry over from one part
// to the next unless they are set back.
TEST_F(BackKey, closingAnElementCarriesOutTheFollowUpsItAsksFor) {
  Panel *p1 = panel("S/P1"), *p2 = panel("S/P2"), *p3 = panel("S/P3");
  // An element that takes itself off the stack while closing: the one below it stays open and on the stack.
  for (Panel* p : {p1, p2}) stack->addToStack(p);
  p2->takesItselfOff = true;
  pressBack();
  EXPECT_THAT(open(), testing::ElementsAre("P1"));
  EXPECT_EQ(p1->asked, 0);
  pressBack();
  EXPECT_TRUE(open().empty());

  // The next element closes too; with nothing below, the fallback box opens.
  for (Panel* p : {p1, p2, p3}) stack->addToStack(p);
  p3->takesItselfOff = false;
  p3->skipNext = true;
  pressBack();
  EXPECT_THAT(open(), testing::ElementsAre("P1"));
  // Once in the first part and once here, as the follow-up of P3. P2 still takes itself off in
  // this part, and P1 must survive that as well.
  EXPECT_EQ(p2->asked, 2);
  // Takes P1 away so that P3 closes with nothing below it. The request to close the next element
  // then falls through to the fallback box.
  stack->removeLast();
  stack->addToStack(p3);
  pressBack();
  EXPECT_TRUE(game::TextBoxShower::inShow);
  world().find("S/Box")->getComponent<game::TextBoxShower>()->act();
  // The switch is a lasting one: left on, P3 would ask for the next element as well as the named
  // one in the last part.
  p3->skipNext = false;

  // A named element closes next, wherever it is on the stack.
  for (Panel* p : {p1, p2, p3}) stack->addToStack(p);
  // P1 is at the bottom and P2 lies between. P2 staying open shows that the named element is taken
  // out of its place and that the stack is not unwound down to it.
  p3->alsoClose = p1;
  pressBack();
  EXPECT_THAT(open(), testing::ElementsAre("P2"));
  EXPECT_EQ(stack->removeNextElement, nullptr);
}

TEST_F(BackKey, aNamedElementClosesButAnElementItNamesInTurnStaysOpen) {
  Panel *p1 = panel("S/P1"), *p2 = panel("S/P2"), *p3 = panel("S/P3");
  for (Panel* p : {p1, p2, p3}) stack->addToStack(p);
  p3->alsoClose = p2;
  p2->alsoClose = p1;  // named while p2 closes as the follow-up: the request is cleared with p2's
  // P3 closes and names P2. P2 closes and writes P1 into the same field while its own request is
  // still being served. The field is then emptied, so the chain ends after one follow-up.
  pressBack();
  EXPECT_EQ(p2->asked, 1);
  EXPECT_EQ(p1->asked, 0);
  EXPECT_THAT(open(), testing::ElementsAre("P1"));
  EXPECT_EQ(stack->removeNextElement, nullptr);
}

TEST_F(BackKey, anElementOpenedTwiceLeavesItsLowerEntryWhenRemoved) {
  for (Panel* p : {panel("S/P1"), panel("S/P2"), panel("S/P1"), panel("S/P3")}) stack->addToStack(p);
  // The search runs from the top: of the entries P1, P2, P1, P3 the third goes and the first
  // stays. The next call then finds that first one.
  stack->removeElement(panel("S/P1"));
  EXPECT_THAT(open(), testing::ElementsAre("P1", "P2", "P3"));
  stack->removeElement(panel("S/P1"));
  stack->removeElement(panel("S/P1"));  // absent: nothing
  EXPECT_THAT(open(), testing::ElementsAre("P2", "P3"));
}

TEST_F(BackKey, aShownBoxPausesThePramWalkWhichMovesAgainAfterItsPauseOnceTheBoxCloses) {
  auto* box = world().find("S/Box")->getComponent<game::TextBoxShower>();
  auto* walk = world().find("S/Walk")->getComponent<game::BuggyMover>();
  box->buggyMover = walk;
  box->show();
  EXPECT_TRUE(walk->pause());
  box->act();
  // The pause is counted in frames: 50 fall short of the 1 s, while the 65 at the end of the test
  // are past it.
  steps(50);
  EXPECT_TRUE(walk->pause());  // the walk's stop-pause time is 1 s
  box->show();                 // a new box within that time cancels the pending resume
  // By now 70 frames have passed since the first closing, more than the pause needs. A resume left
  // over from that closing would already have set the walk moving.
  steps(20);
  EXPECT_TRUE(walk->pause());
  box->act();
  // The pause starts afresh at the second closing: still waiting after 55 frames, over after 65.
  steps(55);
  EXPECT_TRUE(walk->pause());
  steps(10);
  EXPECT_FALSE(walk->pause());
}

TEST_F(BackKey, aCloudNoticeShowsAtOnceButTakesTouchesOnlyAfterItsWait) {
  auto* notice = world().find("S/Notice")->getComponent<game::TextBoxShowerSync>();
  game::InputStack* inputs = current()->inputStack();
  engine::Ref<game::InputObject> own = world().find("S/Notice")->getComponent<game::InputObject>();
  engine::Ref<game::InputObject> ok = world().find("S/Notice/Ok")->getComponent<game::InputObject>();
  notice->show();
  EXPECT_TRUE(game::TextBoxShower::inShow);
  EXPECT_TRUE(inputs->exclusiveMode);
  // Exclusive mode with an empty list shuts out the inputs behind the notice while its own options
  // are not ready yet.
  EXPECT_TRUE(inputs->exclusiveObjects.empty());
  EXPECT_FALSE(ok->enabled());
  steps(55);
  EXPECT_TRUE(inputs->exclusiveObjects.empty());
  steps(10);
  EXPECT_EQ(inputs->exclusiveObjects, (std::vector<engine::Ref<game::InputObject>>{ok, own}));
  EXPECT_TRUE(ok->enabled());
  notice->act();
  EXPECT_FALSE(game::TextBoxShower::inShow);
  EXPECT_FALSE(inputs->exclusiveMode);

  // Closed before its wait ends: its options never come on afterwards.
  notice->show();
  // Closed after 20 frames and watched for 60 more, 80 in all. The wait would have ended by then,
  // so closing must have cancelled it.
  steps(20);
  notice->act();
  steps(60);
  EXPECT_FALSE(ok->enabled());
  EXPECT_FALSE(inputs->exclusiveMode);
}

TEST_F(BackKey, theOnScreenBackButtonWorksOnceDuringTheTutorialWhenPermitted) {
  auto* button = world().find("S/Button")->getComponent<game::BackButton>();
  for (Panel* p : {panel("S/P1"), panel("S/P2"), panel("S/P3")}) stack->addToStack(p);
  stack->blockForSync = true;  // the back key is ignored; the on-screen button still works
  button->ButtonClicked();
  EXPECT_THAT(open(), testing::ElementsAre("P1", "P2"));
  current()->DataType<game::GameData>()->withTutorial = true;
  button->ButtonClicked();
  EXPECT_THAT(open(), testing::ElementsAre("P1"));
  EXPECT_FALSE(world().find("S/Button")->getComponent<game::InputObject>()->enabled());
  // The method is called directly and not through a touch, so the disabled input object alone
  // cannot explain the refusal: the button itself must remember that it was used.
  button->ButtonClicked();
  EXPECT_THAT(open(), testing::ElementsAre("P1"));
  current()->DataType<game::GameData>()->withTutorial = false;
  // The single use counts for the tutorial only. With the tutorial over, the same button closes
  // P1.
  button->ButtonClicked();
  EXPECT_TRUE(open().empty());
}

TEST_F(BackKey, theBackChoiceGoesToTheIntroUntilAnIntroHasPlayed) {
  // The flag is static and outlives a scene and a test. It is reset here so that the first choice
  // leads to the intro, and again at the end so that later tests start without it.
  game::IntroPlayed::reset();
  writeRootScene("Intro", "", R"({"name": "Played", "components": [{"type": "IntroPlayed"}]})");
  writeRootScene("A");
  world().find("S/Choice")->getComponent<game::GoBackAction>()->ActionSelected();
  settle();
  EXPECT_EQ(current()->sceneName, "Intro");
  // The IntroPlayed component in the Intro scene sets the flag once that scene has run.
  steps(2);
  EXPECT_TRUE(game::IntroPlayed::played);
  changeTo("S");
  // The component is looked up again, since S has been left and entered anew since the first
  // choice.
  world().find("S/Choice")->getComponent<game::GoBackAction>()->ActionSelected();
  settle();
  EXPECT_EQ(current()->sceneName, "A");
  game::IntroPlayed::reset();
}

TEST_F(BackKey, leavingAsksWithTimeStoppedAndOnlyAYesPlaysTheExit) {
  auto* leave = world().find("S/Leave")->getComponent<game::ExitFromScene>();
  auto* animator = world().find("S/Leave")->getComponent<engine::Animator>();
  // A failed ASSERT leaves just this lambda, and the test goes on. The frame at the end lets the
  // answered box disappear, which the checks after "No" rely on.
  auto answer = [&](const char* button) {
    engine::Object* box = world().find("BoxYesNo");
    ASSERT_NE(box, nullptr);
    box->findByName(button)->getComponent<game::BoxButton>()->Click();
    steps(1);
  };
  leave->TryExit();
  EXPECT_EQ(world().timeScale(), 0);
  answer("No");
  EXPECT_EQ(world().timeScale(), 1);
  EXPECT_FALSE(animator->getBool("FadeOut"));
  EXPECT_EQ(world().find("BoxYesNo"), nullptr);

  leave->TryExit();
  answer("Yes");
  EXPECT_TRUE(animator->getBool("FadeOut"));
  EXPECT_EQ(world().timeScale(), 0);  // stays stopped while the exit plays

  // Time and trigger are put back by hand, so the checks below can be met only by what the third
  // TryExit does.
  world().setTimeScale(1);
  animator->resetTrigger("FadeOut");
  // With this set there is no question: the exit plays at once and time keeps running.
  leave->setJustExit(true);
  leave->TryExit();
  EXPECT_TRUE(animator->getBool("FadeOut"));
  EXPECT_EQ(world().find("BoxYesNo"), nullptr);
  EXPECT_EQ(world().timeScale(), 1);
}

TEST_F(BackKey, aPanelIsOnTheStackWhileEnabledAndClosesByDisablingItself) {
  auto* sheet = world().find("S/Sheet")->getComponent<game::BackableObject>();
  stack->addToStack(panel("S/P1"));
  sheet->setEnabled(true);
  // Enabling alone put the sheet on top of the stack.
  EXPECT_THAT(open(), testing::ElementsAre("P1", "Sheet"));
  pressBack();
  EXPECT_FALSE(sheet->enabled());
  EXPECT_THAT(open(), testing::ElementsAre("P1"));
  EXPECT_FALSE(sheet->back());  // closed already: it refuses

  sheet->setEnabled(true);
  // P2 now lies above the sheet, so the sheet has to be removed from the middle and not popped
  // from the top.
  stack->addToStack(panel("S/P2"));
  sheet->setEnabled(false);  // closed from elsewhere: it takes itself off, the rest stays
  EXPECT_THAT(open(), testing::ElementsAre("P1", "P2"));
  sheet->setEnabled(true);
  // Unlike the back() above, which returns whether it closed, this call is made on the sheet
  // itself without going through the key. The result is the same: disabled and off the stack.
  sheet->Back();
  EXPECT_FALSE(sheet->enabled());
  EXPECT_THAT(open(), testing::ElementsAre("P1", "P2"));
}

}  // namespace
