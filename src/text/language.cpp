/*
 * Holds the event raised on a change of language, streams the saved choice as "language", and
 * names the device language, "English" without a world.
 */
#include "text/language.h"

#include "engine/world.h"

namespace game {

engine::Event<> Language::LanguageChanged;

void Language::LanguageData::dataStream() { dataString(lang, "language"); }

void Language::describe(engine::TypeBuilder<Language>& b) { b.field("lang", &Language::lang); }

std::string Language::defaultLanguage() {
  engine::World* w = engine::World::current();
  return w ? w->app().systemLanguage : std::string("English");
}

}  // namespace game
