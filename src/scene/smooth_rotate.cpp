/*
 * Blends an object's rotation, and optionally its camera's field of view, from values captured in
 * onEnable to a target. lateUpdate interpolates from that fixed start each frame rather than from
 * the last result, and the subclasses supply the end rotation through targetRotation().
 */
#include "scene/smooth_rotate.h"

#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/world.h"

namespace game {

void SmoothCameraBlend::describe(engine::TypeBuilder<SmoothCameraBlend>& b) {
  b.field("duration", &SmoothCameraBlend::duration).field("fov", &SmoothCameraBlend::fov);
}

void SmoothCameraBlend::onEnable() {
  startTime_ = world().time();
  startRotation_ = transform().rotation();
  if (engine::Camera* camera = object().getComponent<engine::Camera>()) startFov_ = camera->fieldOfView;
}

void SmoothCameraBlend::lateUpdate() {
  // Elapsed time over duration: 0.5 s into a 2 s blend gives 0.25. A duration of 0 or less gives
  // 1, which avoids the division and goes straight to the target.
  const float t = duration > 0 ? static_cast<float>((world().time() - startTime_) / duration) : 1.0f;
  transform().setRotation(engine::maths::slerp(startRotation_, targetRotation(), t));
  if (engine::Camera* camera = object().getComponent<engine::Camera>(); camera && fov >= 0)
    camera->fieldOfView = engine::maths::lerp(startFov_, fov, t);
}

void SmoothRotate::describe(engine::TypeBuilder<SmoothRotate>& b) {
  b.field("target", &SmoothRotate::target)
      .field("rotateX", &SmoothRotate::rotateX)
      .field("rotateY", &SmoothRotate::rotateY)
      .field("rotateZ", &SmoothRotate::rotateZ);
}

engine::Quat SmoothRotate::targetRotation() const { return engine::maths::fromEuler({rotateX, rotateY, rotateZ}); }

void SmoothLookAt::describe(engine::TypeBuilder<SmoothLookAt>& b) { b.field("target", &SmoothLookAt::target); }

engine::Quat SmoothLookAt::targetRotation() const {
  const engine::Object* t = target.get();
  // Without a target the goal is the rotation the object has now, not a default heading.
  if (!t) return transform().rotation();
  const engine::Vec3 forward = t->transform().position() - transform().position();
  return engine::maths::lookRotation(forward);
}

}  // namespace game
