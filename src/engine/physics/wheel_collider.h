#pragma once
// Wheels: a ray-cast suspension under a rigid body. Each step, before the simulation, a wheel casts from its
// centre down its object's -y over suspensionDistance + radius (ignoring its own body and triggers), and on
// the ground pushes its body at the contact point:
// - suspension: spring × (compression − targetPosition × suspensionDistance) + damper × compression speed,
//   never pulling; compression is how far the wheel is pushed up from full extension;
// - along the wheel (turned by steerAngle about its up axis): motorTorque / radius, and a brake of up to
//   brakeTorque / radius against the rolling speed;
// - across the wheel: what cancels the sideways slide (shared among the body's grounded wheels, like the brake);
// each direction limited by the normal load × the grip of its friction curve (extremumValue × stiffness).
// Radius and distances are world units (scale ignored). A wheel without a dynamic body only measures.
#include "engine/physics/collider.h"

namespace engine {

struct JointSpring {
  float spring = 35000;
  float damper = 4500;
  float targetPosition = 0.5f;  // rest point along the travel: 0 fully extended, 1 fully compressed
  bool operator==(const JointSpring&) const = default;
};

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1;
  bool operator==(const WheelFrictionCurve&) const = default;
};

// Scene data: objects with any of the members' names.
bool readJointSpring(const Json& j, JointSpring& v, LoadContext& ctx);
bool readWheelFrictionCurve(const Json& j, WheelFrictionCurve& v, LoadContext& ctx);
template <>
struct FieldCodec<JointSpring> : CopyByValue<JointSpring> {
  static bool read(const Json& j, JointSpring& v, LoadContext& ctx) { return readJointSpring(j, v, ctx); }
};
template <>
struct FieldCodec<WheelFrictionCurve> : CopyByValue<WheelFrictionCurve> {
  static bool read(const Json& j, WheelFrictionCurve& v, LoadContext& ctx) { return readWheelFrictionCurve(j, v, ctx); }
};

struct WheelHit {
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 forwardDir{0};
  Vec3 sidewaysDir{0};
  float force = 0;  // the suspension's push, newtons
  Ref<Collider> collider;
};

class WheelCollider : public Collider {
 public:
  using Base = Collider;
  static void describe(TypeBuilder<WheelCollider>& b);
  Vec3 center{0};
  float radius = 0.5f;
  float mass = 20;  // scene data only: the body's mass carries the whole vehicle
  float suspensionDistance = 0.3f;
  float forceAppPointDistance = 0;  // sideways and rolling forces apply this far above the contact
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction;
  float motorTorque = 0;
  float brakeTorque = 0;
  float steerAngle = 0;  // degrees about the wheel's up axis; positive turns right

  bool isGrounded() const { return grounded_; }
  float rpm() const { return rpm_; }
  // The wheel's centre and turn (steer, then spin) as of the last step.
  void getWorldPose(Vec3& position, Quat& rotation) const;
  bool getGroundHit(WheelHit& hit) const;

  ColliderShape localShape() const override;

  // Used by the engine: measures the ground and pushes the body (before the simulation).
  void simulate(detail::PhysicsImpl& physics, float dt, int groundedOnBody);
  // Casts for the ground; true when on it.
  bool probe(detail::PhysicsImpl& physics);

 private:
  bool grounded_ = false;
  WheelHit hit_;
  float hitDistance_ = 0;  // along the suspension, from the wheel's centre
  float rpm_ = 0;
  float spin_ = 0;  // degrees
};

}  // namespace engine
