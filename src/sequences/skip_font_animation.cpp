#include "sequences/skip_font_animation.h"

namespace game {

void SkipFontAnimation::describe(engine::TypeBuilder<SkipFontAnimation>& b) {
  b.field("finished", &SkipFontAnimation::finished);
}

void SkipFontAnimation::onEnable() { finished = false; }

}  // namespace game
