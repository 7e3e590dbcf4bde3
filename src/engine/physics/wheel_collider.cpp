/*
 * Turns a downward ray cast into suspension, drive, brake and grip forces on a body, and reads the
 * wheel's settings from scene data. In each step probe must run before simulate: it sets the
 * grounded flag, the hit and its distance, from which simulate works out the forces. The caller
 * passes simulate the number of grounded wheels on the body, so all its wheels need probing first.
 * simulate also updates the rolling speed and spin angle, which getWorldPose combines with the
 * last probe's distance to place the visible wheel.
 */
#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
struct NamedFloat {
  const char* name;
  float* value;
};

// Absent members keep their current values. Reading goes on after a bad member, so one load
// reports every problem, and good members are stored even when the result is false.
bool readMembers(const Json& j, std::initializer_list<NamedFloat> members, LoadContext& ctx) {
  if (!j.is_object()) return ctx.error(std::string("expected an object, found ") + jsonTypeName(j)), false;
  bool ok = true;
  for (auto& [key, value] : j.items()) {
    PathScope scope(ctx, "." + key);
    auto m = std::find_if(members.begin(), members.end(), [&](const NamedFloat& n) { return key == n.name; });
    if (m == members.end()) {
      ctx.error("unknown member \"" + key + "\"");
      ok = false;
    } else {
      // The read stands left of && so that it still runs after an earlier failure.
      ok = FieldCodec<float>::read(value, *m->value, ctx) && ok;
    }
  }
  return ok;
}
}  // namespace

bool readJointSpring(const Json& j, JointSpring& v, LoadContext& ctx) {
  return readMembers(j, {{"spring", &v.spring}, {"damper", &v.damper}, {"targetPosition", &v.targetPosition}}, ctx);
}

bool readWheelFrictionCurve(const Json& j, WheelFrictionCurve& v, LoadContext& ctx) {
  return readMembers(j,
                     {{"extremumSlip", &v.extremumSlip},
                      {"extremumValue", &v.extremumValue},
                      {"asymptoteSlip", &v.asymptoteSlip},
                      {"asymptoteValue", &v.asymptoteValue},
                      {"stiffness", &v.stiffness}},
                     ctx);
}

// The names are the keys in scene data, so renaming one breaks existing scenes. Clones copy these
// fields too; the measured state is left out.
void WheelCollider::describe(TypeBuilder<WheelCollider>& b) {
  b.field("center", &WheelCollider::center)
      .field("radius", &WheelCollider::radius)
      .field("mass", &WheelCollider::mass)
      .field("suspensionDistance", &WheelCollider::suspensionDistance)
      .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
      .field("suspensionSpring", &WheelCollider::suspensionSpring)
      .field("forwardFriction", &WheelCollider::forwardFriction)
      .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
      .field("motorTorque", &WheelCollider::motorTorque)
      .field("brakeTorque", &WheelCollider::brakeTorque)
      .field("steerAngle", &WheelCollider::steerAngle);
}

ColliderShape WheelCollider::localShape() const { return ColliderShape::sphere(center, radius); }

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  // With radius 0.5 and suspensionDistance 0.3, a hit at 0.7 drops the wheel by 0.2, one at 0.4 by
  // 0, and in the air it hangs the full 0.3. The inner max keeps clamp's upper bound from falling
  // below its lower one.
  float travel = grounded_ ? std::clamp(hitDistance_ - radius, 0.0f, std::max(0.0f, suspensionDistance))
                           : std::max(0.0f, suspensionDistance);
  position = t.transformPoint(center) - t.up() * travel;
  // Applied right to left: spin about the axle, then steering, then the object's rotation.
  // Spinning after steering would swing the axle itself.
  rotation = t.rotation() * maths::angleAxis(steerAngle, {0, 1, 0}) * maths::angleAxis(spin_, {1, 0, 0});
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

bool WheelCollider::probe(detail::PhysicsImpl& physics) {
  const Transform& t = transform();
  Vec3 origin = t.transformPoint(center);
  Vec3 down = -t.up();
  float reach = std::max(0.0f, suspensionDistance) + std::max(0.0f, radius);
  // The layer is used as an index below, so it is forced into 0 to 31.
  int layer = std::clamp(object().layer(), 0, 31);
  auto hits = physics.cast(Ray(origin, down), reach, static_cast<int>(physics.layerMasks[layer]), false, false,
                           rec ? rec->body : nullptr);
  grounded_ = !hits.empty();
  // Cleared first so that nothing of an earlier contact survives a miss; the distance then equals
  // the full reach, which means no compression.
  hit_ = WheelHit{};
  hitDistance_ = reach;
  if (grounded_) {
    hitDistance_ = hits[0].distance;
    hit_.point = origin + down * hitDistance_;
    hit_.normal = hits[0].normal;
    hit_.collider = hits[0].rec->collider;
  }
  return grounded_;
}

void WheelCollider::simulate(detail::PhysicsImpl& physics, float dt, int groundedOnBody) {
  const Transform& t = transform();
  Vec3 up = t.up();
  Quat steer = maths::angleAxis(steerAngle, up);
  Vec3 forward = steer * t.forward();
  detail::BodyRec* b = rec ? rec->body : nullptr;
  btRigidBody* body = b && b->inWorld && !b->kinematic ? b->body.get() : nullptr;
  if (!grounded_) {
    // One rpm is 360 / 60 = 6 degrees per second. In the air rpm_ is left alone, so the wheel
    // keeps turning at its last speed.
    spin_ = maths::repeat(spin_ + rpm_ * 6 * dt, 360);
    return;
  }
  Vec3 n = hit_.normal;
  // Flattened onto the ground so that drive and brake don't push into or off the slope.
  forward = maths::normalizeSafe(maths::projectOnPlane(forward, n));
  Vec3 side = maths::cross(n, forward);  // the wheel's right on the ground
  hit_.forwardDir = forward;
  hit_.sidewaysDir = side;
  float reach = std::max(0.0f, suspensionDistance) + std::max(0.0f, radius);
  float compression = reach - hitDistance_;
  // With the default spring and distances, a hit at 0.6 gives compression 0.2 and 35000 * (0.2 -
  // 0.15) = 1750; a hit at 0.7 gives -1750, which is cut to 0 before use.
  float springForce = suspensionSpring.spring * (compression - suspensionSpring.targetPosition * suspensionDistance);
  if (!body) {
    hit_.force = std::max(0.0f, springForce);
    rpm_ = 0;
    return;
  }
  bool driven = motorTorque != 0 || brakeTorque != 0;
  if (!body->isActive() && !driven) {  // at rest: nothing moves the body
    hit_.force = std::max(0.0f, springForce);
    rpm_ = 0;
    return;
  }
  // Bullet's applyForce does not wake a sleeping body, so a driven wheel must.
  if (driven) body->activate(true);

  const int share = std::max(1, groundedOnBody);
  btVector3 at = detail::toBt(hit_.point);
  // Bullet takes the offset from the centre of mass for velocity and force, but the world point
  // for the impulse denominator.
  btVector3 rel = at - body->getCenterOfMassPosition();
  Vec3 v = detail::fromBt(body->getVelocityInLocalPoint(rel));
  // The impulse along `dir` at the contact that would stop the body's motion there this step, shared out.
  auto stopping = [&](Vec3 dir, float speed) {
    float den = body->computeImpulseDenominator(at, detail::toBt(dir));
    return den > 0 ? -speed / den / share : 0.0f;
  };
  // Suspension: the damper never more than stops the wheel's travel.
  float vn = glm::dot(v, n);
  // Without this cap a stiff damper could reverse the motion within one step and make the body
  // shake.
  float damperMax = std::fabs(stopping(n, vn)) / dt;
  float damping = std::clamp(-suspensionSpring.damper * vn, -damperMax, damperMax);
  float load = std::max(0.0f, springForce + damping);
  hit_.force = load;

  float vLong = glm::dot(v, forward), vLat = glm::dot(v, side);
  float r = std::max(radius, 1e-3f);
  float brake = std::fabs(brakeTorque) / r;
  // The brake can cancel the rolling speed but not reverse it. The motor's part stays outside the
  // clamp, so it still pushes at standstill.
  float fLong = motorTorque / r + std::clamp(stopping(forward, vLong) / dt, -brake, brake);
  float fLat = stopping(side, vLat) / dt;
  float longGrip = forwardFriction.extremumValue * forwardFriction.stiffness * load;
  float latGrip = sidewaysFriction.extremumValue * sidewaysFriction.stiffness * load;
  fLong = std::clamp(fLong, -longGrip, longGrip);
  fLat = std::clamp(fLat, -latGrip, latGrip);

  body->applyForce(detail::toBt(n * load), rel);
  btVector3 drive = detail::toBt(forward * fLong + side * fLat);
  body->applyForce(drive, rel + detail::toBt(up * forceAppPointDistance));
  // Speed comes from the ground, not the torque: 5 units per second at radius 0.5 is about 95 rpm.
  rpm_ = vLong / (2 * std::numbers::pi_v<float> * r) * 60;
  spin_ = maths::repeat(spin_ + rpm_ * 6 * dt, 360);
}

}  // namespace engine
