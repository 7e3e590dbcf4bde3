#pragma once
// Language: a language of the localisation tree, named as the device names its system language
// ("English", "Italian", ...). Its saved record holds the player's choice.
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/registry.h"
#include "state/base_data.h"

namespace game {

class Language : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // The saved choice, section "language": a language name, or empty to follow the device language.
  class LanguageData : public BaseData {
   public:
    std::string lang;  // "language"
    void dataStream() override;
  };

  static void describe(engine::TypeBuilder<Language>& b);

  std::string lang;

  // Raised when the language in use changes.
  static engine::Event<> LanguageChanged;

  // False for none, else whether both names are equal (ordinal).
  bool sameLanguage(const Language* other) const { return other && other->lang == lang; }
  // The device's system language as its English name.
  static std::string defaultLanguage();
};

}  // namespace game
