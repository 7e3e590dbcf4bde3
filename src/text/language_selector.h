#pragma once
// The root of the localisation tree, the scene service "internationalization": decides the language of every
// text and answers the lookups of the whole game through its language entries.
//
// The language of a lookup, by precedence: one given with the lookup; the player's choice in this run
// (autoLanguage); the name saved in the record of section languageDataString; the device language; when no
// entry has that name, the language of the last entry marked default. Entries are tried in priority order,
// higher first, ties in component order; the first whose branch answers the key gives the text.
#include <optional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/registry.h"
#include "text/internationalization_base.h"
#include "text/language.h"

namespace engine {
class RichText;
}

namespace game {

class DataField;
class LanguageEntry;

class LanguageSelector : public InternationalizationBase {
 public:
  using Base = InternationalizationBase;
  static void describe(engine::TypeBuilder<LanguageSelector>& b);

  engine::Ref<Language> autoLanguage;  // the player's choice; none until one is made in this run
  // The name of the save section holding the player's choice; empty: no saved choice.
  std::string languageDataString = "language";
  bool started = false;
  std::vector<engine::Ref<LanguageEntry>> entries;  // by priority, higher first, ties in component order

  // The bound save record, or none.
  Language::LanguageData* languageData() const;
  // The language of a lookup made with `lang` (none: the current one); none when no entry has the wanted
  // name and none is marked default.
  const Language* currentLanguage(const Language* lang = nullptr);
  // The player's choice by name; empty follows the device language. Saved when a record is bound, for this
  // run only otherwise. Raises Language::LanguageChanged.
  void setupLanguage(const std::string& lang);
  // The language on the first direct child object whose name is `lang`, or none.
  Language* getLanguage(const std::string& lang) const;

  std::optional<std::string> getValue(const std::string& propertyName, const Language* language,
                                      const Tags* tags) override;
  bool match(const std::string& propertyName, const Language* language, const Tags* tags) override;
  std::shared_ptr<engine::Material> getFont(const std::string& propertyName, const Language* language,
                                            const Tags* tags) override;
  Parameters genericParameters(const std::string& propertyName, const Language* language, const Tags* tags) override;

  // Binds the record and sorts the entries, once.
  void start() override;

 private:
  void bindRecord();
  LanguageEntry* answering(const std::string& propertyName, const Language* language, const Tags* tags);

  engine::Ref<DataField> languageField_;
};

// Lookups for code that has no scene at hand, through a copy of the tree made once from the resource
// "internationalization" and kept across scene loads.
class Internationalize {
 public:
  static engine::Ref<LanguageSelector> selector;
  // Makes the copy when none is held.
  static void Setup();
  // The text of the key in the current language; empty when the tree does not answer it.
  static std::string TranslatedString(const std::string& key);
  // The name of the current language; empty when there is none.
  static std::string CurrentLanguage();
  // Forgets the copy (between tests).
  static void reset();
};

// Shows the text of a key on a rich text and follows changes of language.
class InternationalizeText : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<InternationalizeText>& b);

  std::string referenceString;         // the key
  engine::Ref<engine::RichText> text;  // the same object's when not set

  void start() override;
  void onDestroy() override;
  void languageChanged();

 private:
  bool subscribed_ = false;
};

}  // namespace game
