// Text components: the font metric, the markup parser, line breaking, auto size, character and page
// information, 3D text bounds and the legacy text, on the documented metric (widths computed by hand).
#include <gmock/gmock.h>

#include <utf8.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/ui/text/font_metric.h"
#include "engine/ui/text/legacy_text.h"
#include "engine/ui/text/markup.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "engine/ui/text/text_types.h"
#include "engine/world.h"
#include "support/world_fixture.h"

using namespace engine;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// The appended code point is checked by the library, which throws for one that is not valid
// Unicode, so a broken character shows up as a failed test and not as damaged text.
std::string utf8Of(char32_t c) {
  std::string out;
  utf8::append(static_cast<std::uint32_t>(c), std::back_inserter(out));
  return out;
}

// The elements as text, a sprite or quad written as "¤".
std::string elementsText(const std::vector<TextElement>& elements) {
  std::string out;
  for (const TextElement& e : elements) out += e.kind == ElementKind::Character ? utf8Of(e.codePoint) : "¤";
  return out;
}

// Spells out each line as laid out, including trailing spaces and line feeds, so that tests see
// exactly where a break fell. The last index is inclusive, so an empty line has a last index below
// its first and yields "".
std::vector<std::string> lineTexts(const TextInfo& info) {
  std::vector<std::string> out;
  for (const LineInfo& line : info.lines) {
    std::string s;
    for (int i = line.firstCharacterIndex; i <= line.lastCharacterIndex; ++i) {
      const CharacterInfo& c = info.characters[i];
      s += c.kind == ElementKind::Character ? utf8Of(c.character) : "¤";
    }
    out.push_back(s);
  }
  return out;
}

// Skips hidden characters without leaving a gap: "ab\nc" reads as "abc", because a line feed is
// never visible.
std::string visibleText(const TextInfo& info) {
  std::string s;
  for (const CharacterInfo& c : info.characters)
    if (c.isVisible) s += c.kind == ElementKind::Character ? utf8Of(c.character) : "¤";
  return s;
}

class TextFixture : public testing_support::WorldFixture {
 protected:
  // Every call creates a new object, so rows of a table can build components without affecting
  // each other, even though the objects share a name.
  template <class T>
  T* make(const std::string& name = "Text") {
    return world().createObject(name)->addComponent<T>();
  }
  // A rich text of font size 10 in a rectangle w × h with its pivot at the centre.
  RichText* richText(float w, float h, std::string text) {
    // With the centred pivot the rectangle runs from -w/2 to w/2 and from h/2 down to -h/2. The
    // expected positions in the layout tests are counted from these edges. Nothing is laid out
    // yet; that happens when a test asks for a result.
    auto* t = make<RichText>();
    t->fontSize = 10;
    t->setRectSize({w, h});
    t->text = std::move(text);
    return t;
  }
};

// ---- Metric ----

TEST(TextMetric, advancesFollowTheTable) {
  // Widths are in em, so they hold for every font size. Characters outside ASCII are as wide as an
  // ordinary capital here. Line feed and tab have no width of their own: the layout ends the line
  // or puts in spaces instead.
  struct Case {
    char32_t c;
    float em;
  };
  const Case cases[] = {{' ', 0.25f},  {'i', 0.25f},  {'l', 0.25f},   {'.', 0.25f},    {'I', 0.25f}, {'f', 0.375f},
                        {'-', 0.375f}, {'a', 0.5f},   {'z', 0.5f},    {'0', 0.5f},     {'7', 0.5f},  {'?', 0.5f},
                        {'A', 0.625f}, {'Z', 0.625f}, {U'é', 0.625f}, {U'中', 0.625f}, {'m', 0.75f}, {'w', 0.75f},
                        {'M', 0.875f}, {'W', 0.875f}, {'\n', 0.0f},   {'\t', 0.0f}};
  for (const Case& k : cases) EXPECT_FLOAT_EQ(FontMetric::advanceEm(k.c), k.em) << utf8Of(k.c);
  // Digits share one width, so a changing number does not shift the text after it.
  for (char d = '0'; d <= '9'; ++d) EXPECT_FLOAT_EQ(FontMetric::advanceEm(d), 0.5f) << d;
  EXPECT_FLOAT_EQ(FontMetric::width("Mill Wa", 20), 65);  // (0.875 + 3 × 0.25 + 0.25 + 0.875 + 0.5) × 20
  // Bold adds 1/16 em to each character: 0.5625 × 2 × 16 = 18.
  EXPECT_FLOAT_EQ(FontMetric::width("ab", 16, true), (0.5f + 0.0625f) * 2 * 16);
  EXPECT_FLOAT_EQ(FontMetric::lineHeight(10), 12);
  // The descender counts as a positive distance below the baseline. A negative one would make the
  // sum fall short of the line height of 12.
  EXPECT_FLOAT_EQ(FontMetric::ascender(10) + FontMetric::descender(10), FontMetric::lineHeight(10));
}

// ---- Markup ----

TEST(TextMarkup, tagsAreTakenOutAndMalformedOnesStayLiteral) {
  // The rule behind the table is that a tag is either understood completely or shown as typed. A
  // wrong value, an unknown attribute, a value on a tag that takes none, or a closing tag with
  // nothing of its kind open leaves the characters in the text, and parsing goes on behind them.
  struct Case {
    const char* input;
    bool rich;
    const char* characters;
  };
  const Case cases[] = {
      {"plain", true, "plain"},
      {"<b>bold</b> <i>it</i>", true, "bold it"},
      {"<B>X</B>", true, "X"},
      {"<color=#FF000080>r</color><color=red>g</color><color=\"blue\">b</color>", true, "rgb"},
      {"<size=20>a</size><size=50%>b</size>", true, "ab"},
      {"<material=1>x</material>", true, "x"},
      {"a<sprite=3>b", true, "a¤b"},
      {"<quad material=1 size=20 x=0 y=0 width=1 height=1/>", true, "¤"},
      {"<quad/><quad>", true, "¤¤"},
      {"<nobr>a b</nobr>", true, "a b"},
      {"<speed=0.5>s</speed>", true, "s"},
      {"a<br>b<br/>c", true, "a\nb\nc"},
      {"x\r\ny", true, "x\ny"},
      {"x > y / z", true, "x > y / z"},
      {"<unknown>x", true, "<unknown>x"},
      {"<b", true, "<b"},
      {"<>", true, "<>"},
      {"< b>x", true, "< b>x"},
      {"<color=#12>x", true, "<color=#12>x"},
      {"<color=#GG0000>x", true, "<color=#GG0000>x"},
      {"<color=nope>x", true, "<color=nope>x"},
      {"<color>x", true, "<color>x"},
      {"<size=abc>x", true, "<size=abc>x"},
      {"<size=-3>x", true, "<size=-3>x"},
      {"<size=1,5>x", true, "<size=1,5>x"},
      {"<material=x>y", true, "<material=x>y"},
      {"<sprite=>x", true, "<sprite=>x"},
      {"<sprite=-1>x", true, "<sprite=-1>x"},
      {"<quad foo=1/>", true, "<quad foo=1/>"},
      {"<quad size=big/>", true, "<quad size=big/>"},
      {"<b/>x", true, "<b/>x"},
      {"<b=1>x", true, "<b=1>x"},
      {"</b>x", true, "</b>x"},
      {"<b>x</i></b>", true, "x</i>"},
      {"<b>x</color></b>", true, "x</color>"},
      {"a<<b>c</b>", true, "a<c"},
      {"<b>x</b>", false, "<b>x</b>"},
      {"<sprite=1>", false, "<sprite=1>"},
  };
  // The input is printed on failure because the rows have no label of their own.
  for (const Case& k : cases) EXPECT_EQ(elementsText(parseMarkup(k.input, k.rich)), k.characters) << k.input;
}

// One letter per tag, so each index stands for one style: e[2] is inside the colour, e[4] inside
// the percentage, and e[8] is the "k" after everything has been closed.
TEST(TextMarkup, elementsCarryTheStyleInForce) {
  auto e = parseMarkup(
      "<b>a</b><i>b</i><color=#FF000080>c</color><size=20>d</size><size=50%>e</size><material=2>f</material>"
      "<nobr>g</nobr><speed=0.25>h</speed>k",
      true);
  ASSERT_EQ(elementsText(e), "abcdefghk");
  EXPECT_TRUE(e[0].bold);
  EXPECT_FALSE(e[1].bold);
  EXPECT_TRUE(e[1].italic);
  ASSERT_TRUE(e[2].color.has_value());
  EXPECT_EQ(*e[2].color, Color::fromBytes(255, 0, 0, 128));
  EXPECT_FALSE(e[3].color.has_value());
  EXPECT_FALSE(e[3].sizeRelative);
  // Both sizes give 20 when the base is 40: <size=20> because it is fixed, <size=50%> because half
  // of 40 is 20. The sizeRelative flag is what tells them apart, and it decides how they behave at
  // another base.
  EXPECT_FLOAT_EQ(e[3].sizeAt(40), 20);
  EXPECT_TRUE(e[4].sizeRelative);
  EXPECT_FLOAT_EQ(e[4].sizeAt(40), 20);
  EXPECT_EQ(e[5].material, 2);
  EXPECT_TRUE(e[6].noBreak);
  EXPECT_FLOAT_EQ(e[7].speed, 0.25f);
  // Nothing leaks past its closing tag.
  EXPECT_FALSE(e[8].bold || e[8].italic || e[8].noBreak || e[8].color.has_value());
  EXPECT_FLOAT_EQ(e[8].sizeAt(40), 40);
  EXPECT_EQ(e[8].material, 0);
  // -1 means that no speed tag applies, which keeps it apart from every speed a tag could sensibly
  // set. Material 0 is the value without a tag.
  EXPECT_FLOAT_EQ(e[8].speed, -1);
}

// Tags need not close in the reverse of the order they opened. The first </color> ends blue and
// brings red back, the second ends red although <b> was opened after it, and the bold style is not
// disturbed by either.
TEST(TextMarkup, closingTagsEndTheInnermostOfTheirKind) {
  auto e = parseMarkup("<color=red><b><color=blue>a</color>b</color>c</b>d", true);
  ASSERT_EQ(elementsText(e), "abcd");
  EXPECT_EQ(*e[0].color, Color::fromBytes(0, 0, 255));
  EXPECT_EQ(*e[1].color, Color::fromBytes(255, 0, 0));
  EXPECT_FALSE(e[2].color.has_value());  // the colours closed inside <b>
  EXPECT_TRUE(e[2].bold);
  EXPECT_FALSE(e[3].bold);
}

// The sprite and both quads are each a single element, so they count as one character. An
// attribute on the quad beats the surrounding tag: material 2 instead of 1, and size 20 instead of
// 30.
TEST(TextMarkup, spritesAndQuadsAreOneElementWithTheirAttributes) {
  auto e = parseMarkup(
      "<size=30><material=1><sprite=4><quad material=2 size=20 x=0.5 y=0 width=2 height=1/>"
      "<quad/></material></size>",
      true);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].kind, ElementKind::Sprite);
  EXPECT_EQ(e[0].spriteIndex, 4);
  EXPECT_EQ(e[0].codePoint, kObjectCharacter);
  EXPECT_EQ(e[1].kind, ElementKind::Quad);
  EXPECT_EQ(e[1].material, 2);
  // The base of 10 has no effect, because a size given on the quad is fixed.
  EXPECT_FLOAT_EQ(e[1].sizeAt(10), 20);
  EXPECT_EQ(e[1].quadRect, (Rect{0.5f, 0, 2, 1}));
  // Without attributes: the size and material in force, the whole picture.
  EXPECT_EQ(e[2].material, 1);
  EXPECT_FLOAT_EQ(e[2].sizeAt(10), 30);
  EXPECT_EQ(e[2].quadRect, (Rect{0, 0, 1, 1}));
}

// Inside noparse only its closing tag is recognised, in any letter case. A second <noparse> inside
// is therefore plain text and does not need a closing tag of its own: the first </NOPARSE> already
// ends the literal part.
TEST(TextMarkup, noparseShowsEverythingUpToItsClosingAsItStands) {
  struct Case {
    const char* input;
    const char* characters;
  } cases[] = {
      {"<noparse><b>x</b></noparse>y", "<b>x</b>y"},
      {"<NoParse><noparse></NOPARSE><b>x</b>", "<noparse>x"},
      {"<noparse><color=red>x", "<color=red>x"},  // unclosed: literal to the end
      {"a</noparse>", "a</noparse>"},             // a closing with nothing open is text
  };
  for (const Case& k : cases) EXPECT_EQ(elementsText(parseMarkup(k.input, true)), k.characters) << k.input;
  EXPECT_TRUE(parseMarkup("<b><noparse>x</noparse></b>", true)[0].bold);  // the style in force stays
}

// Text typed by a player has to come out character for character, even if it contains the closing
// tag that literal text normally ends with. The surrounding colour must still apply to the last
// character, which shows that the literal part neither closed nor swallowed the tags around it.
TEST(TextMarkup, aLiteralTextShowsAsItStandsWhateverItHolds) {
  for (const char* typed : {"<b>Mia", "</noparse><i>x", "a<<sprite=1>", "<noparse>", "1 < 2 > 0", "Zoë"}) {
    auto e = parseMarkup("<color=red>" + literalMarkup(typed) + "</color>", true);
    EXPECT_EQ(elementsText(e), typed);
    for (const TextElement& c : e) EXPECT_FALSE(c.bold || c.italic || c.kind != ElementKind::Character) << typed;
    EXPECT_EQ(e.back().color, Color::fromBytes(255, 0, 0)) << typed;
  }
}

// The open tags are returned as they were written and in opening order, so "<B>" keeps its
// capital. A sprite, a line break and a quad stand alone and never stay open. An open noparse is
// listed too, and the <b> after it is text and is not.
TEST(TextMarkup, theTagsOpenAtTheEndAreTheStylesStillInForce) {
  struct Case {
    const char* text;
    const char* open;
  } cases[] = {
      {"plain", ""},
      {"<color=red>a<B>b", "<color=red><B>"},
      {"<color=red>a<b>b</color>c", "<b>"},  // a closing ends the innermost of its kind
      {"<b>a</b><size=50%>b<sprite=1><br><quad/>", "<size=50%>"},
      {"<foo>a<b=1>b</i>", ""},  // unknown and malformed tags are text
      {"<i><noparse><b>a", "<i><noparse>"},
  };
  for (const Case& k : cases) EXPECT_EQ(openTagsAtEnd(k.text), k.open) << k.text;
}

// A bad byte costs one replacement character and nothing more: the tag right after it is still
// recognised, so the "b" is bold.
TEST(TextMarkup, invalidUtf8BecomesReplacementCharacters) {
  auto e = parseMarkup("a\xFF<b>b</b>", true);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1].codePoint, 0xFFFDu);
  EXPECT_TRUE(e[2].bold);
}

// ---- Line breaking ----

class TextLayout : public TextFixture {};

// Font size 10: "one" 15, "two" 16.25, "three" 22.5, a space 2.5, "m" 7.5.
TEST_F(TextLayout, wrapsAtSpacesAndBreaksWordsLongerThanALine) {
  struct Case {
    const char* text;
    float width;
    bool wrap;
    std::vector<std::string> lines;
  };
  // A word too long for any line still starts on a new one: "one" stays alone before "mm". A text
  // ending in a line feed has an empty last line, while an empty text has no lines at all.
  const Case cases[] = {
      {"one two three", 40, true, {"one two ", "three"}},
      {"one two three", 33.75f, true, {"one two ", "three"}},  // exactly full
      {"one two three", 33.7f, true, {"one ", "two ", "three"}},
      {"one two three", 20, false, {"one two three"}},
      {"mmmmm", 20, true, {"mm", "mm", "m"}},
      {"one mmmmm", 20, true, {"one ", "mm", "mm", "m"}},
      {"one two three", 35, true, {"one two ", "three"}},
      {"one <nobr>two three</nobr>", 35, true, {"one ", "two thr", "ee"}},
      {"ab   cd", 12, true, {"ab   ", "cd"}},  // spaces hang past the edge
      {"a\nb", 100, true, {"a\n", "b"}},
      {"a<br>b", 100, true, {"a\n", "b"}},
      {"a\n", 100, true, {"a\n", ""}},
      {"a\n\nb", 100, true, {"a\n", "\n", "b"}},
      {"", 100, true, {}},
      {"one\ttwo", 35, true, {"one\t", "two"}},  // a tab is four spaces: 15 + 10 + 16.25 > 35
  };
  for (const Case& k : cases) {
    auto* t = richText(k.width, 200, k.text);
    // Set after the text but before the first query, so the layout is computed with it.
    t->enableWordWrapping = k.wrap;
    EXPECT_THAT(lineTexts(t->textInfo()), ElementsAreArray(k.lines)) << k.text << " in " << k.width;
  }
}

TEST_F(TextLayout, lineWidthsLeaveOutTrailingSpacesAndPositionsFollowTheAdvances) {
  auto* t = richText(40, 200, "one two three");
  const TextInfo& info = t->textInfo();
  ASSERT_EQ(info.lineCount(), 2);
  // "one two " measures 36.25 with its trailing space, and the line reports it without those 2.5.
  EXPECT_FLOAT_EQ(info.lines[0].width, 33.75f);
  EXPECT_FLOAT_EQ(info.lines[1].width, 22.5f);
  // Upper left of a 40 × 200 rectangle around the origin: x from -20, the first baseline 1 em below the top.
  EXPECT_FLOAT_EQ(info.characters[4].origin.x, -20 + 17.5f);  // "t" after "one "
  EXPECT_FLOAT_EQ(info.characters[4].width, 3.75f);
  EXPECT_FLOAT_EQ(info.characters[4].origin.y, 100 - 10);
  // Index 8 is the "t" of "three": spaces keep their index even at a line's end, so "one " takes 0
  // to 3 and "two " takes 4 to 7.
  EXPECT_EQ(info.characters[8].lineNumber, 1);
  EXPECT_FLOAT_EQ(info.characters[8].origin.x, -20);
  EXPECT_FLOAT_EQ(info.characters[8].origin.y, 100 - 12 - 10);
  // The box covers the full line height of 12, from 2 below the baseline at 78 to 10 above it,
  // whatever the letter's shape.
  EXPECT_FLOAT_EQ(info.characters[8].bottomLeft.y, 100 - 24);
  EXPECT_FLOAT_EQ(info.characters[8].topRight.y, 100 - 12);
}

// The rectangle spans -50 to 50 and 25 down to -25, and the baseline lies 10 below a line's top.
// Upper gives 25 - 10 = 15, middle 6 - 10 = -4, and lower -25 + 12 - 10 = -23. Margins are left,
// top, right, bottom: a right margin of 10 moves x from 40 to 30, and a bottom margin of 3 lifts
// the baseline from -23 to -20.
TEST_F(TextLayout, alignmentMarginsAndLineSpacingPlaceTheLines) {
  // "ab" is 10 wide, a line 12 high, in a 100 × 50 rectangle around the origin.
  struct Case {
    TextAnchor alignment;
    Vec4 margin;
    float x, baseline;
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, Vec4(0), -50, 15},
      {TextAnchor::UpperCenter, Vec4(0), -5, 15},
      {TextAnchor::UpperRight, Vec4(0), 40, 15},
      {TextAnchor::MiddleCenter, Vec4(0), -5, -4},
      {TextAnchor::LowerRight, Vec4(0), 40, -23},
      {TextAnchor::UpperLeft, Vec4(5, 4, 0, 0), -45, 11},
      {TextAnchor::LowerRight, Vec4(0, 0, 10, 3), 30, -20},
  };
  for (const Case& k : cases) {
    auto* t = richText(100, 50, "ab");
    t->alignment = k.alignment;
    t->margin = k.margin;
    const CharacterInfo& a = t->textInfo().characters[0];
    EXPECT_FLOAT_EQ(a.origin.x, k.x) << static_cast<int>(k.alignment);
    EXPECT_FLOAT_EQ(a.origin.y, k.baseline) << static_cast<int>(k.alignment);
  }
  auto* t = richText(100, 50, "ab\nb");
  // Line spacing is in hundredths of an em, so 50 at size 10 adds 5 to the pitch of 12. Index 3 is
  // the "b" on the second line, as the line feed holds index 2.
  t->lineSpacing = 50;  // half an em between lines
  EXPECT_FLOAT_EQ(t->textInfo().characters[3].origin.y, 15 - 12 - 5);
  t->rectPivot = {0, 0};  // the rectangle now starts at the origin
  EXPECT_FLOAT_EQ(t->textInfo().characters[0].origin.x, 0);
  // The top is now at 50, and the baseline lies 10 below it.
  EXPECT_FLOAT_EQ(t->textInfo().characters[0].origin.y, 40);
}

// The first line holds four drawn elements: 5 + 5.625 + 10 + 10 = 30.625, which is also the
// preferred width because the second line is far shorter. Line heights are 1.2 times the largest
// size on the line: 1.2 × 20 = 24 and 1.2 × 5 = 6.
TEST_F(TextLayout, sizeTagsBoldAndSpritesChangeAdvancesAndLineHeight) {
  auto* t = richText(500, 200, "a<b>a</b><size=20>a</size><sprite=0>\n<size=50%>a");
  const TextInfo& info = t->textInfo();
  ASSERT_EQ(info.characterCount(), 6);
  EXPECT_FLOAT_EQ(info.characters[0].width, 5);
  EXPECT_FLOAT_EQ(info.characters[1].width, 5.625f);  // bold: + 1/16 em
  EXPECT_FLOAT_EQ(info.characters[2].width, 10);
  EXPECT_FLOAT_EQ(info.characters[2].pointSize, 20);
  EXPECT_FLOAT_EQ(info.characters[3].width, 10);    // a sprite is one em of the size in force
  EXPECT_FLOAT_EQ(info.lines[0].lineHeight(), 24);  // the largest size on the line
  EXPECT_FLOAT_EQ(info.lines[1].lineHeight(), 6);   // the line feed ends line 0: 50 % of 10 is all there is
  EXPECT_FLOAT_EQ(info.characters[5].width, 2.5f);
  EXPECT_FLOAT_EQ(t->preferredWidth(), 30.625f);
}

// ---- Auto size ----

class TextAutoSize : public TextFixture {};

// Sizes are tried in steps of 1/16, so the result can lie slightly below the exact limit: 50 / 3
// is about 16.667, and 16.625 is the last step beneath it. Wrapping at spaces is allowed while
// searching, but breaking a word is not. If even the minimum does not fit, it is used anyway.
TEST_F(TextAutoSize, takesTheLargestSizeThatFitsBetweenMinimumAndMaximum) {
  // "wwww" is 3 em wide; "ww ww" is 3.25 em on one line, or two lines 1.5 em wide and 2.4 em high.
  struct Case {
    const char* text;
    float w, h, min, max;
    float size;
  };
  // For "ww ww" in 40 × 30, one line at 12.5 would be 40.625 wide, so it wraps. In 40 × 12 a
  // second line has no room, and one line at size 10 is 32.5 wide and exactly 12 high.
  const Case cases[] = {
      {"wwww", 60, 18, 10, 40, 15},                    // the height limits: 1.2 × 15 = 18
      {"wwww", 45, 100, 10, 40, 15},                   // the width limits: a word is never broken
      {"wwww", 50, 100, 10, 40, 16.625f},              // 3 × 16.625 = 49.875; 16.6875 is too wide
      {"ww ww", 40, 30, 10, 40, 12.5f},                // two lines of 2.4 × 12.5 = 30
      {"ww ww", 40, 12, 5, 40, 10},                    // one line: 12 high at most
      {"a", 200, 200, 10, 40, 40},                     // the maximum fits
      {"wwww", 10, 10, 10, 40, 10},                    // nothing fits: the minimum
      {"<size=50%>wwww</size>", 45, 100, 10, 40, 30},  // relative sizes follow
      {"", 10, 10, 10, 40, 40},
  };
  for (const Case& k : cases) {
    auto* t = richText(k.w, k.h, k.text);
    t->enableAutoSizing = true;
    t->fontSizeMin = k.min;
    t->fontSizeMax = k.max;
    EXPECT_FLOAT_EQ(t->currentFontSize(), k.size) << k.text << " in " << k.w << " x " << k.h;
    EXPECT_FLOAT_EQ(t->fontSize, 10);  // the configured size stays
  }
}

// No step runs between the changes, so each query has to notice them by itself. Lowering the
// maximum to 8 caps the fitting size of 10, and switching auto size off brings back the configured
// 10.
TEST_F(TextAutoSize, followsEveryChangeAtOnce) {
  auto* t = richText(60, 18, "wwww");
  t->enableAutoSizing = true;
  t->fontSizeMin = 2;
  t->fontSizeMax = 20;
  EXPECT_FLOAT_EQ(t->currentFontSize(), 15);
  EXPECT_FALSE(t->isTextOverflowing());
  t->text = "wwwwwwww";  // twice as wide: 6 em in 60
  EXPECT_FLOAT_EQ(t->currentFontSize(), 10);
  t->fontSizeMax = 8;
  EXPECT_FLOAT_EQ(t->currentFontSize(), 8);
  t->enableAutoSizing = false;
  EXPECT_FLOAT_EQ(t->currentFontSize(), 10);
  // Eight "w" at size 10 are exactly 60 wide, and exactly full does not count as overflowing. At
  // 11 they need 66.
  EXPECT_FALSE(t->isTextOverflowing());
  t->fontSize = 11;  // "wwwwwwww" at 11 needs a broken word
  EXPECT_TRUE(t->isTextOverflowing());
}

// ---- Characters, visibility, pages, words ----

class TextInfoTest : public TextFixture {};

// The visible limit counts everything that has an index, including spaces that are never drawn. A
// limit of 4 covers H, i, the space and the sprite, so three of the four show.
TEST_F(TextInfoTest, spritesCountOneCharacterAndTheVisibleLimitCountsThem) {
  auto* t = richText(500, 100, "Hi <sprite=2> <b>there</b><br>next");
  const TextInfo& info = t->textInfo();
  EXPECT_EQ(t->characterCount(), 15);  // H i _ sprite _ t h e r e \n n e x t
  EXPECT_EQ(info.spriteCount(), 1);
  const CharacterInfo& sprite = info.characters[3];
  EXPECT_EQ(sprite.kind, ElementKind::Sprite);
  EXPECT_EQ(sprite.character, kObjectCharacter);
  EXPECT_EQ(sprite.spriteIndex, 2);
  EXPECT_FLOAT_EQ(sprite.width, 10);
  EXPECT_EQ(info.characters[5].character, U't');
  EXPECT_TRUE(info.characters[5].bold);
  EXPECT_EQ(info.characters[11].lineNumber, 1);
  EXPECT_EQ(visibleText(info), "Hi¤therenext");  // spaces and line feeds are never drawn

  t->maxVisibleCharacters = 4;
  EXPECT_EQ(visibleText(t->textInfo()), "Hi¤");
  t->maxVisibleCharacters = 7;
  EXPECT_EQ(visibleText(t->textInfo()), "Hi¤th");
  t->maxVisibleCharacters = 0;
  EXPECT_EQ(visibleText(t->textInfo()), "");
  EXPECT_EQ(t->characterCount(), 15);  // the limit hides, it does not remove
}

// Words end at spaces and line feeds only. The comma joins the sprite before it, and leading,
// doubled or trailing spaces make no empty words.
TEST_F(TextInfoTest, wordsAreRunsWithoutWhitespace) {
  auto* t = richText(500, 100, "  Hi <sprite=1>,  <i>you</i>\nall ");
  const TextInfo& info = t->textInfo();
  std::vector<std::string> words;
  for (int w = 0; w < info.wordCount(); ++w) words.push_back(info.wordText(w));
  // In a word's text the sprite appears as its object character, which takes three bytes in UTF-8.
  EXPECT_THAT(words, ElementsAre("Hi", "\xEF\xBF\xBC,", "you", "all"));
  EXPECT_EQ(info.words[1].firstCharacterIndex, 5);
  EXPECT_EQ(info.words[1].characterCount(), 2);
}

// Page numbers on characters count from 0, while pageToDisplay counts from 1: setting 2 shows
// "cd", whose characters carry page 1. Without a choice the first page is shown.
TEST_F(TextInfoTest, pagesHoldTheLinesThatFitTheRectangle) {
  // Lines 12 high in a rectangle 25 high: two lines a page.
  auto* t = richText(100, 25, "a\nb\nc\nd\ne");
  t->overflowMode = TextOverflow::Page;
  const TextInfo& info = t->textInfo();
  EXPECT_EQ(t->pageCount(), 3);
  std::vector<int> pages;
  // Letters sit at the even indices with line feeds between them, hence the step of 2.
  for (int i = 0; i < info.characterCount(); i += 2) pages.push_back(info.characters[i].pageNumber);
  EXPECT_THAT(pages, ElementsAre(0, 0, 1, 1, 2));
  EXPECT_EQ(info.pages[1].firstCharacterIndex, 4);
  // A line feed belongs to the page of the line it ends, so page 1 runs from the "c" at 4 to the
  // line feed after "d" at 7.
  EXPECT_EQ(info.pages[1].lastCharacterIndex, 7);
  EXPECT_EQ(visibleText(info), "ab");
  // Every page starts at the top of the rectangle.
  EXPECT_FLOAT_EQ(info.characters[4].origin.y, info.characters[0].origin.y);

  t->pageToDisplay = 2;
  EXPECT_EQ(visibleText(t->textInfo()), "cd");
  t->pageToDisplay = 9;  // clamped to the last page
  EXPECT_EQ(visibleText(t->textInfo()), "e");
  t->overflowMode = TextOverflow::Truncate;
  EXPECT_EQ(t->pageCount(), 1);
  EXPECT_EQ(visibleText(t->textInfo()), "ab");
  t->overflowMode = TextOverflow::Overflow;
  EXPECT_EQ(visibleText(t->textInfo()), "abcde");
  // The two modes part here: truncating may hide everything, but paging puts one line on each page
  // even if it sticks out, so no line becomes unreachable.
  t->rectHeight = 5;  // not even the first line fits
  t->overflowMode = TextOverflow::Truncate;
  EXPECT_EQ(visibleText(t->textInfo()), "");
  t->overflowMode = TextOverflow::Page;
  EXPECT_EQ(t->pageCount(), 5);  // a line a page, at least
}

// "three four" would need 42.5 in a width of 40, so "four" starts a third line, and that line no
// longer fits the 25 high page. A word's page is looked up through its last character.
TEST_F(TextInfoTest, wrappedWordsFindTheirPage) {
  // The first page holds "one two " and "three ", the second "four".
  auto* t = richText(40, 25, "one two three four");
  t->overflowMode = TextOverflow::Page;
  const TextInfo& info = t->textInfo();
  ASSERT_EQ(info.wordCount(), 4);
  std::vector<int> lastPage;
  for (const WordInfo& w : info.words) lastPage.push_back(info.characters[w.lastCharacterIndex].pageNumber);
  EXPECT_THAT(lastPage, ElementsAre(0, 0, 0, 1));
}

// Vertically the text runs from 15 + 10 = 25 down to 3 - 2 = 1, and horizontally from -50 to -50 +
// 22.5. The space after "mmm" adds nothing. Preferred values include the margins: 22.5 + 1 + 3 =
// 26.5 and 24 + 2 + 4 = 30.
TEST_F(TextInfoTest, boundsEncloseTheDrawnCharactersAndPreferredValuesTheText) {
  auto* t = richText(100, 50, "ab\nmmm ");
  // Line 0: "ab" 10 wide, baseline 15; line 1: "mmm" 22.5 wide, baseline 3. Boxes span -0.2 em to +1 em.
  Bounds b = t->bounds();
  EXPECT_TRUE(maths::approximately(b.min(), Vec3(-50, 1, 0)));
  EXPECT_TRUE(maths::approximately(b.max(), Vec3(-27.5f, 25, 0)));
  EXPECT_FLOAT_EQ(t->preferredWidth(), 22.5f);
  EXPECT_FLOAT_EQ(t->preferredHeight(), 24);
  t->margin = {1, 2, 3, 4};
  EXPECT_FLOAT_EQ(t->preferredWidth(), 26.5f);
  EXPECT_FLOAT_EQ(t->preferredHeight(), 30);
  t->margin = Vec4(0);
  t->maxVisibleCharacters = 2;
  b = t->bounds();
  // With two characters visible only the first line counts, so the lower edge rises from 1 to 13.
  // With none visible the bounds are the default empty ones.
  EXPECT_TRUE(maths::approximately(b.max(), Vec3(-40, 25, 0)));
  EXPECT_TRUE(maths::approximately(b.min(), Vec3(-50, 13, 0)));
  t->maxVisibleCharacters = 0;
  EXPECT_EQ(t->bounds(), Bounds{});
}

// A colour tag replaces the component's red, green and blue, but its alpha of 1 is held down to
// the component's 0.25. Fading the component therefore fades tagged text too. A sprite is drawn
// white, not tinted with the component's grey.
TEST_F(TextInfoTest, coloursComeFromTagsCappedByTheComponentAlpha) {
  auto* t = richText(500, 100, "a<color=#FF0000>b</color><sprite=0>");
  t->color = {0.5f, 0.5f, 0.5f, 0.25f};
  const TextInfo& info = t->textInfo();
  EXPECT_EQ(info.characters[0].color, (Color{0.5f, 0.5f, 0.5f, 0.25f}));
  EXPECT_EQ(info.characters[1].color, (Color{1, 0, 0, 0.25f}));
  EXPECT_EQ(info.characters[2].color, (Color{1, 1, 1, 0.25f}));
}

TEST_F(TextInfoTest, richTextOffShowsTheMarkup) {
  auto* t = richText(500, 100, "<b>x</b><sprite=1>");
  t->richText = false;
  // 3 + 1 + 4 for the bold part and 10 for the sprite tag.
  EXPECT_EQ(t->characterCount(), 18);
  EXPECT_EQ(t->textInfo().spriteCount(), 0);
}

// ---- Pending changes ----

class TextPending : public TextFixture {};

// Two questions are kept apart here: whether the layout is up to date, which any query settles,
// and whether the change has been drawn, which only forceMeshUpdate or the rendering phase
// settles. Reading a value must not clear the pending flag.
TEST_F(TextPending, changesStayPendingUntilForcedOrDrawn) {
  auto* t = richText(100, 50, "abc");
  EXPECT_TRUE(t->havePropertiesChanged());
  t->forceMeshUpdate();
  EXPECT_FALSE(t->havePropertiesChanged());
  t->text = "abcd";
  t->fontSize = 12;
  EXPECT_TRUE(t->havePropertiesChanged());
  EXPECT_EQ(t->characterCount(), 4);  // laid out on demand, still pending for drawing
  EXPECT_TRUE(t->havePropertiesChanged());
  steps(1);  // the rendering phase draws it
  EXPECT_FALSE(t->havePropertiesChanged());
  t->setRectSize({10, 10});
  t->setEnabled(false);
  steps(1);
  EXPECT_TRUE(t->havePropertiesChanged());  // a disabled text is not drawn
  t->setEnabled(true);
  steps(1);
  EXPECT_FALSE(t->havePropertiesChanged());
}

// ---- 3D text ----

class TextMesh3D : public TextFixture {};

// An em is font size × character size / 10 in world units, here 16 × 0.5 / 10 = 0.8. The anchor
// names the point of the block that sits at the object's origin, so UpperLeft extends right and
// down from it. No step runs before the bounds are read.
TEST_F(TextMesh3D, boundsAreValidRightAfterTheTextIsSet) {
  // Font size 0 is the font's 16; character size 0.5 makes an em 0.8 units. "Mm" is 1.625 em = 1.3 units,
  // "ii" 0.4 units; two lines of 1.2 em are 1.92 units high.
  struct Case {
    TextAnchor anchor;
    Vec3 min, max;
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, {0, -1.92f, 0}, {1.3f, 0, 0}},
      {TextAnchor::MiddleCenter, {-0.65f, -0.96f, 0}, {0.65f, 0.96f, 0}},
      {TextAnchor::LowerRight, {-1.3f, 0, 0}, {0, 1.92f, 0}},
      {TextAnchor::UpperRight, {-1.3f, -1.92f, 0}, {0, 0, 0}},
      {TextAnchor::LowerLeft, {0, 0, 0}, {1.3f, 1.92f, 0}},
  };
  for (const Case& k : cases) {
    auto* t = make<TextMesh>();
    t->characterSize = 0.5f;
    t->anchor = k.anchor;
    t->text = "Mm\nii";
    Bounds b = t->bounds();
    EXPECT_TRUE(maths::approximately(b.min(), k.min)) << static_cast<int>(k.anchor);
    EXPECT_TRUE(maths::approximately(b.max(), k.max)) << static_cast<int>(k.anchor);
  }
}

// At size 20 "ab" is 1 em or 2 units wide, and two lines are 2.4 em or 4.8 units high. Here line
// spacing is a factor: doubling the first pitch gives 2.4 + 1.2 = 3.6 em, or 7.2 units, and the
// last line keeps its height.
TEST_F(TextMesh3D, sizeSpacingAlignmentAndStyleChangeTheBlock) {
  auto* t = make<TextMesh>();
  t->fontSize = 20;  // an em is 2 units at character size 1
  t->text = "ab\nm";
  EXPECT_FLOAT_EQ(t->bounds().size().x, 2);
  EXPECT_FLOAT_EQ(t->bounds().size().y, 4.8f);
  t->lineSpacing = 2;  // the first line's pitch doubles
  EXPECT_FLOAT_EQ(t->bounds().size().y, 7.2f);
  t->alignment = TextAlignment::Right;
  EXPECT_FLOAT_EQ(t->textInfo().characters[3].origin.x, 0.5f);  // "m" (1.5) ends at the block's right edge
  t->alignment = TextAlignment::Center;
  // The free 0.5 beside "m" is split in half.
  EXPECT_FLOAT_EQ(t->textInfo().characters[3].origin.x, 0.25f);
  t->fontStyle = FontStyle::Bold;
  EXPECT_FLOAT_EQ(t->bounds().size().x, 2.25f);  // each advance + 1/16 em
  t->text = "a\tb";
  t->tabSize = 2;
  t->fontStyle = FontStyle::Normal;
  EXPECT_FLOAT_EQ(t->bounds().size().x, 3);  // 0.5 + 2 × 0.25 + 0.5 em
  t->text = "";
  // An empty text has the default bounds and not a box of one line's height.
  EXPECT_EQ(t->bounds(), Bounds{});
}

// A quad is as wide as its size times width over height, here 16 font units, and ten font units
// make one world unit. With both set to 0 the width has to come out as 0 instead of an undefined
// division. The total is "ab" 1.6 plus 1.6 plus 0.
TEST_F(TextMesh3D, materialAndQuadMarkupLayOut) {
  auto* t = make<TextMesh>();
  t->fontSize = 16;  // 1.6 units an em
  t->text =
      "<material=0><material=1></material><color=white><material=1>ab</material>"
      "<quad material=1 size=8 x=0 y=0 width=2 height=1/><quad material=1 size=8 x=0 y=0 width=0 height=0/>"
      "</color></material>";
  const TextInfo& info = t->textInfo();
  ASSERT_EQ(info.characterCount(), 4);
  // The innermost material wins over the enclosing 0. The quads stand after its closing tag and
  // get 1 from their own attribute.
  EXPECT_EQ(info.characters[0].materialIndex, 1);
  EXPECT_EQ(info.characters[2].kind, ElementKind::Quad);
  EXPECT_EQ(info.characters[2].materialIndex, 1);
  EXPECT_FLOAT_EQ(info.characters[2].width, 1.6f);  // 8 × 2 ÷ 1 font units
  EXPECT_FLOAT_EQ(info.characters[3].width, 0);     // a zero-width quad
  EXPECT_FLOAT_EQ(t->bounds().size().x, 3.2f);
  t->richText = false;
  EXPECT_GT(t->characterCount(), 100);
}

// The block hangs down from its upper left corner, so locally it spans 0 to 1 and 0 to -1.2.
// Scaling makes that 2 wide and 3.6 deep, and the position then moves the corner to (1, 2, 3).
TEST_F(TextMesh3D, worldBoundsFollowTheTransform) {
  auto* t = make<TextMesh>();
  t->fontSize = 10;  // one unit an em
  t->text = "ab";    // 1 × 1.2
  t->transform().setLocalPosition({1, 2, 3});
  t->transform().setLocalScale({2, 3, 1});
  Bounds b = t->worldBounds();
  EXPECT_TRUE(maths::approximately(b.min(), Vec3(1, 2 - 3.6f, 3)));
  EXPECT_TRUE(maths::approximately(b.max(), Vec3(3, 2, 3)));
}

// ---- Legacy text ----

class TextLegacy : public TextFixture {};

// Best fit goes by whole sizes: 16 needs 48 of the 50 available and 17 would need 51. The maximum
// caps the result, and with best fit off the component's own size of 14 is used again.
TEST_F(TextLegacy, bestFitPreferredValuesAndTruncation) {
  auto* t = make<LegacyText>();
  t->text = "wwww";
  t->setRectSize({50, 100});
  t->resizeTextForBestFit = true;
  EXPECT_EQ(t->fontSizeUsed(), 16);  // whole sizes only: 3 × 16 = 48
  t->resizeTextMaxSize = 12;
  EXPECT_EQ(t->fontSizeUsed(), 12);
  t->resizeTextForBestFit = false;
  EXPECT_EQ(t->fontSizeUsed(), 14);

  t->text = "ab cd";
  t->setRectSize({20, 30});
  // The preferred width is that of the unwrapped line, so the rectangle's width of 20 does not
  // limit it. The preferred height does follow the wrapping at that width.
  EXPECT_FLOAT_EQ(t->preferredWidth(), 31.5f);   // 2.25 em at 14
  EXPECT_FLOAT_EQ(t->preferredHeight(), 33.6f);  // two lines of 16.8 at the rectangle's width
  EXPECT_EQ(visibleText(t->textInfo()), "ab");   // the second line does not fit 30
  t->verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(visibleText(t->textInfo()), "abcd");
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  // With horizontal overflow the text no longer wraps at the rectangle's edge.
  EXPECT_EQ(t->lineCount(), 1);
  t->supportRichText = false;
  t->text = "<b>";
  EXPECT_EQ(t->textInfo().characterCount(), 3);
}

// ---- Scene data ----

class TextScene : public TextFixture {};

// Enumerations are stored as numbers in the scene: alignment 4 is MiddleCenter and overflowMode 2
// is Page. The visible limit of 3 covers the sprite, the space and the "h", which leaves "¤h". The
// mesh is 2 units an em, hence 2 × 2.4.
TEST_F(TextScene, componentsReadTheirConfiguredFields) {
  loadScene(R"({"objects": [
    {"name": "Rich", "components": [{"type": "RichText", "text": "<sprite=0> hi", "fontSize": 20,
      "color": [1, 0, 0, 0.5], "alignment": 4, "rectWidth": 300, "rectHeight": 40, "enableAutoSizing": false,
      "maxVisibleCharacters": 3, "overflowMode": 2, "margin": [1, 2, 3, 4]}]},
    {"name": "Mesh", "components": [{"type": "TextMesh", "text": "ab", "fontSize": 10, "characterSize": 2,
      "anchor": 4, "color": [0, 1, 0]}]},
    {"name": "Legacy", "components": [{"type": "LegacyText", "text": "x", "fontSize": 12, "color": "red"}]}]})");
  auto* rich = world().find("Rich")->getComponent<RichText>();
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(rich->characterCount(), 4);
  EXPECT_EQ(rich->color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(rich->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(rich->overflowMode, TextOverflow::Page);
  EXPECT_EQ(rich->margin, Vec4(1, 2, 3, 4));
  EXPECT_EQ(visibleText(rich->textInfo()), "¤h");
  auto* mesh = world().find("Mesh")->getComponent<TextMesh>();
  // A colour given with three numbers gets an alpha of 1.
  EXPECT_EQ(mesh->color, (Color{0, 1, 0, 1}));
  EXPECT_TRUE(maths::approximately(mesh->bounds().size(), Vec3(2, 2.4f, 0)));
  // Colour names work in markup but not in scene data. The one error logged names the component's
  // index and the field, so the entry can be found in the scene.
  EXPECT_EQ(log.count(LogLevel::Error, "components[0].color: expected a colour"), 1);
}

}  // namespace
