#pragma once
// Single taps, tested at the tap's current position against an optional area.
#include "engine/ref.h"
#include "input/input_specialization.h"

namespace game {

class DropArea;

class TouchGesture : public InputSpecialization {
 public:
  using Base = InputSpecialization;
  class ITouchGesture {
   public:
    virtual ~ITouchGesture() = default;
    virtual void act() = 0;
  };
  static void describe(engine::TypeBuilder<TouchGesture>& b);

  engine::Ref<DropArea> area;  // configured: where the tap must land (null: anywhere)
  bool autoScanArea = false;   // without an area, use the object's own DropArea (looked for at every tap)
  GestureTargets<ITouchGesture> targets;

  float basePriority() const override { return 0.2f; }
  State OnSimpleTap(const Gesture& gesture) override;
  void awake() override { targets.collect(object()); }
};

}  // namespace game
