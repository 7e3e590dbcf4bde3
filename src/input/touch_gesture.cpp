/*
 * Passes a single tap on to the active targets and captures it, unless an area is set and its
 * drop() turns the position down.
 */
#include "input/touch_gesture.h"

#include "objects/drop_area.h"

namespace game {

void TouchGesture::describe(engine::TypeBuilder<TouchGesture>& b) {
  b.field("area", &TouchGesture::area).field("autoScanArea", &TouchGesture::autoScanArea);
}

TouchGesture::State TouchGesture::OnSimpleTap(const Gesture& gesture) {
  if (!area && autoScanArea) area = getComponent<DropArea>();
  if (area && !area->drop(gesture.position)) return State::DontCapture;
  targets.forEachActive([](ITouchGesture& t) { t.act(); });
  return State::Capture;
}

}  // namespace game
