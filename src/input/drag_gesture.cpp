/*
 * Adds an optional ping and a direction filter to the shared following machine. In that machine
 * skip runs before test, so unless immediate is set the angle is judged only after enough movement
 * or time. Both take their thresholds from tuning().
 */
#include "input/drag_gesture.h"

#include <cmath>

#include "objects/drop_area.h"

namespace game {

void DragGesture::describe(engine::TypeBuilder<DragGesture>& b) { b.field("sendPing", &DragGesture::sendPing); }

bool DragGesture::send(const Gesture& gesture, bool start, bool stop) {
  if (sendPing) {
    DragInfo ping;
    ping.ping = true;
    passOn(ping);
  }
  return report(gesture, start, stop);
}

void DirectionalDragGesture::describe(engine::TypeBuilder<DirectionalDragGesture>& b) {
  b.field("direction", &DirectionalDragGesture::direction)
      .field("coerenceMultiplier", &DirectionalDragGesture::coerenceMultiplier)
      .field("immediate", &DirectionalDragGesture::immediate)
      .field("directional", &DirectionalDragGesture::directional);
}

bool DirectionalDragGesture::skip(const Gesture& gesture) {
  if (immediate || skipped) return false;
  const InputTuning& o = tuning();
  const bool far =
      glm::length(gesture.position - gesture.startPosition) >= o.directionalDragMinimumStep * screenHeight();
  const bool late = gesture.actionTime >= o.directionalDragMinimumTime;
  if ((far || late) && gesture.swipe != engine::SwipeDirection::None) {
    // The flag latches, so a finger that comes back near its start is not held back again.
    skipped = true;
    return false;
  }
  return true;
}

namespace {
engine::Vec2 unit(engine::Vec2 v) {
  float l = glm::length(v);
  // A zero vector stays zero instead of dividing by zero, so an unmoved finger scores 0 in test.
  return l > 0 ? v / l : engine::Vec2(0);
}
}  // namespace

bool DirectionalDragGesture::test(const Gesture& gesture) {
  // From the finger back to where it went down.
  float d = glm::dot(unit(direction), unit(gesture.startPosition - gesture.position));
  // With direction (0, 1) and a finger moved by (30, 40) the dot product is -0.8; dropping the
  // sign accepts both ways along the axis.
  if (!directional) d = std::fabs(d);
  return d > tuning().directionalDragCoerence * coerenceMultiplier;
}

void DirectionalDragGesture::OnReset() {
  // Must run before the flag is cleared: the closing report passes through skip, which could hold
  // it back again.
  DragGesture::OnReset();
  skipped = false;
}

}  // namespace game
