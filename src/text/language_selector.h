#pragma once
// The root of the localisation tree, the scene service "internationalization": decides the language of every
// text and answers the lookups of the whole game through its language entries. Until the entries and the tree
// below them exist it answers no key.
#include <string>

#include "engine/registry.h"
#include "text/internationalization_base.h"

namespace game {

class LanguageSelector : public InternationalizationBase {
 public:
  static void describe(engine::TypeBuilder<LanguageSelector>& b);

  // The name of the save section holding the player's choice; empty: no saved choice.
  std::string languageDataString = "language";

  std::optional<std::string> getValue(const std::string& propertyName, const Language* language,
                                      const Tags* tags) override;
  bool match(const std::string& propertyName, const Language* language, const Tags* tags) override;
  std::shared_ptr<engine::Material> getFont(const std::string& propertyName, const Language* language,
                                            const Tags* tags) override;
};

// Lookups for code that has no scene at hand.
class Internationalize {
 public:
  // The text of the key in the current language; empty when the tree does not answer it.
  static std::string TranslatedString(const std::string& key);
};

}  // namespace game
