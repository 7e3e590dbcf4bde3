#pragma once
// Follows the finger from the moment it touches down, on the gesture library's touch reports (start, held,
// up). An owning long press consumes the swipe and tap reports of its sequence.
#include "input/following_gesture.h"

namespace game {

class LongPressGesture : public FollowingGesture {
 public:
  using Base = FollowingGesture;

  float basePriority() const override { return 0.5f; }
  State OnTouchStart(const Gesture& gesture) override { return begin(gesture); }
  State OnTouchDown(const Gesture& gesture) override { return move(gesture); }
  State OnTouchUp(const Gesture& gesture) override { return finish(gesture); }
  void OnCancel(const Gesture& gesture) override { cancel(); }

 protected:
  State startOperation(const Gesture& gesture) override { return OnTouchStart(gesture); }
  State endOperation(const Gesture& gesture) override { return OnTouchUp(gesture); }
};

}  // namespace game
