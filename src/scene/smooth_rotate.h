#pragma once
// Camera blends run at the end of each frame: from the pose the object has when the component is enabled to
// a target pose over `duration` seconds, with the field of view of a camera on the object blended to `fov`
// when that is 0 or more. The end pose is held afterwards; enabling again restarts from the current view.
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

// The shared blend: start pose noted on enabling, spherical and linear interpolation by elapsed / duration.
class SmoothCameraBlend : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SmoothCameraBlend>& b);
  float duration = 1;
  float fov = -1;  // 0 or more: the field of view to blend to

  void onEnable() override;
  void lateUpdate() override;

 protected:
  // The world rotation to blend to, asked every frame.
  virtual engine::Quat targetRotation() const = 0;

 private:
  double startTime_ = 0;
  engine::Quat startRotation_ = engine::maths::identity();
  float startFov_ = 0;
};

// Turns its object to the Euler angles (rotateX, rotateY, rotateZ).
class SmoothRotate : public SmoothCameraBlend {
 public:
  using Base = SmoothCameraBlend;
  static void describe(engine::TypeBuilder<SmoothRotate>& b);
  engine::Ref<engine::Object> target;
  float rotateX = 0, rotateY = 0, rotateZ = 0;  // degrees

 protected:
  engine::Quat targetRotation() const override;
};

// Turns its object to look at `target` (world up).
class SmoothLookAt : public SmoothCameraBlend {
 public:
  using Base = SmoothCameraBlend;
  static void describe(engine::TypeBuilder<SmoothLookAt>& b);
  engine::Ref<engine::Object> target;

 protected:
  engine::Quat targetRotation() const override;
};

}  // namespace game
