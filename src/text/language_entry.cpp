/*
 * Puts a language test in front of a branch node. match() decides whether the entry answers a key;
 * the text and font lookups go straight to the branch, so a caller asks match() first.
 */
#include "text/language_entry.h"

#include "text/language.h"

namespace game {

void LanguageEntry::describe(engine::TypeBuilder<LanguageEntry>& b) {
  b.field("language", &LanguageEntry::language)
      .field("branch", &LanguageEntry::branch)
      .field("skipLanguage", &LanguageEntry::skipLanguage)
      .field("priority", &LanguageEntry::priority)
      .field("defaultLanguage", &LanguageEntry::defaultLanguage);
}

bool LanguageEntry::match(const std::string& key, const Language* wanted, const Tags* tags) {
  if (!branch) return false;
  // An entry with no language, or with skipLanguage set, can answer only lookups that come without
  // a language.
  if (wanted) {
    const Language* own = language.get();
    if (!own || skipLanguage || !own->sameLanguage(wanted)) return false;
  }
  return branch->match(key, wanted, tags);
}

std::optional<std::string> LanguageEntry::getValue(const std::string& key, const Language* wanted, const Tags* tags) {
  return branch ? branch->getValue(key, wanted, tags) : std::nullopt;
}

std::shared_ptr<engine::Material> LanguageEntry::getFont(const std::string& key, const Language* wanted,
                                                         const Tags* tags) {
  return branch ? branch->getFont(key, wanted, tags) : nullptr;
}

InternationalizationBase::Parameters LanguageEntry::genericParameters(const std::string& key, const Language* wanted,
                                                                      const Tags* tags) {
  // match() is true only when a branch is set, so the branch needs no test of its own here.
  if (match(key, wanted, tags)) return branch->genericParameters(key, wanted, tags);
  Parameters none;
  none.internationalizationComponent = this;
  return none;
}

}  // namespace game
