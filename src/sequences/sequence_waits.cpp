/*
 * Holds a script by polling: a step yields once a frame until a condition or a flag comes true,
 * and its return lets the runner go on. Two steps work out their condition themselves, from
 * objects' active flags or from the camera's rotation and field of view. The others read a flag
 * set from outside, through a described method or a listener defined here. The camera step keeps
 * its measurements in the coroutine's locals, so a new run starts from zero.
 */
#include "sequences/sequence_waits.h"

#include <cmath>

#include "engine/component_log.h"
#include "engine/render/camera.h"
#include "objects/object_viewer.h"
#include "scene/camera_rotation.h"
#include "sequences/sequence_wait.h"

namespace game {

void SequenceWaitActiveUnactive::describe(engine::TypeBuilder<SequenceWaitActiveUnactive>& b) {
  b.field("actived", &SequenceWaitActiveUnactive::actived)
      .field("notActived", &SequenceWaitActiveUnactive::notActived)
      .field("waitFirstActivation", &SequenceWaitActiveUnactive::waitFirstActivation)
      .method("objectRectractShow", &SequenceWaitActiveUnactive::objectRectractShow);
}

// References that give no object are skipped. If nothing else is listed the answer stays false, so
// `waitFirstActivation` needs at least one real object to get past its first loop.
bool SequenceWaitActiveUnactive::away() const {
  for (const auto& r : actived)
    if (engine::Object* o = r.get(); o && !o->activeSelf()) return true;
  for (const auto& r : notActived)
    if (engine::Object* o = r.get(); o && o->activeSelf()) return true;
  return false;
}

engine::Routine SequenceWaitActiveUnactive::act(SwapScene* /*scene*/) {
  // Both loops sample the state once a frame. For one object of `actived`: while shown it holds
  // the first loop, hiding it moves on to the second, and showing it again ends the step.
  if (waitFirstActivation)
    while (!away()) co_yield nullptr;
  while (away()) co_yield nullptr;
}

void SequenceWaitCameraMovements::describe(engine::TypeBuilder<SequenceWaitCameraMovements>& b) {
  b.field("movements", &SequenceWaitCameraMovements::movements)
      .field("min", &SequenceWaitCameraMovements::min)
      .field("max", &SequenceWaitCameraMovements::max)
      .field("fovIn", &SequenceWaitCameraMovements::fovIn)
      .field("minMovements", &SequenceWaitCameraMovements::minMovements)
      .field("direction", &SequenceWaitCameraMovements::direction);
}

// Up and left are negative. With V = 50, H = 60 and the default shares, `Up` needs a pitch of -40
// or less and a yaw between -36 and 36.
bool SequenceWaitCameraMovements::directionReached(float pitch, float yaw, float fov, float H, float V) const {
  switch (direction) {
    case Direction::Up: return std::fabs(yaw) <= H * min && pitch <= -(max * V);
    case Direction::Down: return std::fabs(yaw) <= H * min && pitch >= max * V;
    case Direction::Left: return std::fabs(pitch) <= V * min && yaw <= -(max * H);
    case Direction::Right: return std::fabs(pitch) <= V * min && yaw >= max * H;
    case Direction::ZoomIn: return std::fabs(pitch) <= V * min && std::fabs(yaw) <= H * min && fov <= fovIn;
    case Direction::All: return false;
  }
  return false;
}

engine::Routine SequenceWaitCameraMovements::act(SwapScene* /*scene*/) {
  CameraRotation* rotation = movements.get();
  if (!rotation) {
    engine::logError(*this, "movements: not set; the step does not wait");
    co_return;
  }
  if (direction == Direction::ZoomIn) rotation->permitZoom = true;
  // The free look's zoom camera; before the free look has looked it up, the camera on its object.
  auto fieldOfView = [&] {
    engine::Camera* c = rotation->fovCamera ? rotation->fovCamera.get() : rotation->getComponent<engine::Camera>();
    return c ? c->fieldOfView : 0.0f;
  };
  engine::Quat lastRotation = rotation->transform().localRotation();
  float lastFov = fieldOfView();
  float accumulated = 0;
  // The start pose is taken before this yield and first tested after it, so the step lasts at
  // least one frame even when the camera already points the right way.
  co_yield nullptr;
  for (;;) {
    const engine::Quat now = rotation->transform().localRotation();
    const float fov = fieldOfView();
    bool satisfied;
    if (direction == Direction::All) {
      // Turning counts whatever its direction, the field of view with its sign: a turn of 10
      // degrees while the view widens from 50 to 52 adds 12.
      accumulated += std::fabs(engine::maths::angle(lastRotation, now)) + (fov - lastFov);
      satisfied = accumulated >= minMovements;
    } else {
      // The limits lie symmetrically around 0, so an angle of 350 has to count as -10 before the
      // test.
      const engine::Vec3 angles = engine::maths::toEuler(now);
      satisfied = directionReached(engine::maths::signedEuler(angles.x), engine::maths::signedEuler(angles.y), fov,
                                   rotation->maxHorizontal, rotation->maxVertical);
    }
    if (satisfied) break;
    lastRotation = now;
    lastFov = fov;
    co_yield nullptr;
  }
  rotation->setEnabled(false);
}

void SequenceWaitExpansion::describe(engine::TypeBuilder<SequenceWaitExpansion>& b) {
  b.field("terminated", &SequenceWaitExpansion::terminated)
      .method("objectRectractShow", &SequenceWaitExpansion::objectRectractShow);
}

engine::Routine SequenceWaitExpansion::act(SwapScene* /*scene*/) {
  while (!terminated) co_yield nullptr;
}

void SequenceCameraMovements::describe(engine::TypeBuilder<SequenceCameraMovements>& b) {
  b.field("started", &SequenceCameraMovements::started)
      .method("startMovements", &SequenceCameraMovements::startMovements);
}

engine::Routine SequenceCameraMovements::act(SwapScene* /*scene*/) {
  while (!started) co_yield nullptr;
  co_yield nullptr;
}

void SignalClickToSequence::describe(engine::TypeBuilder<SignalClickToSequence>& b) {
  b.field("action", &SignalClickToSequence::action).method("clickAction", &SignalClickToSequence::clickAction);
}

void SignalClickToSequence::clickAction() {
  if (SequenceCameraMovements* a = action.get()) a->started = true;
}

void WaitForExpansion::describe(engine::TypeBuilder<WaitForExpansion>& b) {
  b.field("waitForExpand", &WaitForExpansion::waitForExpand)
      .field("waitForContract", &WaitForExpansion::waitForContract)
      .field("wait", &WaitForExpansion::wait)
      .method("objectExpansion", &WaitForExpansion::objectExpansion);
}

void WaitForExpansion::objectExpansion(bool expand) {
  if (!enabled()) return;
  // With the defaults an opening ends the wait and a closing is ignored; with both flags set,
  // either one ends it.
  if (!(expand ? waitForExpand : waitForContract)) return;
  if (SequenceWait* w = wait.get()) w->terminated = true;
}

}  // namespace game
