/*
 * Exposes the font setting and bundles the outcome of a property lookup into one result object.
 */
#include "text/internationalization_base.h"

#include "engine/render/material.h"

namespace game {

void InternationalizationBase::describe(engine::TypeBuilder<InternationalizationBase>& b) {
  b.field("font", &InternationalizationBase::font);
}

// The value is fetched only after a match, so without one p.value keeps its initial state; callers
// should check `match` first. The component pointer is filled in either way.
InternationalizationBase::Parameters InternationalizationBase::genericParameters(const std::string& propertyName,
                                                                                 const Language* language,
                                                                                 const Tags* tags) {
  Parameters p;
  p.match = match(propertyName, language, tags);
  if (p.match) p.value = getValue(propertyName, language, tags);
  p.internationalizationComponent = this;
  return p;
}

}  // namespace game
