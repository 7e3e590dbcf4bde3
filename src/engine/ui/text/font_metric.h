#pragma once
// The deterministic font metric every text component lays out with. Advances in ems (times the font size):
//   0      control characters (line feed, tab: the layout gives a tab its own advance)
//   0.25   space and  i j l I . , : ; ! ' | `
//   0.375  f r t ( ) [ ] - / \ "
//   0.5    the other lower-case letters but m and w, the digits, every other printable ASCII character
//   0.625  the other capitals, and every code point outside ASCII
//   0.75   m w
//   0.875  M W
// Bold adds 1/16 em to every advance; italic changes nothing. An inline sprite is 1 em wide. No kerning.
// Vertically a line is 1.2 em: the ascender 1 em above the baseline (the leading included), the descender
// 0.2 em below it.
#include <string_view>

namespace engine {

class FontMetric {
 public:
  static constexpr float kLineHeightEm = 1.2f;
  static constexpr float kAscenderEm = 1.0f;
  static constexpr float kDescenderEm = 0.2f;
  static constexpr float kBoldExtraEm = 0.0625f;
  static constexpr float kSpriteEm = 1.0f;

  // The advance of one code point in ems.
  static float advanceEm(char32_t c);
  // The advance at a font size, in the units of the size.
  static float advance(char32_t c, float size, bool bold = false) {
    return (advanceEm(c) + (bold ? kBoldExtraEm : 0.0f)) * size;
  }
  // The summed advances of plain UTF-8 text (no markup, no line breaks).
  static float width(std::string_view utf8, float size, bool bold = false);
  static float lineHeight(float size) { return kLineHeightEm * size; }
  static float ascender(float size) { return kAscenderEm * size; }
  static float descender(float size) { return kDescenderEm * size; }
  // True for the characters the layout breaks lines at and splits words at: space, tab, line feed, vertical
  // tab, form feed. A no-break space (U+00A0) is not one: it joins words.
  static bool isWhitespace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f'; }
};

}  // namespace engine
