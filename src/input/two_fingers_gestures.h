#pragma once
// Pinch, twist and two-finger moves, measured against where the two fingers started.
#include <optional>

#include "engine/maths.h"
#include "input/input_specialization.h"

namespace game {

class TwoFingersGestures : public InputSpecialization {
 public:
  using Base = InputSpecialization;
  struct RotoScaleInfo {
    bool start = false;             // the first report of a two-finger gesture
    bool stop = false;              // its last one
    float startSize = 0;            // pixels between the fingers at the start
    engine::Vec2 startPosition{0};  // the gesture's position at the start, pixels
    float startRotation = 0;        // the twist angle at the start
    float deltaSize = 1;            // finger distance now / startSize
    engine::Vec2 deltaPosition{0};  // position now - startPosition
    float deltaRotation = 0;        // twist angle now - startRotation, degrees
  };
  class ITwoFingersGestures {
   public:
    virtual ~ITwoFingersGestures() = default;
    virtual void rotoScale(const RotoScaleInfo& info) = 0;
  };
  static void describe(engine::TypeBuilder<TwoFingersGestures>&) {}

  GestureTargets<ITwoFingersGestures> targets;
  Gesture oldGesture;                             // the last gesture record reported
  std::optional<RotoScaleInfo> oldRotoScaleInfo;  // the last record passed on

  State OnTouchStart2Fingers(const Gesture& gesture) override;
  State OnPinch(const Gesture& gesture) override;
  State OnPinchEnd(const Gesture& gesture) override;
  State OnTouchUp(const Gesture& gesture) override;
  void OnCancel(const Gesture& gesture) override { OnTouchUp(gesture); }
  void awake() override { targets.collect(object()); }

 private:
  // `start`: true opens a gesture, false closes it, empty is a move.
  void report(const Gesture& gesture, std::optional<bool> start);
  bool open_ = false;  // a gesture was opened and not yet closed
};

}  // namespace game
