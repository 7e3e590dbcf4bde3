#pragma once
// One language branch of the localisation root: names a language and the branch node holding its texts.
#include <optional>
#include <string>

#include "engine/ref.h"
#include "engine/registry.h"
#include "text/internationalization_base.h"

namespace game {

class LanguageEntry : public InternationalizationBase {
 public:
  using Base = InternationalizationBase;
  static void describe(engine::TypeBuilder<LanguageEntry>& b);

  engine::Ref<Language> language;                // the language of this branch
  engine::Ref<InternationalizationBase> branch;  // a group or node
  bool skipLanguage = false;                     // never matches when a language is given
  int priority = 0;                              // the root tries higher priorities first
  bool defaultLanguage = false;                  // serves when the wanted language has no entry

  // With no language: the branch's answer. With one: only when this entry's language has its name.
  bool match(const std::string& propertyName, const Language* language, const Tags* tags) override;
  // The branch's, without a language test.
  std::optional<std::string> getValue(const std::string& propertyName, const Language* language,
                                      const Tags* tags) override;
  std::shared_ptr<engine::Material> getFont(const std::string& propertyName, const Language* language,
                                            const Tags* tags) override;
  Parameters genericParameters(const std::string& propertyName, const Language* language, const Tags* tags) override;
};

}  // namespace game
