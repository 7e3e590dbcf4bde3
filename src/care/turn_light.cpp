#include "care/turn_light.h"

#include "baby/generate_children.h"
#include "engine/component_log.h"

namespace game {

void TurnLight::describe(engine::TypeBuilder<TurnLight>& b) {
  b.field("child", &TurnLight::child).field("button", &TurnLight::button).field("bar", &TurnLight::bar);
}

void TurnLight::act() {
  GenerateChildren* room = child.get();
  if (!room) {
    engine::logError(*this, "no room controller (child) configured: the light is not switched");
    return;
  }
  // In the lamp span the lamp counts as on and its switch does not move.
  if (room->inTime(room->turnableStartTime, room->turnableStopTime, true)) return;
  room->lighted = !room->lighted;
  room->forceUpdate = true;
}

}  // namespace game
