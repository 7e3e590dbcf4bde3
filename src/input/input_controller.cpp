#include "input/input_controller.h"

namespace game {

void InputController::describe(engine::TypeBuilder<InputController>& b) { b.field("filter", &InputController::filter); }

}  // namespace game
