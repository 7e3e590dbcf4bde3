/*
 * Turns the phone's acceleration into a camera tilt and a measure of rocking. Each update smooths
 * the negated acceleration for the tilt and, separately, its rate of change for the rocking; tilt
 * then poses the pivot and rock moves the calming gauge. Enabling resets the gauge and captures
 * the pivot's rest rotation and axes, on which every later tilt is built.
 */
#include "care/input_hug_baby.h"

#include <algorithm>
#include <cmath>

#include "care/hug_baby.h"
#include "care/objective_hug.h"
#include "engine/device/input.h"
#include "engine/world.h"

namespace game {

void InputHugBaby::describe(engine::TypeBuilder<InputHugBaby>& b) {
  b.field("rotateCamera", &InputHugBaby::rotateCamera)
      .field("baseVector", &InputHugBaby::baseVector)
      .field("secondaryVector", &InputHugBaby::secondaryVector)
      .field("maximumRotation", &InputHugBaby::maximumRotation)
      .field("secondaryMaximumRotation", &InputHugBaby::secondaryMaximumRotation)
      .field("power", &InputHugBaby::power)
      .field("smoothPower", &InputHugBaby::smoothPower)
      .field("secondaryPower", &InputHugBaby::secondaryPower)
      .field("smoothPowerForStop", &InputHugBaby::smoothPowerForStop)
      .field("stopTolerance", &InputHugBaby::stopTolerance)
      .field("cryReductionPerSecond", &InputHugBaby::cryReductionPerSecond)
      .field("cryStepPerSecond", &InputHugBaby::cryStepPerSecond)
      .field("minimumReductionToStop", &InputHugBaby::minimumReductionToStop)
      .field("doubleEnable", &InputHugBaby::doubleEnable)
      .field("canStop", &InputHugBaby::canStop)
      .field("canStopCrying", &InputHugBaby::canStopCrying)
      .field("objectives", &InputHugBaby::objectives)
      .field("energyTime", &InputHugBaby::energyTime);
}

HugBaby* InputHugBaby::hugBaby() {
  // Looked up on this component's own object and kept; the result may be null, which rock allows
  // for.
  if (!hugBaby_) hugBaby_ = object().getComponent<HugBaby>();
  return hugBaby_.get();
}

engine::Quat InputHugBaby::rotation() const {
  engine::Object* pivot = rotateCamera.get();
  return pivot ? pivot->transform().localRotation() : engine::maths::identity();
}

void InputHugBaby::setRotation(engine::Quat q) {
  engine::Object* pivot = rotateCamera.get();
  if (!pivot) return;
  pivot->transform().setLocalRotation(engine::maths::identity());
  const float angle = glm::degrees(glm::angle(q));
  const engine::Vec3 axis = glm::axis(q);
  // A zero or non-finite angle, or an axis without length, leaves the pivot at identity. Turning
  // it about its own position changes its rotation but not its place.
  if (angle != 0 && std::isfinite(angle) && glm::length(axis) > 0)
    pivot->transform().rotateAround(pivot->transform().position(), axis, angle);
}

void InputHugBaby::onEnable() {
  if (doubleEnable) {
    // The flag is cleared before switching off, so the next enabling goes on to the set-up below.
    doubleEnable = false;
    setEnabled(false);
    return;
  }
  stopAllRoutines();
  reduction = 0;
  crying = true;
  energy = 0;
  currentSmooth = engine::Vec3(0);
  // Forgetting the last sample keeps the jump from the previous hug's acceleration from counting
  // as rocking.
  hasLastAcceleration = false;
  if (engine::Object* pivot = rotateCamera.get()) {
    baseCameraRotation = pivot->transform().localRotation();
    // The pivot's local axes in world space: its parent's rotation times its own.
    const engine::Transform* parent = pivot->transform().parent();
    // The axes are taken to world space once per enabling; a parent that turns later does not
    // carry them along.
    const engine::Quat toWorld = (parent ? parent->rotation() : engine::maths::identity()) * baseCameraRotation;
    direction = toWorld * baseVector;
    secondaryDirection = toWorld * secondaryVector;
  } else {
    baseCameraRotation = engine::maths::identity();
    direction = baseVector;
    secondaryDirection = secondaryVector;
  }
}

void InputHugBaby::onDisable() { stopAllRoutines(); }

void InputHugBaby::update() {
  const float dt = static_cast<float>(world().deltaTime());
  // A frame without time is skipped, as the rate of change below divides by dt.
  if (dt <= 0) return;
  destination = -world().service<engine::Input>().acceleration();
  // The share of the old value kept depends on time and not on the number of frames. A smoothPower
  // of 0.5 keeps half after one second; two steps of half a second keep about 0.71 each, which
  // again makes half.
  const float b = std::pow(1 - smoothPower, dt);
  const float c = std::pow(1 - smoothPowerForStop, dt);
  current = current * b + destination * (1 - b);
  if (hasLastAcceleration) currentSmooth = currentSmooth * c + ((lastAcceleration - destination) / dt) * (1 - c);
  else currentSmooth = engine::Vec3(0);
  lastAcceleration = destination;
  hasLastAcceleration = true;
  // The tilt grows from 0 to full strength after enabling, in one second by default, so the camera
  // does not jump.
  energy = std::clamp(energy + energyTime * dt, 0.0f, 1.0f);
  tilt();
  rock(dt);
}

void InputHugBaby::tilt() {
  engine::Object* pivot = rotateCamera.get();
  if (!pivot) return;
  const engine::Vec3 n = engine::maths::normalizeSafe(current);
  // Only the direction counts, as n has unit length or is zero. With a power of 0.5, an n.x of 0.1
  // gives 18 degrees, and the limit of 30 is reached at about 0.17.
  const float sideways = std::clamp(n.x * 360 * power, -maximumRotation, maximumRotation);
  const float forward = std::clamp(n.y * 360 * secondaryPower, -secondaryMaximumRotation, secondaryMaximumRotation);
  // The two tilts are added as one vector whose direction is the axis and whose length is the
  // angle: 18 sideways and 7.2 forward make one turn of about 19.4 degrees.
  const engine::Vec3 turn = sideways * secondaryDirection + forward * direction;
  // Each frame starts again from the rest rotation; otherwise the turns would add up.
  pivot->transform().setLocalRotation(baseCameraRotation);
  const float length = glm::length(turn);
  if (length > 0) pivot->transform().rotateAround(pivot->transform().position(), turn / length, length * energy);
}

void InputHugBaby::rock(float dt) {
  if (glm::length(currentSmooth) >= stopTolerance) {
    for (const auto& o : objectives)
      if (ObjectiveHug* h = o.get()) h->addTime(dt);
    // When calming is not allowed, the gauge falls even while rocking, though the hug objectives
    // still receive their time.
    reduction += (canStopCrying ? cryStepPerSecond : -cryReductionPerSecond) * dt;
  } else {
    reduction -= cryReductionPerSecond * dt;
  }
  reduction = std::clamp(reduction, 0.0f, 1.0f);
  // With the defaults the gauge must reach 0.9, about 9 seconds of steady rocking from empty.
  // Clearing crying makes the request once until the next enabling.
  if (reduction >= 1 - minimumReductionToStop && canStopCrying && crying) {
    crying = false;
    if (HugBaby* h = hugBaby()) h->stopCrying();
  }
}

}  // namespace game
