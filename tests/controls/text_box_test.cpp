// Keyboard text fields: the typed text is cut to charMax characters; done keeps it, cancel restores it.
#include <gmock/gmock.h>

#include "controls/selectable_text.h"
#include "controls/text_box.h"
#include "controls_fixture.h"
#include "engine/device/input.h"
#include "engine/ui/text/markup.h"
#include "engine/ui/text/rich_text.h"
#include "input/input_object.h"
#include "objects/drop_area.h"

using namespace engine;
using controlstest::takeHeard;
using testing::ElementsAre;

namespace {

// The form is one field holding "Anna" with a limit of five characters. The Probe beside it puts
// the messages it gets into the list that takeHeard returns, so a test can check how often the end
// of an edit was announced.
class TextBoxTest : public controlstest::ControlsTest {
 protected:
  void SetUp() override {
    loadScene(R"({"objects": [{"name": "Field", "components": [{"type": "RichText", "text": "Anna"},
        {"type": "TextBox", "charMax": 5}, {"type": "Probe"}]}]})");
    box = world().find("Field")->getComponent<game::TextBox>();
    shown = world().find("Field")->getComponent<RichText>();
  }
  TouchScreenKeyboard& keyboard() { return world().service<Input>().keyboard; }
  game::TextBox* box = nullptr;
  RichText* shown = nullptr;
};

// The text goes from the keyboard to the shown text to the kept text, and each move needs a step.
// The limit counts characters, not bytes: "Chloé" is five characters in six bytes, so a cut after
// five bytes would leave half of the accented letter.
TEST_F(TextBoxTest, typedTextIsCutToWholeCharacters) {
  EXPECT_EQ(box->text, "Anna");
  box->act();
  ASSERT_TRUE(keyboard().active());
  EXPECT_EQ(keyboard().text, "Anna");
  keyboard().typeText("Chloé-Marie");  // the accented letter is two bytes
  world().step();
  EXPECT_EQ(keyboard().text, "Chloé");
  EXPECT_EQ(shown->text, "Chloé");
  EXPECT_EQ(box->text, "Anna");  // not committed yet
  // Ending the keyboard does not commit by itself. The field picks the state up in the next step
  // and only then copies the text and announces it.
  keyboard().done();
  world().step();
  EXPECT_EQ(box->text, "Chloé");
  EXPECT_FALSE(box->editing());
  EXPECT_THAT(takeHeard(), ElementsAre("Field:textChanged"));
}

// The typed "Zoe" has already replaced the shown text by the time of the cancel, so the field must
// put back both what it shows and what it keeps.
TEST_F(TextBoxTest, cancelRestoresTheTextAndStillAnnouncesTheEnd) {
  box->act();
  keyboard().typeText("Zoe");
  world().step();
  keyboard().cancel();
  world().step();
  EXPECT_EQ(box->text, "Anna");
  EXPECT_EQ(shown->text, "Anna");
  // The message marks the end of an edit, not a difference in the text: it arrives although the
  // field still holds "Anna". Listeners must not take it as proof of a new value.
  EXPECT_THAT(takeHeard(), ElementsAre("Field:textChanged"));
}

TEST_F(TextBoxTest, markupTypedShowsAsTypedAndIsKeptAsTyped) {
  // The typed markup is ten characters long. With the limit of five from the scene it would be cut
  // to "<b>Mi" and the test would no longer see a complete tag.
  box->charMax = 20;
  box->act();
  keyboard().typeText("<b>Mia</b>");
  world().step();
  // Reads the shown text the way the markup parser does and joins the resulting characters. The
  // raw string is not compared, because the field may store it in another form to keep the tags
  // from taking effect. The cast to char is enough only because the sample is plain ASCII.
  auto characters = [&] {
    std::string out;
    for (const TextElement& e : parseMarkup(shown->text, shown->richText)) {
      EXPECT_FALSE(e.bold);
      out += static_cast<char>(e.codePoint);
    }
    return out;
  };
  EXPECT_EQ(characters(), "<b>Mia</b>");  // while typing
  keyboard().done();
  world().step();
  EXPECT_EQ(box->text, "<b>Mia</b>");
  EXPECT_EQ(characters(), "<b>Mia</b>");
  // A text that takes no markup gets the typed text itself.
  shown->richText = false;
  // An edit confirmed without typing writes the kept text to the display again, this time under
  // the changed richText setting.
  box->act();
  keyboard().done();
  world().step();
  EXPECT_EQ(shown->text, "<b>Mia</b>");
}

TEST_F(TextBoxTest, truncationStopsAtABadSequence) {
  // The last byte opens a two-byte sequence that never continues, so the result ends before it
  // even though only two of the five allowed characters are used. In the third case each character
  // takes three bytes, and a limit of two keeps six bytes.
  EXPECT_EQ(game::truncateCharacters("ab\xC3", 5), "ab");
  EXPECT_EQ(game::truncateCharacters("", 3), "");
  EXPECT_EQ(game::truncateCharacters("日本語", 2), "日本");
}

TEST_F(TextBoxTest, skipIgnoresOneTapAndEndingClearsIt) {
  box->skip = true;
  box->act();
  EXPECT_FALSE(keyboard().active());
  // No edit is running here, since the tap was ignored. Calling end must still clear skip, or the
  // field would go on refusing taps.
  box->end();
  EXPECT_FALSE(box->skip);
  box->act();
  EXPECT_TRUE(keyboard().active());
}

TEST_F(TextBoxTest, aTextThatGrowsAsDoneIsReportedIsStillCut) {
  box->act();
  // No step separates typing from done, so the cut made while editing never sees this text. The
  // commit has to apply the limit itself, which leaves the first five of twelve characters.
  keyboard().typeText("Massimiliano");  // autocorrection or a paste, in the frame of done
  keyboard().done();
  world().step();
  EXPECT_EQ(box->text, "Massi");
  EXPECT_EQ(shown->text, "Massi");
}

// An empty text is a valid result and must not be mistaken for a cancel. Until done is handled the
// kept name is still "Anna".
TEST_F(TextBoxTest, anEmptyNameIsKeptWhenConfirmed) {
  box->act();
  keyboard().typeText("");
  world().step();
  EXPECT_EQ(box->text, "Anna");
  keyboard().done();
  world().step();
  EXPECT_EQ(box->text, "");
}

// A form of two fields on a draggable panel seen by an orthographic camera at one unit a pixel (the screen's
// middle at the origin): each field has an exit area below it and turns off the other's input while it
// edits; a synchroniser lets the confirm option on only when both are filled.
class TextFormTest : public controlstest::ControlsTest {
 protected:
  // The two fields name each other in others and share one panel and one synchroniser, so an edit
  // in one affects the whole form. Confirm starts activated although the boy's name is empty,
  // which makes the synchroniser's first run visible. Of the two fields only Boy has a Probe, so
  // the girl's edits leave nothing of their own in the heard list.
  void SetUp() override {
    loadScene(R"({"objects": [
      {"name": "Lens", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera",
        "orthographic": true, "orthographicSize": 960}]},
      {"name": "Panel", "components": [{"type": "InputObject"}, {"type": "TopLevelGUI", "minDrag": -0.25,
        "maxDrag": 0.25, "depth": 10}], "children": [
        {"name": "Boy", "position": [0, 100, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 50]},
          {"type": "RichText", "text": ""}, {"type": "DropAreaRect"}, {"type": "InputObject"},
          {"type": "TextBox", "exit": "Panel/Boy/Exit", "others": ["Panel/Girl"], "top": "Panel", "referenceCamera": "Lens",
           "syncronizers": ["Sync"], "mutualSelectableText": "Confirm", "mutual": 0}, {"type": "Probe"}],
          "children": [{"name": "Exit", "components": [{"type": "InputObject"},
            {"type": "TextBoxExit", "enabled": false}]}]},
        {"name": "Girl", "position": [0, -100, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 50]},
          {"type": "RichText", "text": "Anna"}, {"type": "DropAreaRect"}, {"type": "InputObject"},
          {"type": "TouchGesture"},
          {"type": "TextBox", "exit": "Panel/Girl/Exit", "others": ["Panel/Boy"], "top": "Panel", "referenceCamera": "Lens",
           "syncronizers": ["Sync"]}],
          "children": [{"name": "Exit", "components": [{"type": "InputObject"},
            {"type": "TextBoxExit", "enabled": false}]}]}]},
      {"name": "Confirm", "components": [{"type": "RichText", "text": "OK"},
        {"type": "SelectableText", "activated": true}]},
      {"name": "Sync", "components": [{"type": "TextBoxSyncronizer", "targets": ["Confirm"],
        "texts": ["Panel/Boy", "Panel/Girl"]}]},
      {"name": "Language", "components": [{"type": "RichText", "text": "English"},
        {"type": "SelectableText", "top": "Panel", "syncronizers": ["Sync"]}]}]})");
    ASSERT_EQ(errorLines(), "");
    boy = field("Panel/Boy");
    girl = field("Panel/Girl");
    panel = testing_support::objectAt(world(), "Panel")->getComponent<game::TopLevelGUI>();
    confirm = world().find("Confirm")->getComponent<game::SelectableText>();
    world().step();  // start: the fields build their rectangles, the synchroniser runs once
    // Throws away what was announced during the start, so that a test finds only the messages it
    // caused.
    takeHeard();
  }
  game::TextBox* field(const char* path) {
    return testing_support::objectAt(world(), path)->getComponent<game::TextBox>();
  }
  static bool inputOn(const game::TextBox* b) { return b->getComponent<game::InputObject>()->enabled(); }
  static std::string shown(const game::TextBox* b) { return b->getComponent<RichText>()->text; }
  TouchScreenKeyboard& keyboard() { return world().service<Input>().keyboard; }
  game::TextBox* boy = nullptr;
  game::TextBox* girl = nullptr;
  game::TopLevelGUI* panel = nullptr;
  game::SelectableText* confirm = nullptr;
};

// Follows one edit through the form. The tap registers the field with the panel, enables its exit
// area and turns the girl's input off; done reverses all three and runs the synchroniser. The
// synchroniser judges the kept text, so typing alone leaves the option off.
TEST_F(TextFormTest, theConfirmOptionIsOnOnlyWhileBothNamesAreFilled) {
  EXPECT_FALSE(confirm->activated);  // the synchroniser ran once at the start: the boy's name is empty
  boy->act();
  EXPECT_FALSE(inputOn(girl));
  EXPECT_TRUE(boy->exit->enabled());
  EXPECT_EQ(panel->activeText(), boy);
  keyboard().typeText("Luca");
  world().step();
  EXPECT_FALSE(confirm->activated);  // typed, not confirmed
  keyboard().done();
  world().step();
  EXPECT_EQ(boy->text, "Luca");
  EXPECT_TRUE(confirm->activated);
  EXPECT_TRUE(inputOn(girl));
  EXPECT_TRUE(girl->getComponent<game::TouchGesture>()->enabled());  // the other field takes taps again
  EXPECT_FALSE(boy->exit->enabled());
  EXPECT_EQ(panel->activeText(), nullptr);
  // Emptied again: the option goes off.
  boy->act();
  keyboard().typeText("");
  keyboard().done();
  world().step();
  EXPECT_FALSE(confirm->activated);
}

TEST_F(TextFormTest, anEditCutShortByAnotherFieldShowsTheKeptText) {
  boy->act();
  keyboard().typeText("Luca");
  world().step();
  EXPECT_EQ(shown(boy), "Luca");
  // Everything checked below happens inside this call, without a step. The boy's edit has to be
  // closed before the girl takes over the keyboard, which both share, or "Sara" could end up in
  // the wrong field.
  girl->act();  // the other field's tap ends the first edit without keeping it
  EXPECT_EQ(panel->activeText(), girl);
  EXPECT_FALSE(boy->editing());
  EXPECT_EQ(boy->text, "");
  EXPECT_EQ(shown(boy), "");  // the form shows what the game will read
  keyboard().typeText("Sara");
  keyboard().done();
  world().step();
  EXPECT_EQ(girl->text, "Sara");
  EXPECT_EQ(boy->text, "");
}

TEST_F(TextFormTest, anOptionPressedDuringAnEditEndsItAndSynchronisesTheForm) {
  auto* language = world().find("Language")->getComponent<game::SelectableText>();
  boy->act();
  keyboard().typeText("Luca");
  world().step();
  // The wrong value is set on purpose. Without it the option would be off already, and the last
  // check would pass even if the press never ran the synchroniser.
  confirm->activated = true;  // out of step with the form, which has an empty name
  language->ActionSelected();
  EXPECT_TRUE(language->activated);
  EXPECT_FALSE(boy->editing());
  EXPECT_EQ(panel->activeText(), nullptr);
  EXPECT_EQ(boy->text, "");          // the edit was cut short, not kept
  EXPECT_FALSE(confirm->activated);  // the press ran the synchroniser again
}

TEST_F(TextFormTest, reTappingTheFieldBeingEditedRestartsTheEdit) {
  boy->act();
  keyboard().typeText("Lu");
  world().step();
  boy->act();
  EXPECT_TRUE(boy->editing());
  EXPECT_EQ(panel->activeText(), boy);
  keyboard().typeText("Luca");
  keyboard().done();
  world().step();
  EXPECT_EQ(boy->text, "Luca");
  // Two taps and one confirmation give a single message. The restart must not announce the first
  // edit as ended, or listeners would react to a text that is still being typed.
  EXPECT_THAT(takeHeard(), ElementsAre("Boy:textChanged"));
}

TEST_F(TextFormTest, aTouchOnTheExitAreaEndsTheEditKeepingTheOldText) {
  girl->act();
  keyboard().typeText("Zoe");
  world().step();
  game::FollowingGesture::DragInfo touch;
  touch.start = true;
  // A touch that has just started is enough; no movement or release is needed. The edit ends
  // within the call and closes the keyboard, so "Zoe" is dropped.
  girl->exit->drag(touch);
  EXPECT_FALSE(girl->editing());
  EXPECT_FALSE(keyboard().active());
  EXPECT_EQ(girl->text, "Anna");
  EXPECT_EQ(shown(girl), "Anna");
  EXPECT_TRUE(inputOn(boy));
}

TEST_F(TextFormTest, theTouchRectangleIsTheFieldOnTheScreen) {
  // 200 x 50 centred on the field's place, the screen's middle (540, 960) at the world's origin.
  const Vec3 p = boy->object().transform().position();
  // With the field at (0, 100) in the world, the rectangle starts at x 540 + 0 - 100 = 440 and y
  // 960 + 100 - 25 = 1035. The expected values are built from the real position, so they hold
  // wherever the panel has placed itself.
  const Rect r = boy->getComponent<game::DropAreaRect>()->rect;
  EXPECT_NEAR(r.x, 540 + p.x - 100, 1e-3);
  EXPECT_NEAR(r.y, 960 + p.y - 25, 1e-3);
  EXPECT_NEAR(r.width, 200, 1e-3);
  EXPECT_NEAR(r.height, 50, 1e-3);
  // Without a camera to project through, a field keeps the rectangle its scene gave it.
  girl->referenceCamera = nullptr;
  girl->getComponent<game::DropAreaRect>()->rect = {1, 2, 3, 4};
  girl->generateRect(true);
  EXPECT_EQ(girl->getComponent<game::DropAreaRect>()->rect, Rect(1, 2, 3, 4));
}

TEST_F(TextFormTest, draggingThePanelStopsAtItsLimits) {
  // minDrag and maxDrag are a quarter of the screen below and above the middle: -480 and 480 world units.
  EXPECT_FLOAT_EQ(panel->minimum, -480);
  EXPECT_FLOAT_EQ(panel->maximum, 480);
  game::FollowingGesture::DragInfo d;
  d.start = true;
  d.endPos = {0, 300};
  panel->drag(d);
  EXPECT_FLOAT_EQ(panel->object().transform().localPosition().y, 300);
  d.start = false;
  d.stop = true;
  d.endPos = {0, 2000};
  // The first drag lies within the limits and is followed exactly. This one asks for 2000 and is
  // held at 480, so the limit also applies to the event that ends the drag.
  panel->drag(d);
  EXPECT_FLOAT_EQ(panel->object().transform().localPosition().y, 480);
}

// One form and the state its option should get. The cases fix the rule: fields with their input
// off are ignored, at least one required field must be on, and those that are on must be filled. A
// mutual group needs one filled field among those that are on, and does not count when it is empty
// or wholly switched off.
struct SyncCase {
  const char* name;
  std::vector<std::pair<std::string, bool>> required;  // text, input on
  std::vector<std::pair<std::string, bool>> mutual;
  bool enabled;
};

class TextBoxSyncronizerTest : public controlstest::ControlsTest, public testing::WithParamInterface<SyncCase> {};

TEST_P(TextBoxSyncronizerTest, enablesTheTargetsAsTheFieldsAllow) {
  const SyncCase& c = GetParam();
  std::string objects, required, mutual;
  int i = 0;
  // Appends one object for each field to the scene and its quoted name to the given list. The
  // counter is shared by both calls, so names stay unique: two required fields and two mutual ones
  // become F0 to F3. Each object ends in a comma because the option always follows.
  auto add = [&](const std::vector<std::pair<std::string, bool>>& fields, std::string& list) {
    for (auto& [text, on] : fields) {
      const std::string name = "F" + std::to_string(i++);
      objects += R"({"name": ")" + name + R"(", "components": [{"type": "RichText", "text": ")" + text +
                 R"("}, {"type": "InputObject", "enabled": )" + (on ? "true" : "false") +
                 R"(}, {"type": "TextBox"}]},)";
      list += (list.empty() ? "\"" : ", \"") + name + "\"";
    }
  };
  add(c.required, required);
  add(c.mutual, mutual);
  // The option starts in the opposite of the expected state, so a synchroniser that did nothing
  // would fail every case.
  loadScene(R"({"objects": [)" + objects + R"({"name": "Option", "components": [{"type": "RichText"},
      {"type": "SelectableText", "activated": )" +
            (c.enabled ? "false" : "true") +
            R"(}]}, {"name": "Sync", "components": [{"type": "TextBoxSyncronizer", "targets": ["Option"],
      "texts": [)" +
            required + R"(], "mutualTexts": [)" + mutual + "]}]}]}");
  ASSERT_EQ(errorLines(), "");
  world().step();  // the synchroniser runs once at its start
  EXPECT_EQ(world().find("Option")->getComponent<game::SelectableText>()->activated, c.enabled) << c.name;
}

// For example, "Luca" on and an empty field off leaves one required field, which is filled, so the
// option is on. With "Luca" alone but off, no required field is left and the option stays off.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBoxSyncronizerTest,
    testing::Values(SyncCase{"one required field empty", {{"Luca", true}, {"", true}}, {}, false},
                    SyncCase{"both filled", {{"Luca", true}, {"Anna", true}}, {}, true},
                    SyncCase{"the empty one is switched off", {{"Luca", true}, {"", false}}, {}, true},
                    SyncCase{"no required field at all", {}, {{"Luca", true}}, false},
                    SyncCase{"every required field switched off", {{"Luca", false}}, {}, false},
                    SyncCase{"a mutual group with one filled", {{"Luca", true}}, {{"", true}, {"Rossi", true}}, true},
                    SyncCase{"a mutual group all empty", {{"Luca", true}}, {{"", true}, {"", true}}, false},
                    SyncCase{"a mutual group all switched off", {{"Luca", true}}, {{"", false}}, true}),
    [](const testing::TestParamInfo<SyncCase>& i) {
      // Test names may hold only letters, digits and underscores, so "both filled" becomes
      // "both_filled". The cast matters because isalnum is undefined for negative char values.
      std::string n;
      for (char ch : std::string(i.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

}  // namespace
