// Keyboard text fields: the typed text is cut to charMax characters; done keeps it, cancel restores it.
#include <gmock/gmock.h>

#include "controls/text_box.h"
#include "controls_fixture.h"
#include "engine/device/input.h"
#include "engine/ui/text/markup.h"
#include "engine/ui/text/rich_text.h"

using namespace engine;
using controlstest::takeHeard;
using testing::ElementsAre;

namespace {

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
  keyboard().done();
  world().step();
  EXPECT_EQ(box->text, "Chloé");
  EXPECT_FALSE(box->editing());
  EXPECT_THAT(takeHeard(), ElementsAre("Field:textChanged"));
}

TEST_F(TextBoxTest, cancelRestoresTheTextAndStillAnnouncesTheEnd) {
  box->act();
  keyboard().typeText("Zoe");
  world().step();
  keyboard().cancel();
  world().step();
  EXPECT_EQ(box->text, "Anna");
  EXPECT_EQ(shown->text, "Anna");
  EXPECT_THAT(takeHeard(), ElementsAre("Field:textChanged"));
}

TEST_F(TextBoxTest, markupTypedShowsAsTypedAndIsKeptAsTyped) {
  box->charMax = 20;
  box->act();
  keyboard().typeText("<b>Mia</b>");
  world().step();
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
  box->act();
  keyboard().done();
  world().step();
  EXPECT_EQ(shown->text, "<b>Mia</b>");
}

TEST_F(TextBoxTest, truncationStopsAtABadSequence) {
  EXPECT_EQ(game::truncateCharacters("ab\xC3", 5), "ab");
  EXPECT_EQ(game::truncateCharacters("", 3), "");
  EXPECT_EQ(game::truncateCharacters("日本語", 2), "日本");
}

TEST_F(TextBoxTest, skipIgnoresOneTapAndEndingClearsIt) {
  box->skip = true;
  box->act();
  EXPECT_FALSE(keyboard().active());
  box->end();
  EXPECT_FALSE(box->skip);
  box->act();
  EXPECT_TRUE(keyboard().active());
}

}  // namespace
