#pragma once
// The tilt of the phone, passed every frame while enabled to the components on its object that take it.
// Not routed by the input stack: exclusive mode does not stop it, only its own enabled state does.
#include "engine/maths.h"
#include "input/input_specialization.h"

namespace game {

class AccelerationInput : public InputSpecialization {
 public:
  using Base = InputSpecialization;
  class IAccelerationInput {
   public:
    virtual ~IAccelerationInput() = default;
    virtual void acceleration(engine::Vec3 direction) = 0;
  };
  static void describe(engine::TypeBuilder<AccelerationInput>&) {}

  GestureTargets<IAccelerationInput> targets;

  void awake() override { targets.collect(object()); }
  void update() override;
};

// Switches the gesture library's compatibility with the canvas interface (touches that begin over an element
// that catches pointers raise no gestures while it is on).
class UICompatibility : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<UICompatibility>& b);
  void SetCompatibility(bool value);
};

// Marks a place of the canvas interface onto which buttons may be dragged.
class DraggableArea : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DraggableArea>&) {}
};

}  // namespace game
