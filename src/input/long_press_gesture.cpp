/*
 * Exposes the long press's `area` field to the registry.
 */
#include "input/long_press_gesture.h"

#include "objects/drop_area.h"

namespace game {

void LongPressGesture::describe(engine::TypeBuilder<LongPressGesture>& b) { b.field("area", &LongPressGesture::area); }

}  // namespace game
