#include "scene/text_box_shower.h"

namespace game {

bool TextBoxShower::inShow = false;

void TextBoxShower::describe(engine::TypeBuilder<TextBoxShower>& b) {
  b.field("blockForSync", &TextBoxShower::blockForSync).method("show", &TextBoxShower::show);
}

void TextBoxShower::show() {
  if (inShow) return;
  if (BackStack* stack = BackStack::getBackStack()) {
    if (blockForSync) stack->addToStack(this);
    else stack->blockForSync = true;
  }
  setup(true);
}

void TextBoxShower::setup(bool enable) { inShow = enable; }

bool TextBoxShower::back() {
  setup(false);
  return true;
}

}  // namespace game
