/*
 * Carries the chosen pram from one scene to the next, then drives it by the phone's tilt.
 * SelectPram::Play leaves the id in a static of GeneratePram before loading the place's scene,
 * where GeneratePram::awake makes the matching template and enables its MovePram. Each frame
 * MovePram turns the accelerometer into steering and throttle, drives the wheels, enforces a least
 * speed and looks for a stuck pram; the speeds stored on the way serve the sound and the hit test.
 * OutdoorSimulator stands apart as a fixed-step clock for derived classes.
 */
#include "minigames/move_pram.h"

#include <algorithm>
#include <cmath>

#include "baby/baby.h"
#include "engine/audio/audio_source.h"
#include "engine/component_log.h"
#include "engine/device/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/world.h"
#include "minigames/street_pieces.h"
#include "minigames/walk_pickups.h"
#include "objects/object_viewer.h"
#include "state/object_viewer_info.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

// ---- SelectPram ----

void SelectPram::describe(engine::TypeBuilder<SelectPram>& b) {
  b.field("outdoorSelector", &SelectPram::outdoorSelector)
      .field("pramSelector", &SelectPram::pramSelector)
      .method("Play", &SelectPram::Play);
}

void SelectPram::Play() {
  ObjectViewer* prams = pramSelector.get();
  ObjectViewer* places = outdoorSelector.get();
  engine::Object* pramItem = prams ? prams->currentItem() : nullptr;
  engine::Object* placeItem = places ? places->currentItem() : nullptr;
  ObjectViewerInfo* pramInfo = pramItem ? pramItem->getComponent<ObjectViewerInfo>() : nullptr;
  ObjectViewerInfo* placeInfo = placeItem ? placeItem->getComponent<ObjectViewerInfo>() : nullptr;
  // Both choices are checked before anything changes, so a failed start leaves the earlier pram id
  // and the copies in use untouched. When both are missing, the message names pramSelector.
  if (!pramInfo || !placeInfo) {
    engine::logError(*this, std::string(pramInfo ? "outdoorSelector" : "pramSelector") +
                                ": no current item with an ObjectViewerInfo; the walk does not start");
    return;
  }
  // Set before the scene loads, because GeneratePram::awake reads it there; being static, it
  // outlives this screen.
  GeneratePram::pram = pramInfo->index;
  pramInfo->insert(true, false);
  loadScene(placeInfo->index);
}

// ---- MovePram ----

void MovePram::describe(engine::TypeBuilder<MovePram>& b) {
  // GeneratePram::awake reads "pramId" straight from the template's JSON, so this key has to stay
  // the same in both places.
  b.field("pramId", &MovePram::pramId)
      .field("pramIdNumber", &MovePram::pramIdNumber)
      .field("wheels", &MovePram::wheels)
      .field("torque", &MovePram::torque)
      .field("torqueBack", &MovePram::torqueBack)
      .field("maxSteeringAngle", &MovePram::maxSteeringAngle)
      .field("steerSensitivity", &MovePram::steerSensitivity)
      .field("backMultiplier", &MovePram::backMultiplier)
      .field("tiltThreshold", &MovePram::tiltThreshold)
      .field("maxBrakeTorque", &MovePram::maxBrakeTorque)
      .field("minimumSpeed", &MovePram::minimumSpeed)
      .field("minimumSpeedBack", &MovePram::minimumSpeedBack)
      .field("extraBrake", &MovePram::extraBrake)
      .field("pramSound", &MovePram::pramSound)
      .field("pitchMultiplier", &MovePram::pitchMultiplier)
      .field("minimumHitSpeed", &MovePram::minimumHitSpeed)
      .field("hitImmunityWindow", &MovePram::hitImmunityWindow)
      .field("stucked", &MovePram::stucked)
      .field("notStucked", &MovePram::notStucked)
      .field("stuckSpeed", &MovePram::stuckSpeed)
      .field("stuckTime", &MovePram::stuckTime)
      .field("babyTarget", &MovePram::babyTarget)
      .field("baby", &MovePram::baby)
      .field("rigidBody", &MovePram::rigidBody)
      .method("Collide", &MovePram::Collide);
}

void MovePram::start() {
  if (!rigidBody) rigidBody = object().getComponent<engine::Rigidbody>();
  if (!rigidBody) engine::logError(*this, "rigidBody: the pram has no Rigidbody; it cannot move");
  // Without this the first frame would measure its movement from the origin and feed a huge false
  // velocity into the stuck filter.
  oldPosition = transform().position();
  makeBaby();
}

// A pram with no baby template simply rolls empty. The baby hangs under babyTarget, or under the
// pram itself when there is no seat, and its trigger, integer and clothes flag are set before it
// is enabled.
void MovePram::makeBaby() {
  if (!baby) return;
  engine::Object* made = world().instantiate(*baby, babyTarget.get() ? babyTarget.get() : &object());
  if (!made) return;
  Baby* b = made->getComponent<Baby>();
  if (!b) {
    engine::logError(*this, "baby: the template \"" + baby->name() + "\" has no Baby on its root");
    return;
  }
  b->SetupTrigger("PassegginiState");
  b->SetupInt("Passeggino", pramIdNumber);
  b->setupClothes = true;
  b->setEnabled(true);
  babyInstance = b;
}

Vec2 MovePram::Acceleration() {
  if (!tiltThresholdComputed) {
    tiltThresholdComputed = true;
    // A threshold of 1 or more would divide by zero or flip the throttle: treat it as just below 1.
    const float span = std::max(1e-3f, 1 - tiltThreshold);
    // Builds a line that is 0 at the threshold and backMultiplier at a.y = -1. With the defaults
    // 1.2 and 0.5 the span is 0.5, the slope -2.4 and the offset -1.2. The factors are computed
    // once, so later changes to either setting have no effect unless tiltThresholdComputed is
    // cleared.
    tiltThresholdAFactor = -backMultiplier / span;
    tiltThresholdBFactor = tiltThreshold * tiltThresholdAFactor;
  }
  const Vec3 a = world().service<engine::Input>().acceleration();
  const float steering = maxSteeringAngle * engine::maths::clamp(a.x * steerSensitivity, -1, 1);
  // A screen facing away (a.z of 0 or more) counts as fully upright. With the default factors a.y
  // = -0.75 gives 1.8 - 1.2 = 0.6, which brakes.
  const float y = (a.z >= 0 ? -1.0f : a.y) * tiltThresholdAFactor + tiltThresholdBFactor;
  return {steering, y};
}

void MovePram::update() {
  const Vec2 tilt = Acceleration();
  // Upright yields backMultiplier, so that has to exceed 1 for an upright phone to reverse. With
  // the defaults, reverse begins once a.y drops below about -0.917.
  const bool reverse = tilt.y > 1;
  driveWheels(tilt, reverse);
  keepLeastSpeed(reverse);
  detectStuck(reverse);
  // Only the turn about the up axis stays: the pram never tips over.
  const Vec3 e = transform().eulerAngles();
  if (e.x != 0 || e.z != 0) transform().setEulerAngles({0, e.y, 0});
  if (engine::AudioSource* sound = pramSound.get()) sound->pitch = std::abs(forwardSpeed_) * pitchMultiplier;
  // Stored last, since detectStuck needs the position from the frame before.
  oldPosition = transform().position();
}

void MovePram::driveWheels(Vec2 tilt, bool reverse) {
  for (Wheel& w : wheels) {
    engine::WheelCollider* c = w.collider.get();
    if (!c) continue;
    if (w.steering) c->steerAngle = tilt.x;
    // The throttle and the brake zones add up before the floor at 0: with maxBrakeTorque 100 and
    // extraBrake 50, a throttle of -0.2 still brakes at 30, while -0.6 gives none. Reversing
    // releases the brakes, zones included.
    if (w.braking) c->brakeTorque = reverse ? 0 : std::max(0.0f, tilt.y * maxBrakeTorque + extraBrake);
    if (w.motor) c->motorTorque = reverse ? -torqueBack : torque;
    Vec3 p;
    engine::Quat q;
    c->getWorldPose(p, q);
    // The collider's children are the visible wheel, moved to the pose the physics reports.
    for (engine::Object* model : c->object().children()) {
      model->transform().setPosition(p);
      model->transform().setRotation(q);
    }
  }
}

void MovePram::keepLeastSpeed(bool reverse) {
  engine::Rigidbody* body = rigidBody.get();
  if (!body) return;
  const Vec3 v = body->velocity;
  // Both speeds are taken before the correction below, so after a bump they show what the body
  // really kept, not the least speed put back.
  speed_ = glm::length(v);
  const Vec3 forward = transform().forward();
  const float f = glm::dot(v, forward);
  forwardSpeed_ = f;
  // The sideways part is kept as it is; only the part along the pram is raised. With minimumSpeed
  // 1, a forward speed of 0.4 becomes 1 and any drift stays.
  const Vec3 side = v - forward * f;
  if (reverse) {
    if (-f < minimumSpeedBack) body->velocity = -minimumSpeedBack * forward + side;
  } else if (f < minimumSpeed) {
    body->velocity = minimumSpeed * forward + side;
  }
}

void MovePram::detectStuck(bool reverse) {
  const float dt = static_cast<float>(world().deltaTime());
  // A frame with no time passing (the walk's end stops time) says nothing about moving, and dividing by it
  // would leave the filter at NaN for the rest of the walk.
  if (dt <= 0) return;
  const Vec3 v = (transform().position() - oldPosition) / dt;
  // Smooths out jitter, at a cost in delay that depends on the frame rate: with the factor 0.1, a
  // pram halted from speed 1 needs 44 frames to fall below 0.01, and only then does the stuck time
  // start.
  filteredVelocity = stuckedFilterFactor * v + (1 - stuckedFilterFactor) * filteredVelocity;
  if (glm::length(filteredVelocity) < stuckSpeed) {
    currentStuckTime += dt;
  } else {
    currentStuckTime = 0;
  }
  // Reversing ends the stuck state at once, but the time goes on counting while the pram stays
  // still; tilting forward again without having moved raises stucked anew. currentlyStucked makes
  // each event fire once per change.
  if (!reverse && currentStuckTime >= stuckTime) {
    if (!currentlyStucked) {
      currentlyStucked = true;
      stucked.raise();
    }
  } else if (currentlyStucked) {
    currentlyStucked = false;
    notStucked.raise();
  }
}

bool MovePram::HasHitSpeed() const {
  const double now = world().time();
  // Further contacts at the very time of a hit count as well, so this test must precede the
  // window. With a window of 0.5 and a hit at 10.0, a collision at 10.3 is refused and one at 10.6
  // depends on speed.
  if (lastHit == now) return true;
  if (lastHit >= 0 && now - lastHit <= hitImmunityWindow) return false;
  return speed_ >= minimumHitSpeed;
}

// Makes no test of speed or window itself; the two callbacks do that first. A hit with no coins
// left still starts a new immunity window.
void MovePram::Collide() {
  Collect::coins = std::max(0, Collect::coins - 1);
  lastHit = world().time();
  engine::Log::info("walk: the pram bumped into something, " + std::to_string(Collect::coins) + " coins left");
}

void MovePram::onTriggerEnter(engine::Collider& other) {
  if (!other.object().getComponent<LoseCoinsOnTrigger>()) return;
  const double now = world().time();
  // Unlike a collision, a trigger needs no least speed, and one at the same time as an earlier hit
  // is refused.
  if (lastHit > 0 && now - lastHit <= hitImmunityWindow) return;
  Collide();
}

void MovePram::onCollisionEnter(const engine::Collision&) {
  if (HasHitSpeed()) Collide();
}

// ---- GeneratePram ----

std::string GeneratePram::pram;

void GeneratePram::describe(engine::TypeBuilder<GeneratePram>& b) {
  b.field("prams", &GeneratePram::prams)
      .field("stucked", &GeneratePram::stucked)
      .field("notStucked", &GeneratePram::notStucked);
}

void GeneratePram::awake() {
  if (pram.empty()) {
    engine::logWarning(*this, "no pram has been chosen; the walk has no pram");
    return;
  }
  for (const auto& t : prams) {
    if (!t) continue;
    // The template's id: its MovePram's, else its root's name.
    const engine::Json& root = t->object;
    // The id is read from the JSON so that templates which don't match are never instantiated. An
    // empty pramId falls back to the root's name, as in MovePram::PramId.
    std::string id;
    if (!root.is_object()) continue;
    if (auto cs = root.find("components"); cs != root.end() && cs->is_array())
      for (const auto& c : *cs)
        if (c.is_object() && c.value("type", "") == "MovePram" && c.contains("pramId") && c["pramId"].is_string())
          id = c["pramId"].get<std::string>();
    if (id.empty() && root.contains("name") && root["name"].is_string()) id = root["name"].get<std::string>();
    if (id != pram) continue;
    engine::Object* o = world().instantiate(*t, &object());
    MovePram* p = o ? o->getComponent<MovePram>() : nullptr;
    if (!p) {
      engine::logError(*this, "prams: the template \"" + t->name() + "\" has no MovePram on its root");
      return;
    }
    // Appended, so calls the template already has stay and come first; done before enabling, so
    // the pram starts with its events in place.
    p->stucked.calls.insert(p->stucked.calls.end(), stucked.calls.begin(), stucked.calls.end());
    p->notStucked.calls.insert(p->notStucked.calls.end(), notStucked.calls.begin(), notStucked.calls.end());
    p->setEnabled(true);
    made = p;
    return;
  }
  engine::logWarning(*this, "prams: no pram template has the id \"" + pram + "\"; the walk has no pram");
}

// ---- OutdoorSimulator ----

void OutdoorSimulator::describe(engine::TypeBuilder<OutdoorSimulator>& b) {
  b.field("updateTime", &OutdoorSimulator::updateTime).field("restartOnEnable", &OutdoorSimulator::restartOnEnable);
}

void OutdoorSimulator::onEnable() {
  // Drops the time spent disabled; with restartOnEnable off, that time is caught up in a burst of
  // steps.
  if (restartOnEnable) currentTime = world().time();
}

void OutdoorSimulator::update() {
  if (updateTime <= 0) return;  // would never catch up
  while (world().time() - currentTime > updateTime) {
    // Advancing by updateTime instead of jumping to the present keeps the remainder: with 0.02 and
    // 0.05 passed, two steps run and 0.01 carries over.
    currentTime += updateTime;
    step();
  }
}

}  // namespace game

namespace engine {

bool FieldCodec<game::Wheel>::read(const Json& j, game::Wheel& v, LoadContext& ctx) {
  if (!j.is_object()) return ctx.error("expected {\"collider\", \"motor\", \"braking\", \"steering\"}"), false;
  bool ok = true;
  if (j.contains("collider")) {
    PathScope s(ctx, ".collider");
    // The read stands before "&& ok" so that a failure in one key doesn't skip the remaining ones.
    // Absent keys leave the wheel's values alone.
    ok = FieldCodec<Ref<WheelCollider>>::read(j["collider"], v.collider, ctx) && ok;
  }
  for (auto [key, flag] : {std::pair{"motor", &v.motor}, {"braking", &v.braking}, {"steering", &v.steering}})
    if (j.contains(key)) {
      PathScope s(ctx, std::string(".") + key);
      ok = FieldCodec<bool>::read(j[key], *flag, ctx) && ok;
    }
  return ok;
}

void FieldCodec<game::Wheel>::copy(const game::Wheel& src, game::Wheel& dst, CloneContext& ctx) {
  dst = src;
  // The plain assignment leaves the source's collider in place; remapping it lets a cloned pram
  // drive its own wheels.
  dst.collider = Ref<WheelCollider>(ctx.remap(src.collider.get()));
}

}  // namespace engine
