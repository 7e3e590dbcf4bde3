#include "engine/registry.h"
#include "game.h"
#include "text/language.h"
#include "text/internationalization_base.h"
#include "text/language_selector.h"

namespace game {
void registerTextTypes(engine::Registry& registry) {
  registry.add<InternationalizationBase, ExtendedBehaviour>("InternationalizationBase");
  registry.add<LanguageSelector, InternationalizationBase>("LanguageSelector");
  registry.add<Language, engine::Behaviour>("Language");
}
}
