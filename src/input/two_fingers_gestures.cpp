/*
 * Measures each two-finger event against the values stored when the gesture opened and hands the
 * result to the active targets. Those start values travel from record to record in
 * oldRotoScaleInfo; a move with no earlier record becomes its own origin. open_ lets a lifted or
 * cancelled touch close a gesture still running.
 */
#include "input/two_fingers_gestures.h"

namespace game {

void TwoFingersGestures::report(const Gesture& gesture, std::optional<bool> start) {
  oldGesture = gesture;
  RotoScaleInfo info;
  if (oldRotoScaleInfo && start != true) {
    info.startSize = oldRotoScaleInfo->startSize;
    info.startPosition = oldRotoScaleInfo->startPosition;
    info.startRotation = oldRotoScaleInfo->startRotation;
  } else {
    info.startSize = gesture.twoFingerDistance;
    info.startPosition = gesture.position;
    info.startRotation = gesture.twistAngle;
  }
  // Fingers 100 pixels apart at the start and 150 now give 1.5; a start distance of zero gives 1
  // instead of a division by zero.
  info.deltaSize = info.startSize > 0 ? gesture.twoFingerDistance / info.startSize : 1;
  info.deltaPosition = gesture.position - info.startPosition;
  info.deltaRotation = gesture.twistAngle - info.startRotation;
  info.start = start == true;
  info.stop = start == false;
  oldRotoScaleInfo = info;
  open_ = !info.stop;
  targets.forEachActive([&](ITwoFingersGestures& t) { t.rotoScale(info); });
}

TwoFingersGestures::State TwoFingersGestures::OnTouchStart2Fingers(const Gesture& gesture) {
  report(gesture, true);
  return State::Capture;
}

TwoFingersGestures::State TwoFingersGestures::OnPinch(const Gesture& gesture) {
  report(gesture, std::nullopt);
  return State::Capture;
}

TwoFingersGestures::State TwoFingersGestures::OnPinchEnd(const Gesture& gesture) {
  report(gesture, false);
  return State::DontCapture;  // the end is offered on to the later handlers
}

TwoFingersGestures::State TwoFingersGestures::OnTouchUp(const Gesture&) {
  // A gesture whose pinch end never came is closed once, from its last record.
  if (open_) OnPinchEnd(oldGesture);
  return State::DontCapture;
}

}  // namespace game
