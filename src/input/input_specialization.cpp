/*
 * Ties a gesture handler to an input stack and its tuning: initialize and deinitialize bracket the
 * binding, and destruction ends one still open.
 */
#include "input/input_specialization.h"

#include "engine/world.h"
#include "input/input_stack.h"

namespace game {

void InputSpecialization::describe(engine::TypeBuilder<InputSpecialization>& b) {
  b.field("correctionPriority", &InputSpecialization::correctionPriority).field("locked", &InputSpecialization::locked);
}

void InputSpecialization::initialize(InputStack* stack) {
  if (initialized) return;
  inputStack = stack;
  initialized = true;
  inputOptions = InputOptions::current;
  OnInitialize();
}

// OnDeinitialize must find the given stack in inputStack, hence the swap. Clearing initialized
// lets the handler be bound again, to another stack if need be.
void InputSpecialization::deinitialize(InputStack* stack) {
  engine::Ref<InputStack> previous = inputStack;
  inputStack = stack;
  OnDeinitialize();
  inputStack = previous;
  initialized = false;
}

bool InputSpecialization::askable() const {
  return isAlive() && (locked || (enabled() && object().activeInHierarchy()));
}

void InputSpecialization::onDestroy() {
  // The stack keeps no handler alive: a destroyed one leaves its subscriptions.
  if (initialized) deinitialize(inputStack.get());
}

const InputTuning& InputSpecialization::tuning() {
  // Options that did not exist at initialisation are picked up here later.
  if (!inputOptions) inputOptions = InputOptions::current;
  return InputOptions::tuning(inputOptions.get());
}

float InputSpecialization::screenHeight() const { return static_cast<float>(world().app().screenHeight); }

}  // namespace game
