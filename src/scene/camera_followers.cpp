/*
 * Holds small components that aim, move or switch cameras and other objects. Most of them work
 * alone on their own object: a reference or tag names a target, and the per-frame method reads
 * that target's transform and writes its own. A missing target generally means that the frame is
 * skipped and the pose stays as it was. At the end is the reader for the per-layer camera entries
 * that LookAtCamera takes from its data.
 */
#include "scene/camera_followers.h"

#include "engine/animation/animation.h"
#include "engine/device/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/world.h"
#include "scene/switches.h"

namespace game {

// ---- CopyCamera ----

void CopyCamera::describe(engine::TypeBuilder<CopyCamera>& b) { b.field("cameraToCopy", &CopyCamera::cameraToCopy); }

void CopyCamera::copy() {
  const engine::Camera* from = cameraToCopy.get();
  engine::Camera* to = object().getComponent<engine::Camera>();
  if (!from || !to) return;
  to->fieldOfView = from->fieldOfView;
  to->nearClipPlane = from->nearClipPlane;
  to->farClipPlane = from->farClipPlane;
  to->orthographicSize = from->orthographicSize;
  to->orthographic = from->orthographic;
  to->rect = from->rect;
}

// ---- CameraSpringInCollider ----

void CameraSpringInCollider::describe(engine::TypeBuilder<CameraSpringInCollider>& b) {
  b.field("cameraTag", &CameraSpringInCollider::cameraTag).field("refCamera", &CameraSpringInCollider::refCamera);
}

// Picks the camera in order: the tagged one below this object, or refCamera when the tag is empty,
// then the main camera. A tag that matches nothing goes straight to the main camera, without a
// look at refCamera.
void CameraSpringInCollider::onEnable() {
  engine::Camera* found = nullptr;
  if (!cameraTag.empty()) {
    for (engine::Camera* c : object().getComponentsInChildren<engine::Camera>(true))
      if (c->object().tag() == cameraTag) {
        found = c;
        break;
      }
  } else {
    found = refCamera.get();
  }
  if (!found) found = engine::Camera::main(world());
  // Stored even when null, so that update and onDisable do nothing instead of driving a camera
  // from an earlier enabling.
  camera_ = engine::Ref<engine::Camera>(found);
  collider_ = engine::Ref<engine::Collider>(object().getComponent<engine::Collider>());
  if (!found) {
    engine::Log::error("CameraSpringInCollider on " + object().path() + ": no camera to keep");
    return;
  }
  found->setEnabled(true);
  found->object().setActive(true);
  // The rest position is read anew at each enabling. That works because onDisable puts the camera
  // back there; otherwise a position pushed by the collider would become the new rest.
  rest_ = found->transform().localPosition();
}

void CameraSpringInCollider::update() {
  engine::Camera* camera = camera_.get();
  if (!camera) return;
  // Starting from rest each frame lets the camera return once the collider allows it. Clamping
  // last frame's position instead would leave it wherever it had been pushed.
  camera->transform().setLocalPosition(rest_);
  if (engine::Collider* c = collider_.get())
    camera->transform().setPosition(c->closestPoint(camera->transform().position()));
}

void CameraSpringInCollider::onDisable() {
  if (engine::Camera* camera = camera_.get()) {
    camera->transform().setLocalPosition(rest_);
    camera->object().setActive(false);
  }
}

// ---- CameraToga ----

void CameraToga::describe(engine::TypeBuilder<CameraToga>& b) { b.field("animations", &CameraToga::animations); }

void CameraToga::start() {
  // Without clips there is nothing to advance to: the component stays idle.
  if (animations.empty()) {
    engine::Log::error("CameraToga on " + object().path() + ": no clips in `animations`; touches play nothing");
    return;
  }
  startRoutine(cycle());
}

// Waits for a finger, then for the count to fall to zero, so lifting one of two fingers does not
// yet count as a touch. The routine never ends by itself.
engine::Routine CameraToga::cycle() {
  auto& input = world().service<engine::Input>();
  for (;;) {
    while (input.touchCount() == 0) co_yield nullptr;
    while (input.touchCount() > 0) co_yield nullptr;
    // With three clips the index runs 1, 2, 0, 1; with a single clip it stays 0. The remainder
    // needs a non-empty list, which start checks before it starts this routine.
    index_ = (index_ + 1) % static_cast<int>(animations.size());
    if (auto* a = object().getComponent<engine::Animation>()) a->play(animations[static_cast<std::size_t>(index_)]);
    else engine::Log::error("CameraToga on " + object().path() + ": no clip animation on the object");
  }
}

// ---- LookAtCamera ----

void LookAtCamera::describe(engine::TypeBuilder<LookAtCamera>& b) {
  b.field("cameraTag", &LookAtCamera::cameraTag)
      .field("cameraTags", &LookAtCamera::cameraTags)
      .field("up", &LookAtCamera::up)
      .field("lookAt", &LookAtCamera::lookAt);
}

// Settles the tag once, so a later change of layer or of cameraTag has no effect. The first entry
// for the object's layer wins, and an entry with an empty tag selects the main camera.
void LookAtCamera::start() {
  tag_ = cameraTag;
  for (const CameraPerLayers& c : cameraTags)
    if (c.layer == object().layer()) {
      tag_ = c.cameraTag;
      break;
    }
}

engine::Object* LookAtCamera::camera() const {
  // The lookup is repeated on each call, so a camera that appears later is picked up. A tag that
  // finds nothing does not fall back to the main camera.
  if (!tag_.empty()) return world().findWithTag(tag_);
  engine::Camera* main = engine::Camera::main(world());
  return main ? &main->object() : nullptr;
}

// Flattens the direction to the camera onto the plane across the up axis, then turns the lookAt
// axis onto it. Without a parent and with default axes, an object at the origin and a camera at
// (3, 4, 0) give v = (3, 0, 0), so local Z turns 90 degrees about Y to point along X.
void LookAtCamera::lateUpdate() {
  engine::Object* cam = camera();
  if (!cam) return;
  engine::Transform* parent = transform().parent();
  const engine::Vec3 n = engine::maths::normalizeSafe(parent ? parent->transformDirection(up) : up);
  engine::Vec3 v = engine::maths::projectOnPlane(cam->transform().position() - transform().position(), n);
  // The result is set as a local rotation, so the direction must be in the parent's space too.
  if (parent) v = parent->inverseTransformDirection(v);
  if (engine::maths::sqrMagnitude(v) < 1e-12f) return;  // the camera right above or below: no way to face
  transform().setLocalRotation(engine::maths::fromToRotation(lookAt, v));
}

// ---- LookAt, RotatedLookAt, Billboard ----

void LookAt::describe(engine::TypeBuilder<LookAt>& b) {
  b.field("lookAt", &LookAt::lookAt)
      .field("up", &LookAt::up)
      .field("onlyAtStart", &LookAt::onlyAtStart)
      .field("reverse", &LookAt::reverse);
}

void LookAt::lateUpdate() {
  engine::Object* target = lookAt.get();
  if (!target) return;
  transform().lookAt(target->transform().position(), up);
  if (reverse) {
    const engine::Quat q = transform().rotation();
    transform().setRotation(engine::maths::normalizeRaw(q.x, q.y, q.z, -1));
  }
  // Reached only after a turn was made: with no target the method returns earlier and stays
  // enabled, waiting for one. Enabling the component again gives one more turn.
  if (onlyAtStart) setEnabled(false);
}

void RotatedLookAt::describe(engine::TypeBuilder<RotatedLookAt>& b) {
  b.field("lookAt", &RotatedLookAt::lookAt)
      .field("lookAtUp", &RotatedLookAt::lookAtUp)
      .field("rotation", &RotatedLookAt::rotation)
      .field("correctionRotation", &RotatedLookAt::correctionRotation)
      .field("onlyAtStart", &RotatedLookAt::onlyAtStart);
}

void RotatedLookAt::lateUpdate() {
  engine::Object* target = lookAt.get();
  engine::Object* upTarget = lookAtUp.get();
  if (!target || !upTarget) return;
  const engine::Vec3 own = transform().position();
  // lookAtUp is a point, not a direction: the up vector runs from this object to it, so it changes
  // as either of them moves.
  const engine::Quat look =
      engine::maths::lookRotation(target->transform().position() - own, upTarget->transform().position() - own);
  // Products of rotations apply from right to left: correctionRotation turns the object in its own
  // axes first, then the look is applied, then rotation turns the result about the world axes.
  transform().setRotation(engine::maths::fromEuler(rotation) * look * engine::maths::fromEuler(correctionRotation));
  if (onlyAtStart) setEnabled(false);
}

void Billboard::describe(engine::TypeBuilder<Billboard>& b) { b.field("lookAt", &Billboard::lookAt); }

// The main camera is stored in lookAt when found, so a later change of main camera is not followed
// while that reference holds. Until one is found, the search repeats each frame.
void Billboard::lateUpdate() {
  if (!lookAt)
    if (engine::Camera* main = engine::Camera::main(world())) lookAt = engine::Ref<engine::Object>(&main->object());
  if (engine::Object* target = lookAt.get()) transform().lookAt(target->transform().position());
}

// ---- RotateObject, FollowPosition, FollowEnabling ----

void RotateObject::describe(engine::TypeBuilder<RotateObject>& b) {
  b.field("eulerAngles", &RotateObject::eulerAngles);
}

void RotateObject::onEnable() { transform().setLocalRotation(engine::maths::identity()); }

// Scaling by the frame time keeps the speed independent of frame rate: at 10 degrees a second, a
// frame of 0.02 seconds turns 0.2 degrees.
void RotateObject::update() { transform().rotate(eulerAngles * static_cast<float>(world().deltaTime())); }

void FollowPosition::describe(engine::TypeBuilder<FollowPosition>& b) {
  b.field("baseObject", &FollowPosition::baseObject).field("delta", &FollowPosition::delta);
}

// The offset is added in world axes, so it does not swing round when the base object rotates.
void FollowPosition::lateUpdate() {
  if (engine::Object* base = baseObject.get()) transform().setPosition(base->transform().position() + delta);
}

void FollowEnabling::describe(engine::TypeBuilder<FollowEnabling>& b) {
  b.field("behaviours", &FollowEnabling::behaviours);
}

void FollowEnabling::onEnable() { switchBehaviours(behaviours, true); }

void FollowEnabling::onDisable() { switchBehaviours(behaviours, false); }

}  // namespace game

namespace engine {
// Both keys are optional, and one that is absent leaves its member as it was. The read call stands
// left of && so that a bad layer does not stop cameraTag from being read and checked too.
bool FieldCodec<game::LookAtCamera::CameraPerLayers>::read(const Json& j, game::LookAtCamera::CameraPerLayers& v,
                                                           LoadContext& ctx) {
  if (!j.is_object()) return ctx.error("expected {\"layer\", \"cameraTag\"}"), false;
  bool ok = true;
  if (j.contains("layer")) {
    PathScope s(ctx, ".layer");
    ok = FieldCodec<int>::read(j["layer"], v.layer, ctx) && ok;
  }
  if (j.contains("cameraTag")) {
    PathScope s(ctx, ".cameraTag");
    ok = FieldCodec<std::string>::read(j["cameraTag"], v.cameraTag, ctx) && ok;
  }
  return ok;
}
}  // namespace engine
