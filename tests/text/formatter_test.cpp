// The rich-text formatter: the tag language as inputs and emitted ranges, the prefix and suffix, materials,
// emission at the end of the frame, and line breaking.
#include "engine/render/material.h"
#include "engine/ui/text/markup.h"
#include "engine/ui/text/text_mesh.h"
#include "text/font_break_formatter.h"
#include "text/font_formatter.h"
#include "text_fixture.h"

namespace {

using namespace texttest;
using game::FontFormatter;

// Counts "setupSubStringMessage" on its object.
class EmissionCounter : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<EmissionCounter>& b) {
    // The count depends on this registered name matching the message's name; renaming one without
    // the other would leave it at 0.
    b.method("setupSubStringMessage", &EmissionCounter::setupSubStringMessage);
  }
  void setupSubStringMessage() { ++count; }
  int count = 0;
};

class Formatter : public TextTest {
 protected:
  // The base registers its own types first, so an override further down has to call this one in
  // turn.
  void registerTestTypes(engine::Registry& r) override {
    TextTest::registerTestTypes(r);
    r.add<EmissionCounter>("EmissionCounter");
  }
  // A 3D text of font size `size` with a formatter of `type` configured by `fields`.
  template <class F = FontFormatter>
  F* make(const std::string& fields = "", int size = 40, const std::string& type = "FontFormatter",
          const std::string& textFields = "", const std::string& more = "") {
    // The pieces are pasted straight into the JSON after a value, so non-empty `fields`,
    // `textFields` and `more` must begin with a comma. `more` adds objects beside "Text", not
    // components on it. `type` names the component and F is the class it is looked up by, so the
    // two must agree; a caller checks the result for null before using it.
    loadScene(R"({"objects": [{"name": "Text", "components": [{"type": "TextMesh", "fontSize": )" +
              std::to_string(size) + textFields + R"(}, {"type": ")" + type + "\"" + fields +
              R"(}, {"type": "EmissionCounter"}]})" + more + "]}");
    return world().find("Text")->getComponent<F>();
  }
  engine::TextMesh* mesh() { return world().find("Text")->getComponent<engine::TextMesh>(); }
  int emissions() { return world().find("Text")->getComponent<EmissionCounter>()->count; }
};

TEST_F(Formatter, aTextShownAsItStandsStaysTextThroughTheTagLanguage) {
  auto* f = make(R"(, "skipFormatting": true)");
  ASSERT_NE(f, nullptr);
  for (const char* typed : {"<b>Mia", "</noparse><i>x", "a<<image 1/>", "1 < 2 / 3 > 0"}) {
    // Only the typed part goes through literalMarkup; the color tags around it stay markup. So the
    // parsed characters must all be red, while the <b> and <i> inside the typed part must neither
    // style anything nor vanish.
    f->setRawText("<color=red>" + engine::literalMarkup(typed) + "</color>");
    f->setup();
    const auto shown = engine::parseMarkup(mesh()->text, true);
    std::string characters;
    for (const engine::TextElement& e : shown) {
      EXPECT_EQ(e.kind, engine::ElementKind::Character) << typed;
      EXPECT_FALSE(e.bold || e.italic) << typed;
      EXPECT_EQ(e.color, engine::Color::fromBytes(255, 0, 0)) << typed;
      characters += static_cast<char>(e.codePoint);
    }
    // Comparing the whole string also catches lost characters, and an empty result, for which the
    // loop above would check nothing.
    EXPECT_EQ(characters, typed);
  }
}

TEST_F(Formatter, everyEmittedRangeIsWellFormedAndMalformedMarkupStaysText) {
  // skipFormatting leaves out the prefix and suffix, so the expected strings below hold only the
  // body.
  auto* f = make(R"(, "skipFormatting": true)");
  ASSERT_NE(f, nullptr);
  struct Case {
    const char* raw;
    // Positions count shown characters, not bytes or tags, and stop is exclusive; -1 for both
    // means the whole text. In "Hello <color=red>world</color>" the w is 6, so 7 to 9 gives "or",
    // with the color tag opened again before it and closed after it. A stop past the end is cut to
    // the end, and a stop not above start gives an empty text. The accented letter takes two bytes
    // but one position.
    int start, stop;
    const char* text;
    // The outline drops color tags but keeps bold and italic, and turns outlineColor into its own
    // color tag, which the main text leaves out. A picture keeps its width there with a height of
    // 0.
    const char* outline;
  } cases[] = {
      {"Hello <color=red>world</color>", -1, -1, "Hello <color=red>world</color>", "Hello world"},
      {"Hello <color=red>world</color>", 6, -1, "<color=red>world</color>", "world"},
      {"Hello <color=red>world</color>", 7, 9, "<color=red>or</color>", "or"},
      {"Hello <color=red>world</color>", 0, 0, "", ""},
      {"Hello <color=red>world</color>", 3, 2, "", ""},
      {"Hello <color=red>world</color>", 2, 99, "llo <color=red>world</color>", "llo world"},
      {"<b></b>x", -1, -1, "x", "x"},
      {"<b>a<i>b</i>c</b>", 2, 3, "<b>c</b>", "<b>c</b>"},
      {"<b>a<i>b</i>c</b>", 1, 3, "<b><i>b</i>c</b>", "<b><i>b</i>c</b>"},
      // A tag opened and closed between two characters does not count as shared by the next one.
      {"<color=red>A<b><i></i>x</b></color>", -1, -1, "<color=red>A<b>x</b></color>", "A<b>x</b>"},
      {"<outlineColor=blue>o</outlineColor>k", -1, -1, "ok", "<color=blue>o</color>k"},
      {"a<image 2/>b", -1, -1, "a<quad material=2 size=20 x=0 y=0 width=1 height=1/>b",
       "a<quad material=2 size=20 x=0 y=0 width=1 height=0/>b"},
      {"<sprite 3/>", -1, -1, "<sprite 3/>", "<sprite 3/>"},
      {"x</b>y", -1, -1, "xy", "xy"},
      {"<b>x</i>y", -1, -1, "<b>x</b>y", "<b>x</b>y"},  // a closing tag ends the innermost, whatever its name
      {"h\xC3\xA9llo \xE2\x9C\x93", 1, 2, "\xC3\xA9", "\xC3\xA9"},
      // Malformed markup: never fails, never loses text.
      {"2 < 3 and 5 > 4", -1, -1, "2 < 3 and 5 > 4", "2 < 3 and 5 > 4"},
      {"1 <= 2 <> 3", -1, -1, "1 <= 2 <> 3", "1 <= 2 <> 3"},
      {"Mia<3 <b>hugs</b>", -1, -1, "Mia<3 <b>hugs</b>", "Mia<3 <b>hugs</b>"},
      {"unfinished <b", -1, -1, "unfinished <b", "unfinished <b"},
      {"a<b c<i>d</i>", -1, -1, "a<b c<i>d</i>", "a<b c<i>d</i>"},
      {"<<b>x</b>", -1, -1, "<<b>x</b>", "<<b>x</b>"},
      {"a/b>c", -1, -1, "a/b>c", "a/b>c"},
      {"</>x<b>open", -1, -1, "x<b>open</b>", "x<b>open</b>"},
  };
  for (const Case& c : cases) {
    f->setRawText(c.raw);
    // One formatter serves the whole table, so both ends are set for each case, -1 included;
    // otherwise the previous case's range would still apply.
    f->setStartString(c.start);
    f->setStopString(c.stop);
    EXPECT_EQ(f->text(), c.text) << c.raw << " [" << c.start << ", " << c.stop << ")";
    EXPECT_EQ(f->outlineText(), c.outline) << c.raw << " [" << c.start << ", " << c.stop << ")";
  }
}

TEST_F(Formatter, thePrefixAndSuffixSelectBothMaterialsAndTheQuadSizeRoundsHalfToEven) {
  // Material 1 is opened and closed with nothing inside it, within material 0, so both are named
  // even when the body has no picture. The suffix then closes material 0.
  const std::string open = "<material=0><material=1></material>";
  struct Case {
    std::string fields;
    // The quad is half the font size, with halves going to the even number: 40 gives 20, and 41
    // gives 20.5 and so 20, where rounding halves up would give 21.
    int size;
    std::string text, outline;
  } cases[] = {
      {"", 40, open + "<color=white>Hi<quad material=1 size=20 x=0 y=0 width=0 height=0/></color></material>",
       open + "<color=black>Hi<quad material=1 size=20 x=0 y=0 width=0 height=0/></color></material>"},
      {R"(, "defaultColor": "", "outlineDefaultColor": "grey")", 41,
       open + "Hi<quad material=1 size=20 x=0 y=0 width=0 height=0/></material>",
       open + "<color=grey>Hi<quad material=1 size=20 x=0 y=0 width=0 height=0/></color></material>"},
      {R"(, "baseQuadStringEmpty": true)", 43, open + "<color=white>Hi</color></material>",
       open + "<color=black>Hi</color></material>"},
      {R"(, "skipFormatting": true)", 40, "Hi", "Hi"},
  };
  for (const Case& c : cases) {
    auto* f = make(R"(, "baseText": "Hi")" + c.fields, c.size);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->text(), c.text) << c.fields;
    EXPECT_EQ(f->outlineText(), c.outline) << c.fields;
  }
  // The size 43 case in the table emits no quad, so the other direction is checked here on an
  // image: 21.5 goes to 22, where cutting off the fraction would give 21.
  auto* f = make(R"(, "skipFormatting": true, "baseText": "<image 1/>")", 43);
  EXPECT_EQ(f->text(), "<quad material=1 size=22 x=0 y=0 width=1 height=1/>");
}

TEST_F(Formatter, theArrowIsTheLastEntryAndShowsOnlyWhenTheRangeReachesTheEnd) {
  auto* f = make(R"(, "skipFormatting": true, "addArrow": true, "baseText": "Hi")");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->rawText(), "Hi");
  // The two letters are entries 0 and 1 and the arrow is entry 2. It counts in the length although
  // rawText does not contain it.
  EXPECT_EQ(f->lenString(), 3);
  EXPECT_EQ(f->text(), "Hi<quad material=1 size=20 x=0 y=0 width=1 height=1/>");
  // A stop of 2 keeps entries 0 and 1, which leaves the arrow out.
  f->setStopString(2);
  EXPECT_EQ(f->text(), "Hi");
}

TEST_F(Formatter, aChangeShowsAtTheEndOfItsFrameWithOneEmission) {
  auto* f = make(R"(, "baseText": "one")");
  ASSERT_NE(f, nullptr);
  // The first frame settles the initial text, so its emission is already in the count taken as the
  // baseline.
  steps(1);
  EXPECT_THAT(mesh()->text, testing::HasSubstr(">one<"));
  const int before = emissions();
  f->setRawText("two");
  f->setStopString(2);
  // Both setters have run, yet the mesh must still show the old text until the frame ends.
  EXPECT_THAT(mesh()->text, testing::HasSubstr(">one<"));
  steps(1);
  EXPECT_THAT(mesh()->text, testing::HasSubstr(">tw<"));
  // Two further frames without a change must add nothing, so the two setters and three frames
  // together cost one emission.
  steps(2);
  EXPECT_EQ(emissions(), before + 1);
}

TEST_F(Formatter, firstEnablingSizesTheTextMaterialsOnItsOwnCopiesAndSetsTheArrowPicture) {
  writeResource("textShader", R"({"kind": "shader", "properties": {"_TextSize": "float", "_ScreenHeight": "float"}})");
  writeResource("font", R"({"kind": "material", "shader": "textShader"})");
  writeResource("slot", R"({"kind": "material"})");
  writeResource("arrow0", R"({"kind": "material"})");
  writeResource("arrow1", R"({"kind": "material"})");
  auto* f = make(R"(, "arrowMaterials": ["arrow0", "arrow1"], "fastSetup": true)", 40, "FontFormatter",
                 R"(, "materials": ["font", "slot"])");
  ASSERT_NE(f, nullptr);
  // This is the resource as other texts would load it. The mesh must hold a different object in
  // slot 0, or sizing this text would also change theirs.
  auto shared = world().resources().load<engine::Material>("font");
  // Held by reference, so the check after changeArrowMaterial reads the mesh's current list and
  // not an earlier one.
  const auto& materials = mesh()->materials;
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_NE(materials[0], shared);
  EXPECT_FLOAT_EQ(materials[0]->getFloat("_FontSize"), 20);
  EXPECT_FLOAT_EQ(materials[0]->getFloat("_ScreenHeight"), 1920);
  EXPECT_FLOAT_EQ(shared->getFloat("_FontSize"), 0);
  // Unlike slot 0, the arrow's slot holds the loaded resource itself. The scene gives no
  // arrowNumber, and the second picture replaces "slot".
  EXPECT_EQ(materials[1], world().resources().load<engine::Material>("arrow1"));
  EXPECT_FALSE(mesh()->text.empty());  // fast set-up emitted at once

  // Only numbers 0 and 1 have a picture here. A number outside the list must leave the slot as it
  // was and log one error.
  f->arrowNumber = 5;
  f->changeArrowMaterial();
  EXPECT_EQ(materials[1], world().resources().load<engine::Material>("arrow1"));
  EXPECT_EQ(log.count(engine::LogLevel::Error, "arrow number 5"), 1);
}

class LineBreaking : public Formatter {
 protected:
  // One em is one unit: lower-case letters are 0.5 wide, a space 0.25; the limit is 3 units.
  game::FontBreakFormatter* breaker() {
    // utilityText names the object whose text is used for measuring, so the scene needs the second
    // object "Measure" as well; its name and this field must stay the same.
    return make<game::FontBreakFormatter>(R"(, "skipFormatting": true, "maxWidth": 12, "utilityText": "Measure")", 10,
                                          "FontBreakFormatter", "",
                                          R"(, {"name": "Measure", "components": [{"type": "TextMesh"}]})");
  }
};

TEST_F(LineBreaking, aBreakGoesAfterTheLastWhitespaceThatFitsAndTheRangeFollowsItsCharacters) {
  game::FontBreakFormatter* f = breaker();
  ASSERT_NE(f, nullptr);
  struct Case {
    const char* raw;
    int start, stop;  // before the breaking
    const char* text;
    // The range keeps pointing at the same characters. In "aaa bbbbb" a line feed is inserted at
    // position 4, so 5 to 7 becomes 6 to 8. In "aaa bbb ccc" the space at 7 is replaced and
    // nothing moves. In "aaa bbb  ccc" two spaces become one line feed, so stop 11 becomes 10
    // while start 2, before the break, stays. An end of -1 stays -1.
    int newStart, newStop;
  } cases[] = {
      {"aaa bbbbb", 5, 7, "aaa \nbbbbb", 6, 8},            // a kept whitespace is followed by the line feed
      {"aaa bbb ccc", 4, 10, "aaa bbb\nccc", 4, 10},       // the overflowing whitespace becomes the line feed
      {"aaa bbb  ccc", 2, 11, "aaa bbb\nccc", 2, 10},      // a second overflowing whitespace is dropped
      {"aaaaaaaa bb", -1, -1, "aaaaaaaa\nbb", -1, -1},     // a first word too long overflows its line
      {"aaaaaaaa\nb c", -1, -1, "aaaaaaaa\nb c", -1, -1},  // a line feed starts a new line
      {"<color=red>aaa bbb</color> cc", -1, -1, "<color=red>aaa bbb</color>\ncc", -1, -1},
  };
  for (const Case& c : cases) {
    // These positions are meant for the unbroken text, so they go in before setRawText; set after
    // it, they would count characters of the broken one.
    f->setStartString(c.start);
    f->setStopString(c.stop);
    f->setRawText(c.raw);
    EXPECT_EQ(f->startString(), c.newStart) << c.raw;
    EXPECT_EQ(f->stopString(), c.newStop) << c.raw;
    // The range is opened again so that text() returns all the lines and not just the selected
    // part.
    f->setStartString(-1);
    f->setStopString(-1);
    EXPECT_EQ(f->text(), c.text) << c.raw;
  }
}

TEST_F(LineBreaking, withoutAMeasuringTextTheLinesStayAsTheyAreAndTheFaultIsNamed) {
  // There is neither a utilityText field nor a second object, so nothing can measure the words.
  auto* f = make<game::FontBreakFormatter>(R"(, "skipFormatting": true, "maxWidth": 12)", 10, "FontBreakFormatter");
  ASSERT_NE(f, nullptr);
  f->setRawText("aaa bbb ccc ddd");
  EXPECT_EQ(f->text(), "aaa bbb ccc ddd");
  // One error in all, although the formatter was loaded, given a text and read.
  EXPECT_EQ(log.count(engine::LogLevel::Error, "has no measuring text"), 1);
}

}  // namespace
