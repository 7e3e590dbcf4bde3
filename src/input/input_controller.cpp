#include "input/input_controller.h"

namespace game {

void InputController::describe(engine::TypeBuilder<InputController>& b) { b.field("filter", &InputController::filter); }

void InputControllerArea::describe(engine::TypeBuilder<InputControllerArea>&) {}

InputControllerArea::Result InputControllerArea::touchEvent(const Info& info, bool end) {
  if (!isActiveAndEnabled() || !accepts(Touches)) return std::nullopt;
  if (inArea(info.position)) return touch(info, end);
  return unacceptedAction(Touches, info, end);
}

InputControllerArea::Result InputControllerArea::dragEvent(const Info& info, bool end) {
  if (!isActiveAndEnabled()) {
    inDragAction = false;
    return std::nullopt;
  }
  if (!inDragAction) {
    if (!accepts(Drags)) return std::nullopt;
    toExtern = !inArea(info.position);
    if (!inArea(info.startPosition)) return unacceptedAction(Drags, info, end);
    Result r = drag(info, end);
    if (r) inDragAction = !end;
    return r;
  }
  toExtern = !inArea(info.position);
  Result r = drag(info, end);
  if (end || !r) inDragAction = false;
  return r;
}

}  // namespace game
