#include "input/input_stack.h"

#include "scene/back_stack.h"

namespace game {

void InputStack::describe(engine::TypeBuilder<InputStack>& b) {
  b.field("exclusiveMode", &InputStack::exclusiveMode).method("enableInputs", &InputStack::enableInputs);
}

BackStack* InputStack::backStack() {
  if (!backStack_) backStack_ = BackStack::getBackStack();
  return backStack_.get();
}

void InputStack::disableInputs(const std::vector<engine::Ref<InputObject>>& excluded, bool withBackStack,
                               bool backWithBack) {
  exclusiveObjects = excluded;
  exclusiveMode = true;
  if (withBackStack)
    if (BackStack* b = backStack()) b->backWithBack = backWithBack;
  doRescan = true;
}

void InputStack::enableInputs() {
  exclusiveMode = false;
  if (BackStack* b = backStack()) b->backWithBack = true;
  doRescan = true;
}

void InputStack::update() { doRescan = false; }

}  // namespace game
