#pragma once
// Fast one-finger flicks in allowed directions: the handler keeps the sequence while the finger is fast
// enough and passes the swipe's vector to its targets at the swipe's end.
#include <vector>

#include "engine/maths.h"
#include "engine/ref.h"
#include "input/input_specialization.h"

namespace game {

class DropArea;

class SwipeGesture : public InputSpecialization {
 public:
  using Base = InputSpecialization;
  class ISwipeGesture {
   public:
    virtual ~ISwipeGesture() = default;
    virtual void swipe(engine::Vec2 direction) = 0;
  };
  static void describe(engine::TypeBuilder<SwipeGesture>& b);

  engine::Ref<DropArea> area;                      // configured: where the swipe must begin (null: anywhere)
  std::vector<engine::SwipeDirection> directions;  // configured: the directions recognised (none by default)
  GestureTargets<ISwipeGesture> targets;
  float localSpeed = -1;  // smoothed finger speed in screen heights per second; -1: no sample yet

  float basePriority() const override { return 0.4f; }
  State OnSwipeStart(const Gesture& gesture) override { return test(gesture, false); }
  State OnSwipe(const Gesture& gesture) override { return test(gesture, false); }
  State OnSwipeEnd(const Gesture& gesture) override { return test(gesture, true); }
  void OnCancel(const Gesture& gesture) override { localSpeed = -1; }
  void awake() override { targets.collect(object()); }

 private:
  State test(const Gesture& gesture, bool end);
  void sample(const Gesture& gesture, const InputTuning& o);
};

}  // namespace game
