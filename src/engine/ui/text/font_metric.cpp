/*
 * Gives each code point a fixed advance in ems by its class, with no font data involved, and
 * measures a string by summing those advances.
 */
#include "engine/ui/text/font_metric.h"

#include <utf8.h>

#include <string>

namespace engine {

float FontMetric::advanceEm(char32_t c) {
  if (c < 0x20 || c == 0x7F) return 0.0f;
  if (c >= 0x80) return 0.625f;
  switch (c) {
    case ' ':
    case 'i':
    case 'j':
    case 'l':
    case 'I':
    case '.':
    case ',':
    case ':':
    case ';':
    case '!':
    case '\'':
    case '|':
    case '`': return 0.25f;
    case 'f':
    case 'r':
    case 't':
    case '(':
    case ')':
    case '[':
    case ']':
    case '-':
    case '/':
    case '\\':
    case '"': return 0.375f;
    case 'm':
    case 'w': return 0.75f;
    case 'M':
    case 'W': return 0.875f;
    default: break;
  }
  if (c >= 'A' && c <= 'Z') return 0.625f;
  return 0.5f;
}

float FontMetric::width(std::string_view utf8, float size, bool bold) {
  // Repairing the text first is what allows the unchecked decoder below, which does no bounds or
  // validity tests of its own. "Mi" at size 16, not bold, gives (0.875 + 0.25) * 16 = 18.
  std::string valid = utf8::replace_invalid(std::string(utf8));
  float w = 0;
  for (auto it = valid.begin(); it != valid.end();) w += advance(utf8::unchecked::next(it), size, bold);
  return w;
}

}  // namespace engine
