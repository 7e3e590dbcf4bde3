/*
 * Walks the laid-out characters once, encoding them as UTF-8, and trims at the end, so "Hi", a
 * sprite and a final line break give "Hi[]".
 */
#include "host/text_view.h"

#include <iterator>

#include <utf8.h>

namespace host {

std::string visibleText(const engine::TextInfo& info, bool all) {
  std::string out;
  for (const engine::CharacterInfo& c : info.characters) {
    bool space = c.character == U' ' || c.character == U'\n' || c.character == U'\t';
    // Undrawn sprites are skipped here too and leave no "[]".
    if (!all && !c.isVisible && !space) continue;  // white space is never "drawn" but belongs to the text
    if (c.kind != engine::ElementKind::Character) out += "[]";
    else if (c.character == U'\n') out += ' ';
    else utf8::append(static_cast<char32_t>(c.character), std::back_inserter(out));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace host
