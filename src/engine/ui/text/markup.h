#pragma once
// The rich-text markup shared by the text components. Tag names are case-insensitive:
//   <b> </b>  <i> </i>              bold, italic (they nest: each opening needs its closing)
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=name> </color>   names: see namedColor()
//   <size=N> </size>                 N font units; <size=N%>: N percent of the component's font size
//   <material=N> </material>         the index of the material the characters are drawn with
//   <sprite=N>                       an inline sprite: one character, 1 em wide
//   <quad material=N size=S x=X y=Y width=W height=H/>   a legacy quad: one character, S font units high,
//                                    S × W ÷ H wide (0 when W is 0, S when only H is 0); attributes optional
//   <nobr> </nobr>                   no line break inside
//   <speed=N> </speed>               seconds per character for reveals; no effect on the layout
//   <br>                             a line break
//   <noparse> </noparse>             everything between is literal text
// Attribute values may be in double quotes; numbers use "." as the decimal point, whatever the culture.
// An unknown or malformed tag, and a closing tag with nothing of its kind open, is literal text. Tags of
// different kinds need not nest: a closing tag ends the innermost tag of its own kind. Invalid UTF-8 becomes
// U+FFFD; a carriage return is dropped; a line feed stays a character.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/maths.h"

namespace engine {

enum class ElementKind : std::uint8_t { Character, Sprite, Quad };

// The code point that stands for an inline sprite or quad in character information.
inline constexpr char32_t kObjectCharacter = 0xFFFC;

// One laid-out unit: a character, an inline sprite or a quad, with the style in force where it stands.
struct TextElement {
  ElementKind kind = ElementKind::Character;
  char32_t codePoint = 0;  // kObjectCharacter for sprites and quads
  float size = 1;          // sizeRelative: a factor of the font size; otherwise font units
                           // (a quad's size attribute is absolute; without it, the size in force)
  bool sizeRelative = true;
  bool bold = false, italic = false, noBreak = false;
  std::optional<Color> color;  // none: the component's colour
  int material = 0;            // a quad's material attribute, or the material in force
  float speed = -1;            // from <speed>; -1 outside
  int spriteIndex = -1;        // <sprite=N>
  Rect quadRect{0, 0, 1, 1};   // <quad x= y= width= height=>: the picture's part of its texture
  int sourceOffset = 0;        // byte offset in the text (invalid UTF-8 replaced) where it begins

  float sizeAt(float fontSize) const { return sizeRelative ? size * fontSize : size; }
};

// The elements of a UTF-8 text; with richText off every character is literal.
std::vector<TextElement> parseMarkup(std::string_view text, bool richText);
// The tags still in force at the end of a text, outermost first, as written: put before the rest of a text
// cut there, they give it the style it had.
std::string openTagsAtEnd(std::string_view text);
// A text that the markup shows exactly as it stands: every "<" is made literal.
std::string literalMarkup(std::string_view text);

// The colours <color=name> knows (lower case): aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey,
// gray, lightblue, lime, magenta, maroon, navy, olive, orange, purple, red, silver, teal, white, yellow.
std::optional<Color> namedColor(std::string_view name);
// "#RRGGBB" or "#RRGGBBAA" (hex digits of either case).
std::optional<Color> hexColor(std::string_view text);

}  // namespace engine
