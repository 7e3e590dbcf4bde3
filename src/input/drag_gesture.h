#pragma once
// Drags on the gesture library's one-finger swipe reports. DirectionalDragGesture holds a drag back until the
// finger has moved far or long enough and keeps it only when it runs along its direction; otherwise the
// sequence goes on to the handlers after it.
#include "engine/maths.h"
#include "input/following_gesture.h"

namespace game {

class DragGesture : public FollowingGesture {
 public:
  using Base = FollowingGesture;
  static void describe(engine::TypeBuilder<DragGesture>& b);
  bool sendPing = false;  // configured: a ping before every report, reported or not

  float basePriority() const override { return 0.1f; }
  State OnSwipeStart(const Gesture& gesture) override { return begin(gesture); }
  State OnSwipe(const Gesture& gesture) override { return move(gesture); }
  State OnSwipeEnd(const Gesture& gesture) override { return finish(gesture); }
  void OnCancel(const Gesture& gesture) override { cancel(); }

 protected:
  State startOperation(const Gesture& gesture) override { return OnSwipeStart(gesture); }
  State endOperation(const Gesture& gesture) override { return OnSwipeEnd(gesture); }
  bool send(const Gesture& gesture, bool start, bool stop) override;
};

class DirectionalDragGesture : public DragGesture {
 public:
  using Base = DragGesture;
  static void describe(engine::TypeBuilder<DirectionalDragGesture>& b);
  engine::Vec2 direction{0, 1};  // the axis (or, with `directional`, the way) the drag must follow
  float coerenceMultiplier = 1;  // scales the options' cosine threshold
  bool immediate = false;        // no hold-back
  bool directional = false;      // only the way of `direction`, not its opposite
  // Run time.
  bool skipped = false;  // the hold-back is over

  float basePriority() const override { return 0.3f; }
  bool skip(const Gesture& gesture) override;
  bool test(const Gesture& gesture) override;
  void OnReset() override;
};

}  // namespace game
