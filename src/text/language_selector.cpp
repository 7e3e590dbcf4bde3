#include "text/language_selector.h"

namespace game {

void LanguageSelector::describe(engine::TypeBuilder<LanguageSelector>& b) {
  b.field("languageDataString", &LanguageSelector::languageDataString);
}

std::optional<std::string> LanguageSelector::getValue(const std::string&, const Language*, const Tags*) {
  return std::nullopt;
}

bool LanguageSelector::match(const std::string&, const Language*, const Tags*) { return false; }

std::shared_ptr<engine::Material> LanguageSelector::getFont(const std::string&, const Language*, const Tags*) {
  return font;
}

std::string Internationalize::TranslatedString(const std::string&) { return {}; }

}  // namespace game
