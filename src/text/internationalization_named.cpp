/*
 * Registers the leaf's two text fields and answers a font request with the inherited font,
 * whatever key, language or tags are given.
 */
#include "text/internationalization_named.h"

namespace game {

void InternationalizationNamed::describe(engine::TypeBuilder<InternationalizationNamed>& b) {
  b.field("propertyName", &InternationalizationNamed::propertyName)
      .field("comment", &InternationalizationNamed::comment);
}

std::shared_ptr<engine::Material> InternationalizationNamed::getFont(const std::string&, const Language*, const Tags*) {
  return font;
}

}  // namespace game
