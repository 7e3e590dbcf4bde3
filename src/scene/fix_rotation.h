#pragma once
// Keeps its object's world rotation as it was at creation and follows a tracked position, at the end of
// each frame (after what it follows has moved).
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class FixRotation : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FixRotation>& b) { b.field("tracked", &FixRotation::tracked); }
  engine::Ref<engine::Object> tracked;

  // The local rotation and local position at creation: the kept rotation and the shift from `tracked`.
  void awake() override {
    rotation_ = transform().localRotation();
    shift_ = transform().localPosition();
  }
  void lateUpdate() override {
    transform().setRotation(rotation_);
    if (engine::Object* t = tracked.get()) transform().setPosition(t->transform().position() + shift_);
  }

 private:
  engine::Quat rotation_ = engine::maths::identity();
  engine::Vec3 shift_{0};
};

}  // namespace game
