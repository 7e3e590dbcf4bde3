/*
 * Judges a swipe report by report: test() first updates the smoothed speed through sample(), then
 * checks time, direction and speed, and tells the targets only at the end.
 */
#include "input/swipe_gesture.h"

#include <algorithm>

#include "objects/drop_area.h"

namespace game {

void SwipeGesture::describe(engine::TypeBuilder<SwipeGesture>& b) {
  b.field("area", &SwipeGesture::area).field("directions", &SwipeGesture::directions);
}

void SwipeGesture::sample(const Gesture& gesture, const InputTuning& o) {
  // A report without elapsed time carries no speed: the smoothed value stays as it was.
  if (gesture.deltaTime <= 0) return;
  // Pixels become screen heights per second: 50 pixels in 0.02 s on a 1000-pixel screen give 2.5.
  float s = glm::length(gesture.deltaPosition) / screenHeight() / gesture.deltaTime;
  if (localSpeed >= 0) {
    float w = std::min(gesture.deltaTime * o.swipeLocalWeightSpeed, 1.0f);
    // The weight grows with elapsed time and stops at 1. With 0.25, an old speed of 1 and a sample
    // of 3 give 1.5.
    localSpeed = s * w + localSpeed * (1 - w);
    s = std::max(localSpeed, 0.0f);
  }
  localSpeed = std::min(s, o.swipeLocalMaximumSpeed);
}

SwipeGesture::State SwipeGesture::test(const Gesture& gesture, bool end) {
  const InputTuning& o = tuning();
  if (gesture.touchCount > 1 || (area && !area->drop(gesture.startPosition))) return State::DontCapture;
  sample(gesture, o);
  if (gesture.actionTime < o.swipeMinimumTime) return State::Capture;  // too early to judge
  if (std::find(directions.begin(), directions.end(), gesture.swipe) == directions.end() ||
      localSpeed < o.swipeLocalMinimumSpeed)
    return State::DontCapture;
  const float distance = glm::length(gesture.position - gesture.startPosition) / screenHeight();
  if (gesture.actionTime > 0 && distance / gesture.actionTime < o.swipeMinimumSpeed) return State::DontCapture;
  if (!end) return State::Capture;
  targets.forEachActive([&](ISwipeGesture& t) { t.swipe(gesture.swipeVector); });
  localSpeed = -1;
  return State::Capture;
}

}  // namespace game
