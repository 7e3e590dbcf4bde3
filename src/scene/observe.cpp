/*
 * Lets the player look around an object with one finger and zoom with two. DragAction creates the
 * two gestures once, registers them with the panel's arbiter and enables them; ExitDragAction
 * disables them and onDestroy takes them out of the arbiter. In each gesture listenEvent waits
 * until the touch qualifies, records a starting state and sets shouldBeActive, after which
 * listenEventActive handles the finger events. Both work out their result from that starting state
 * and not from the previous event, so rounding does not add up during a long gesture.
 */
#include "scene/observe.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "controls/icon_pannel.h"
#include "engine/component_log.h"
#include "engine/object.h"
#include "engine/render/camera.h"

namespace game {

namespace {

using Kind = AutomataBankMultitouch::eventType;
constexpr float kTwoPi = 6.28318530717958647692f;
// Lengths and angles below this count as zero, since dividing by them or taking their direction
// would give meaningless values.
constexpr float kNearZero = 1e-5f;

// Ends the gesture on its finger's end, gives it up on a cancel.
void finishOnEnd(MultitouchEvent& e, const AutomataBankMultitouch& bank) {
  if (bank.lastEvent == Kind::End) e.isEnded = true;
  else if (bank.lastEvent == Kind::Cancel) e.cancel(false);
}

engine::Quat cameraRotation(const Observe& o) {
  engine::Camera* cam = o.inputCamera.get();
  // Without a camera the world axes stand in, and the angle limits in turnTo are then measured
  // against those.
  return cam ? cam->transform().rotation() : engine::maths::identity();
}

float radians(float degrees) { return degrees * kTwoPi / 360.0f; }

}  // namespace

void Observe::describe(engine::TypeBuilder<Observe>& b) {
  b.field("inputCamera", &Observe::inputCamera)
      .field("center", &Observe::center)
      .field("radius", &Observe::radius)
      .field("rotate", &Observe::rotate)
      .field("powerPinch", &Observe::powerPinch)
      .field("minPhi", &Observe::minPhi)
      .field("maxPhi", &Observe::maxPhi)
      .field("minTheta", &Observe::minTheta)
      .field("maxTheta", &Observe::maxTheta)
      .field("minFOV", &Observe::minFOV)
      .field("maxFOV", &Observe::maxFOV)
      .field("powerZoom", &Observe::powerZoom)
      .method("DragAction", &Observe::DragAction)
      .method("ExitDragAction", &Observe::ExitDragAction);
}

// ---- Observe ----

void Observe::DragAction(const Icon::Action& action) {
  if (!initialized) {
    Icon* icon = action.icon.get();
    engine::Object* bar = icon ? icon->object().parent() : nullptr;
    IconPannel* panel = bar ? DraggableInputStateMachine::getPannel(&bar->transform()) : nullptr;
    // Leaves initialized false, so the next drag looks for the panel again.
    if (!panel || !panel->multiTouchBank) {
      engine::logError(*this, "the icon of \"DragAction\" sits below no IconPannel: the view cannot be observed");
      return;
    }
    // A missing reference is reported once, at set-up, and does not stop it; the gestures check
    // their references again when they use them.
    auto required = [&](bool set, const char* field) {
      if (!set) engine::logError(*this, std::string(field) + ": not set; the observing view goes without it");
    };
    required(inputCamera.get(), "inputCamera");
    required(center.get(), "center");
    required(rotate.get(), "rotate");
    if (minFOV > maxFOV) engine::logError(*this, "minFOV is above maxFOV: the pinch holds the view at maxFOV");
    // The gestures belong to this component, while the arbiter is handed plain pointers to them.
    // They must be unregistered before they are freed, which onDestroy does.
    zoom = std::make_unique<ZoomMultitouchEvent>(this);
    pinch = std::make_unique<PinchMultitouchEvent>(this);
    panel->multiTouchBank->register_(zoom.get());
    panel->multiTouchBank->register_(pinch.get());
    pannel_ = panel;
    initialized = true;
  }
  zoom->enable(true);
  pinch->enable(true);
}

void Observe::ExitDragAction(DraggableIcon*) {
  if (!initialized) return;
  zoom->disable();
  pinch->disable();
}

void Observe::onDestroy() {
  if (!initialized) return;
  // The panel may be gone before this component, and then there is no arbiter left to unregister
  // from.
  if (IconPannel* panel = pannel_.get(); panel && panel->multiTouchBank) {
    panel->multiTouchBank->unregister_(zoom.get());
    panel->multiTouchBank->unregister_(pinch.get());
  }
}

// ---- PinchMultitouchEvent ----

float Observe::PinchMultitouchEvent::modulus(float f, float m) {
  // fmod keeps the sign of f: -30 by 360 gives -30, which the next line lifts to 330.
  float r = std::fmod(f, m);
  return r < 0 ? r + m : r;
}

bool Observe::PinchMultitouchEvent::inRange(float v, float a, float b) {
  // With a = 330 and b = 30 the range runs through 0: 350 and 10 are inside, 180 is outside.
  return a <= b ? a <= v && v <= b : v < b || v > a;
}

float Observe::PinchMultitouchEvent::nearValue(float v, float a, float b, float m) {
  // Each distance is also tried across the 0 mark. For the range 20..60 on a circle of 360, v =
  // 350 is 30 away from 20 by way of 0, so 20 is chosen; a tie goes to a.
  const float toA = std::min(std::abs(v - a), std::abs(a + m - v));
  const float toB = std::min(std::abs(b - v), std::abs(v + m - b));
  return toA <= toB ? a : b;
}

std::optional<engine::Vec3> Observe::PinchMultitouchEvent::getSpherePoint(engine::Vec2 v) const {
  const engine::Camera* cam = observe->inputCamera.get();
  if (!cam) return std::nullopt;
  return spherePoint(cam->screenPointToRay(v));
}

std::optional<engine::Vec3> Observe::PinchMultitouchEvent::spherePoint(const engine::Ray& ray) const {
  const engine::Object* c = observe->center.get();
  if (!c) return std::nullopt;
  const engine::Vec3 o = ray.origin - c->transform().position();
  const engine::Vec3 d = glm::normalize(ray.direction);
  // |o + t d|^2 = radius^2, that is t^2 + b t + C = 0 with b = 2 d.o.
  const float b = 2 * glm::dot(d, o);
  const float C = glm::dot(o, o) - observe->radius * observe->radius;
  const float disc = b * b - 4 * C;
  if (disc < 0) return std::nullopt;
  const float root = std::sqrt(disc);
  // The larger root is the far side. From 5 units in front of the centre with radius 1, b = -10
  // and C = 24 give disc = 4 and roots 4 and 6, so t = 6. A ray that misses the sphere has a
  // negative disc and has already returned.
  const float t = std::max((-b - root) / 2, (root - b) / 2);
  return ray.origin + d * t;
}

void Observe::PinchMultitouchEvent::listenEvent(std::optional<int>) {
  const AutomataBankMultitouch& bank = *parent;
  // Called before the early return, so that the flag is kept up to date on events that cannot
  // start the drag too.
  qualify(correctTouchNumber, 1);
  if (bank.touchCount != 1 || !correctTouchNumber || bank.lastEventEnds() || bank.touches.empty()) return;
  const auto& [id, info] = *bank.touches.begin();
  touchNumber = id;
  const float dragged = glm::dot(info.totalDrag, info.totalDrag);
  // Squared lengths: the finger must have moved 6 units, or 16 while deltaTime is below 0.5. A
  // move of 10 (100 squared) starts the drag at 0.6 but not at 0.2.
  if (dragged < 36 || (info.deltaTime < 0.5f && dragged < 256)) return;
  const std::optional<engine::Vec3> p = getSpherePoint(info.pos);
  const engine::Object* moved = observe->rotate.get();
  if (!p || !moved) return;
  startingVector = *p;
  startingPosition = moved->transform().position();
  // inputCamera is set here, because getSpherePoint gives no point without a camera.
  const engine::Transform& eye = observe->inputCamera->transform();
  startingEye = eye.position();
  startingEyeRotation = eye.rotation();
  shouldBeActive = true;
}

void Observe::PinchMultitouchEvent::listenEventActive(std::optional<int> finger) {
  const AutomataBankMultitouch& bank = *parent;
  const AutomataBankMultitouch::InfoTouch* info = followOneFinger(*this, finger, touchNumber);
  if (!info) return;
  if (const engine::Camera* cam = observe->inputCamera.get()) {
    // The ray through the finger as the camera saw it when the drag began.
    const engine::Transform& eye = cam->transform();
    const engine::Ray now = cam->screenPointToRay(info->pos);
    // The turn from the camera's present rotation back to its starting one. For a camera that has
    // not moved it is the identity, and the ray stays as cast.
    const engine::Quat back = startingEyeRotation * glm::inverse(eye.rotation());
    const engine::Ray then(startingEye + back * (now.origin - eye.position()), back * now.direction);
    if (std::optional<engine::Vec3> p = spherePoint(then)) turnTo(*p);
  }
  finishOnEnd(*this, bank);
}

// Turns `rotate` about the world origin by the turn that carries the starting sphere point to p (scaled by
// powerPinch), then holds its direction, seen from the camera, within the azimuth and elevation limits.
void Observe::PinchMultitouchEvent::turnTo(engine::Vec3 p) {
  engine::Object* moved = observe->rotate.get();
  if (!moved || glm::length(startingVector) < kNearZero || glm::length(p) < kNearZero) return;
  const engine::Quat r = engine::maths::fromToRotation(startingVector, p);
  const float angle = glm::angle(r);
  // A tiny turn has no reliable axis, so it becomes no turn at all. Otherwise just the angle is
  // scaled: 30 degrees with powerPinch 2 turns by 60.
  const engine::Quat scaled =
      angle < kNearZero ? engine::maths::identity() : glm::angleAxis(angle * observe->powerPinch, glm::axis(r));
  const engine::Vec3 v = scaled * startingPosition;
  const float distance = glm::length(v);
  if (distance < kNearZero) {
    moved->transform().setPosition(v);
    return;
  }
  const engine::Quat axes = cameraRotation(*observe);
  // The direction from the object to the world origin, in camera axes: phi is its angle around the
  // camera's y axis, theta its height above the x-z plane.
  const engine::Vec3 l = glm::inverse(axes) * -v;
  float phi = modulus(std::atan2(l.x, l.z), kTwoPi);
  // The clamp keeps a quotient pushed just past 1 by rounding from turning asin into NaN. A height
  // of -10 degrees becomes 350, and limits of -30 and 60 become 330 and 60, a wrapped range that
  // contains it.
  float theta = modulus(std::asin(std::clamp(l.y / distance, -1.0f, 1.0f)), kTwoPi);
  const float minPhi = radians(modulus(observe->minPhi, 360)), maxPhi = radians(modulus(observe->maxPhi, 360));
  const float minTheta = radians(modulus(observe->minTheta, 360));
  const float maxTheta = radians(modulus(observe->maxTheta, 360));
  if (!inRange(phi, minPhi, maxPhi)) phi = nearValue(phi, minPhi, maxPhi, kTwoPi);
  if (!inRange(theta, minTheta, maxTheta)) theta = nearValue(theta, minTheta, maxTheta, kTwoPi);
  const engine::Vec3 direction(std::sin(phi) * std::cos(theta), std::sin(theta), std::cos(phi) * std::cos(theta));
  // Undoes the negation and the change of axes made above, with the distance unchanged, so
  // dragging never moves the object nearer or farther.
  moved->transform().setPosition(axes * (-distance * direction));
}

// ---- ZoomMultitouchEvent ----

void Observe::ZoomMultitouchEvent::listenEvent(std::optional<int>) {
  const AutomataBankMultitouch& bank = *parent;
  qualify(correctTouch, 2);
  if (bank.touchCount != 2 || !correctTouch || bank.lastEventEnds() || bank.touches.size() < 2) return;
  auto it = bank.touches.begin();
  infos[0] = it->second;
  infos[1] = std::next(it)->second;
  // The sum of both squared drags: 1 unit per finger gives 2 and is too little, 1.5 per finger
  // gives 4.5 and starts the zoom.
  if (glm::dot(infos[0].totalDrag, infos[0].totalDrag) + glm::dot(infos[1].totalDrag, infos[1].totalDrag) < 4) return;
  pi1 = infos[0].pos;
  pi2 = infos[1].pos;
  if (pi1 == pi2) return;
  vi = pi2 - pi1;
  di = glm::length(vi);
  if (di < kNearZero) return;
  engine::Camera* cam = observe->inputCamera.get();
  if (!cam) return;
  startingFOV = cam->fieldOfView;
  shouldBeActive = true;
}

void Observe::ZoomMultitouchEvent::listenEventActive(std::optional<int> finger) {
  const AutomataBankMultitouch& bank = *parent;
  isConfirmed = true;
  if (bank.fingersCounted() != 2) {
    cancel(false);
    return;
  }
  // Events of other fingers change nothing. For one of the pair both positions are refreshed, and
  // a finger no longer in the bank keeps its last one.
  if (!finger || (*finger != infos[0].touch.fingerId && *finger != infos[1].touch.fingerId)) return;
  for (AutomataBankMultitouch::InfoTouch& info : infos)
    if (auto it = bank.touches.find(info.touch.fingerId); it != bank.touches.end()) info = it->second;
  // Only the spread along the starting line between the fingers counts, so twisting them sideways
  // is not read as spreading.
  const float a = std::abs(glm::dot(infos[1].pos - infos[0].pos, vi / di));
  engine::Camera* cam = observe->inputCamera.get();
  if (cam && a > kNearZero)
    cam->fieldOfView = std::min(
        std::max(startingFOV * std::pow(observe->powerZoom, std::log2(di / a)), observe->minFOV), observe->maxFOV);
  // Comes after the update, so that the finger's last position still counts.
  finishOnEnd(*this, bank);
}

}  // namespace game
