#pragma once
// The layout every text component shares. Lines break greedily: at the last breakable whitespace that lets
// the next character fit (the whitespace stays at the end of its line, outside the line's width), and a word
// longer than a line breaks before the character that overflows. Whitespace never breaks a line by itself
// and may hang past the edge; whitespace inside <nobr> is not breakable. A line feed ends its line and
// belongs to it; a text ending with a line feed ends with an empty line; an empty text has no lines.
// Lines are stacked top down: a line is 1.2 × the largest size on it high (the font size for an empty line),
// its baseline 1 em of that size below its top. Positions are in local units, x right, y up.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/maths.h"
#include "engine/ui/text/markup.h"

namespace engine {

// Where a text block sits relative to its box or origin.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
// How the lines of a block line up with each other.
enum class TextAlignment { Left, Center, Right };
// Applies to every character, as if the text were inside <b> and/or <i>.
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
// What happens to lines below a text's box.
enum class TextOverflow {
  Overflow,  // drawn past the box
  Truncate,  // lines that end below the box are not drawn (the first line too)
  Page,      // the lines are split into pages of the box's height; one page is drawn
};

// 0 for left, 0.5 for centre, 1 for right.
float horizontalFactor(TextAnchor a);
float horizontalFactor(TextAlignment a);
// 0 for upper, 0.5 for middle, 1 for lower.
float verticalFactor(TextAnchor a);

struct CharacterInfo {
  char32_t character = 0;  // the code point; kObjectCharacter for a sprite or a quad
  ElementKind kind = ElementKind::Character;
  int spriteIndex = -1;  // <sprite=N>
  int materialIndex = 0;
  int lineNumber = 0;
  int pageNumber = 0;
  Vec2 origin{0};       // the pen position on the baseline where the character begins
  float width = 0;      // its advance
  float pointSize = 0;  // its size in font units
  Vec2 bottomLeft{0};   // its box: from the descender to the ascender of its size
  Vec2 topRight{0};
  Color color = Color::white;  // a colour tag (its alpha at most the component's), else the component's;
                               // sprites and quads: white with the component's alpha
  bool bold = false, italic = false;
  bool isVisible = false;  // drawn: not whitespace, within the visible limit, on the shown page, not cut off
};

struct LineInfo {
  int firstCharacterIndex = 0;
  int lastCharacterIndex = -1;  // first − 1 for an empty line
  int characterCount = 0;
  int pageNumber = 0;
  float left = 0;      // x where the line begins
  float width = 0;     // without trailing whitespace
  float ascender = 0;  // y of the line's top
  float baseline = 0;
  float descender = 0;  // y of the line's bottom
  float lineHeight() const { return ascender - descender; }
};

struct PageInfo {
  int firstLine = 0, lastLine = -1;
  int firstCharacterIndex = 0, lastCharacterIndex = -1;
};

// A run of characters that are not whitespace (sprites and quads included).
struct WordInfo {
  int firstCharacterIndex = 0;
  int lastCharacterIndex = 0;
  int characterCount() const { return lastCharacterIndex - firstCharacterIndex + 1; }
};

struct TextInfo {
  std::vector<CharacterInfo> characters;  // markup excluded; a sprite or a quad is one
  std::vector<LineInfo> lines;
  std::vector<PageInfo> pages;
  std::vector<WordInfo> words;
  int characterCount() const { return static_cast<int>(characters.size()); }
  int lineCount() const { return static_cast<int>(lines.size()); }
  int pageCount() const { return static_cast<int>(pages.size()); }
  int wordCount() const { return static_cast<int>(words.size()); }
  int spriteCount() const;
  // The UTF-8 text of a word (a sprite or a quad as U+FFFC).
  std::string wordText(int word) const;
};

struct LayoutParams {
  float fontSize = 36;  // font units; the base of relative sizes
  float unitScale = 1;  // local units per font unit
  bool wordWrap = false;
  float maxWidth = INFINITY;   // local units; lines break only when wrapping
  float lineSpacingScale = 1;  // a line's pitch is its height times this, plus lineGap
  float lineGap = 0;           // local units
  float tabSpaces = 4;         // a tab advances this many spaces of its size
  Color color = Color::white;  // the component's colour
};

// The elements laid out in block space: the first line's top at y = 0, every line beginning at x = 0.
// Characters (all but visibility and page), lines and words are filled; pages are left to the component.
struct BlockLayout {
  TextInfo info;
  float width = 0;          // of the widest line
  float height = 0;         // from the first line's top to the last line's bottom
  bool wordBroken = false;  // a word (or one character) did not fit on a line of its own
};
BlockLayout layoutBlock(const std::vector<TextElement>& elements, const LayoutParams& params);

void applyFontStyle(std::vector<TextElement>& elements, FontStyle style);

// A rectangle of the size whose local origin lies at pivot (0..1 from its lower left).
inline Rect pivotRect(Vec2 size, Vec2 pivot) { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

// The advance of one element, in local units.
float elementAdvance(const TextElement& e, const LayoutParams& params);

// Moves lines [first, last] and their characters into a box: each line by hFactor × (box width − its width),
// the group so that it lies vFactor × (box height − the group's height) below the box's top. The group's
// height runs from line first to line heightLast (last when negative).
void placeLines(TextInfo& info, int first, int last, const Rect& box, float hFactor, float vFactor,
                int heightLast = -1);

// Places the lines in a box by the anchor and fills the pages: one page of every line (Overflow), one of the
// lines that end inside the box (Truncate), or pages of as many lines as fit the box's height, at least one
// each, every page placed on its own (Page). An empty text has one empty page.
void arrangeInBox(TextInfo& info, const Rect& box, TextAnchor anchor, TextOverflow overflow);
// Not higher or wider than the box, and no word broken.
bool fitsBox(const BlockLayout& block, const Rect& box);
// Marks the drawn characters: not whitespace or control characters, index below maxVisible, on the lines of
// the page shown (0-based, clamped to the pages there are).
void markVisible(TextInfo& info, int page, int maxVisible);
// The largest of hi, hi − step, hi − 2 step, ... not below lo at which fits holds, or lo when none does.
// Found by bisection: fitting is taken to hold for every size below one that fits.
float largestFitting(float lo, float hi, float step, const std::function<bool(float)>& fits);

// Drawn characters' boxes enclosed (a zero box at the origin when none is drawn).
Bounds visibleBounds(const TextInfo& info);

}  // namespace engine
