/*
 * Registers the shared arrow settings and methods; calls through the registered virtual methods
 * reach the override of the actual formatter.
 */
#include "text/font_formatter_base.h"

namespace game {

void FontFormatterBase::describe(engine::TypeBuilder<FontFormatterBase>& b) {
  b.field("addArrow", &FontFormatterBase::addArrow)
      .field("arrowNumber", &FontFormatterBase::arrowNumber)
      .method("changeArrowMaterial", &FontFormatterBase::changeArrowMaterial)
      .method("showAll", &FontFormatterBase::showAll);
}

}  // namespace game
