/*
 * Sways a hanging object with damped springs and lets random or dragged pushes disturb it. Each
 * turn of the simulation routine runs simulate, which adds the current push to the spring forces,
 * advances speeds and angles, and hands the angles to setupPosition. There is room for one push at
 * a time: pushes and PenzolosoInput::drag both write it through addForce, so the latest replaces
 * the one before. addForce also stamps lastForceTime, so a drag delays the next random push.
 */
#include "care/penzoloso.h"

#include <cmath>

#include "engine/app.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "scene/show_objects.h"
#include "sequences/sequence_wait.h"

namespace game {

namespace {
constexpr float kPi = 3.14159265358979f;

// Clamps one angle to +-limit; a speed that still points outwards (0 counting as outwards) stops.
void limit(float& angle, float& speed, float bound) {
  // With bound 5, an angle of 6 moving at +2 becomes 5 at speed 0; moving at -2 it keeps its speed
  // and swings back.
  if (std::fabs(angle) <= bound) return;
  angle = engine::maths::clamp(angle, -bound, bound);
  if ((angle >= 0) == (speed >= 0)) speed = 0;
}
}  // namespace

// ---- Penzoloso ----

void Penzoloso::describe(engine::TypeBuilder<Penzoloso>& b) {
  b.field("baseJoint", &Penzoloso::baseJoint)
      .field("autoMove", &Penzoloso::autoMove)
      .field("minForceTime", &Penzoloso::minForceTime)
      .field("maxForceTime", &Penzoloso::maxForceTime)
      .field("forceProbability", &Penzoloso::forceProbability)
      .field("minForceDuration", &Penzoloso::minForceDuration)
      .field("maxForceDuration", &Penzoloso::maxForceDuration)
      .field("minForceIntensity", &Penzoloso::minForceIntensity)
      .field("maxForceIntensity", &Penzoloso::maxForceIntensity)
      .field("minRadius", &Penzoloso::minRadius)
      .field("maxRadius", &Penzoloso::maxRadius)
      .field("linearConstant", &Penzoloso::linearConstant)
      .field("radialConstant", &Penzoloso::radialConstant)
      .field("linearFriction", &Penzoloso::linearFriction)
      .field("radialFriction", &Penzoloso::radialFriction)
      .field("linearPower", &Penzoloso::linearPower)
      .field("radialPower", &Penzoloso::radialPower)
      .field("maxVerticalDisplacement", &Penzoloso::maxVerticalDisplacement)
      .field("maxHorizontalDisplacement", &Penzoloso::maxHorizontalDisplacement)
      .field("maxRadialDisplacement", &Penzoloso::maxRadialDisplacement)
      .field("seedGenerator", &Penzoloso::seedGenerator);
}

engine::Object* Penzoloso::find(engine::Object& parent, const std::string& name) {
  if (engine::Object* direct = parent.findPath(name)) return direct;
  for (engine::Object* c : parent.children())
    if (engine::Object* below = find(*c, name)) return below;
  return nullptr;
}

engine::Random Penzoloso::generator() const {
  SeedGenerator* seeds = seedGenerator.get();
  return seeds ? engine::Random(seeds->getSeed()) : engine::Random::fromClock();
}

void Penzoloso::addForce(float time, engine::Vec2 start, engine::Vec2 stop, float r1, float r2) {
  forceTime = 0;
  forceTotalTime = time;
  forceStart = start;
  forceStop = stop;
  forceR1 = r1;
  forceR2 = r2;
  lastForceTime = world().time();
}

void Penzoloso::onEnable() {
  // The set-up is done once; the routines, which stop with the object, start again at every activation.
  if (!setUp_) {
    setUp_ = true;
    if (!baseJoint.empty()) refBone = find(object(), baseJoint);
    lastForceTime = world().time();
    // The rest pose is taken only once: read again at a later activation, it could include the
    // tilt of that moment.
    if (engine::Object* first = object().child(0)) {
      child = first;
      childPosition_ = first->transform().localPosition();
      childRotation_ = first->transform().localRotation();
    }
  }
  startRoutine("simulation", [this] { return simulation(); });
  if (autoMove) startRoutine("pushes", [this] { return pushes(); });
}

void Penzoloso::simulate(float dt) {
  engine::Vec2 f = -linearConstant * pos;
  float s = -radialConstant * rot;
  if (forceTime >= 0) {
    if (forceTime <= forceTotalTime) {
      // A push of zero duration would divide by zero, so it goes straight to its end force. With
      // 0.05 s and steps of 0.02 s, k is 0, 0.4 and 0.8; the fourth step finds 0.06 and ends the
      // push.
      const float k = forceTotalTime > 0 ? forceTime / forceTotalTime : 1;
      const engine::Vec2 push = engine::maths::lerp(forceStart, forceStop, k);
      f += push * linearPower;
      // The spin follows the push's strength before linearPower, so a zero force turns nothing.
      // This replaces s, which is why the spring term is written again.
      s = engine::maths::lerp(forceR1, forceR2, k) * glm::length(push) * radialPower - radialConstant * rot;
      forceTime += dt;
    } else {
      forceTime = -1;
    }
  }
  // Friction acts on the speed the force would give by the end of the step, and the angles then
  // use the new speed. From speed 2 with force 1, friction 0.1 and dt 0.1: 2 + (1 - 2.1 * 0.1) *
  // 0.1 = 2.079.
  linearSpeed += (f - (linearSpeed + f * dt) * linearFriction) * dt;
  radialSpeed += (s - (radialSpeed + s * dt) * radialFriction) * dt;
  pos += linearSpeed * dt;
  rot += radialSpeed * dt;
  limit(pos.x, linearSpeed.x, maxVerticalDisplacement);
  limit(pos.y, linearSpeed.y, maxHorizontalDisplacement);
  limit(rot, radialSpeed, maxRadialDisplacement);
  setupPosition(pos, rot);
}

void Penzoloso::setupPosition(engine::Vec2 position, float rotation) {
  if (engine::Object* hanging = child.get()) {
    engine::Transform& t = hanging->transform();
    // rotateAround adds to the pose it finds, so each call starts from the rest pose; otherwise
    // the tilts would pile up.
    t.setLocalPosition(childPosition_);
    t.setLocalRotation(childRotation_);
    float angle = 0;
    engine::Vec3 axis{0, 1, 0};
    engine::maths::toAngleAxis(engine::maths::fromEuler({position.x, 0, position.y}), angle, axis);
    const engine::Object* bone = refBone.get();
    // A zero turn has no meaningful axis and is skipped. Without a bone the part turns about its
    // own position.
    if (angle != 0) t.rotateAround(bone ? bone->transform().position() : t.position(), axis, angle);
  }
  transform().setLocalRotation(engine::maths::angleAxis(rotation, {0, 1, 0}));
}

engine::Routine Penzoloso::simulation() {
  while (true) {
    co_yield nullptr;
    simulate(static_cast<float>(world().deltaTime()));
  }
}

engine::Routine Penzoloso::pushes() {
  engine::Random r = generator();
  while (true) {
    const double since = world().time() - lastForceTime;
    // With the defaults, nothing comes before 1 s, each check from then on has a 10% chance, and
    // from 60 s a push is certain.
    if (since >= minForceTime && (since >= maxForceTime || r.nextFloat() < forceProbability)) {
      const float duration = engine::maths::lerp(minForceDuration, maxForceDuration, r.nextFloat());
      const float r1 = engine::maths::lerp(minRadius, maxRadius, r.nextFloat());
      const float r2 = engine::maths::lerp(minRadius, maxRadius, r.nextFloat());
      const float a1 = r.nextFloat() * 2 * kPi;
      // The end direction lies within a quarter turn of the first: a draw of 0.75 gives (1.5 - 1)
      // * 90 = 45 degrees further.
      const float a2 = a1 + (r.nextFloat() * 2 - 1) * kPi / 2;
      const float i1 = engine::maths::lerp(minForceIntensity, maxForceIntensity, r.nextFloat());
      const float i2 = engine::maths::lerp(minForceIntensity, maxForceIntensity, r.nextFloat());
      addForce(duration, engine::Vec2(std::cos(a1), std::sin(a1)) * i1, engine::Vec2(std::cos(a2), std::sin(a2)) * i2,
               r1, r2);
    }
    co_yield engine::WaitSeconds{r.nextFloat()};
  }
}

// ---- PenzolosoInput ----

void PenzolosoInput::describe(engine::TypeBuilder<PenzolosoInput>& b) {
  b.field("horizontalStrength", &PenzolosoInput::horizontalStrength)
      .field("verticalStrength", &PenzolosoInput::verticalStrength)
      .field("waitAfterTime", &PenzolosoInput::waitAfterTime)
      .field("wait", &PenzolosoInput::wait)
      .field("center", &PenzolosoInput::center)
      .field("reference", &PenzolosoInput::reference)
      .field("inputCamera", &PenzolosoInput::inputCamera)
      .field("extraArea", &PenzolosoInput::extraArea)
      .method("setWait", &PenzolosoInput::setWait);
}

void PenzolosoInput::setWait() {
  if (SequenceWait* step = wait.get()) step->terminated = true;
}

void PenzolosoInput::drag(const FollowingGesture::DragInfo& info) {
  if (info.ping) return;
  Penzoloso* mobile = getComponent<Penzoloso>();
  if (!mobile) return;
  engine::Random r = mobile->generator();
  const float r1 = engine::maths::lerp(mobile->minRadius, mobile->maxRadius, r.nextFloat());
  const float r2 = engine::maths::lerp(mobile->minRadius, mobile->maxRadius, r.nextFloat());
  // The start has no earlier position of this drag to subtract, so it uses the gesture's own
  // delta.
  const engine::Vec2 d = info.start ? info.delta() : info.endPos - previous_;
  const float dt = static_cast<float>(world().deltaTime());
  // A motion of (12, 5) with the default strengths and dt 0.02 gives h = 2.4 and v = -4.
  const float h = d.x * horizontalStrength * dt, v = -(d.y * verticalStrength * dt);
  if (info.start) {
    previousH_ = h;
    previousV_ = v;
  }
  previous_ = info.endPos;
  const float i1 = engine::maths::lerp(mobile->minForceIntensity, mobile->maxForceIntensity, r.nextFloat());
  const float i2 = engine::maths::lerp(mobile->minForceIntensity, mobile->maxForceIntensity, r.nextFloat());
  // The push lasts one frame's time and runs from the previous motion to this one, vertical motion
  // driving the first tilt angle and horizontal the second.
  mobile->addForce(dt, engine::Vec2(previousV_, previousH_) * i1, engine::Vec2(v, h) * i2, r1, r2);
  previousH_ = h;
  previousV_ = v;
  // firstTime is spent only when a wait step is set, so a drag without one does not use it up.
  if (info.stop && wait && firstTime) {
    invoke("setWait", waitAfterTime);
    firstTime = false;
  }
}

bool PenzolosoInput::disc(engine::Vec2& centre, float& radius) {
  engine::Camera* camera = inputCamera ? inputCamera.get() : engine::Camera::main(world());
  const engine::Object* middle = center.get();
  if (!camera || !middle) return false;
  const engine::Vec3 c = camera->worldToScreenPoint(middle->transform().position());
  centre = {c.x, c.y};
  radius = 0;
  if (const engine::Object* rim = reference.get()) {
    const engine::Vec3 e = camera->worldToScreenPoint(rim->transform().position());
    radius = glm::length(engine::Vec2(e.x, e.y) - centre);
  }
  // A rim point 30 px across and 40 px up from the centre gives 50; on a screen 1080 high the
  // default margin adds 10.8. Without a reference the margin is the whole radius.
  radius += extraArea * static_cast<float>(world().app().screenHeight);
  return true;
}

// ---- DropAreaPenzolosoInput ----

void DropAreaPenzolosoInput::describe(engine::TypeBuilder<DropAreaPenzolosoInput>& b) {
  b.field("penzoloso", &DropAreaPenzolosoInput::penzoloso)
      .field("priorityValue", &DropAreaPenzolosoInput::priorityValue);
}

DropArea* DropAreaPenzolosoInput::drop(engine::Vec2 point) {
  PenzolosoInput* input = penzoloso.get();
  engine::Vec2 centre{0};
  float radius = 0;
  if (!input || !input->disc(centre, radius)) return nullptr;
  return glm::length(point - centre) <= radius ? this : nullptr;
}

}  // namespace game
