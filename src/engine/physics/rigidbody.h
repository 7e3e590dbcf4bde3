#pragma once
// Rigid bodies. A body is simulated while it is enabled on an active object; its shape is made of the solid
// colliders attached to it (on its object and below, up to another body). The fields are the body's state:
// the engine reads them before each step (a changed velocity or mass takes effect there) and writes velocity
// and angularVelocity back after it.
// - Forces, torques and impulses of every mode apply in the next step; a kinematic body ignores them.
// - drag: each step the velocity is multiplied by max(0, 1 − drag × step); angularDrag likewise.
// - centerOfMass: in the object's rotated frame, unscaled; the object's origin unless set.
// - constraints freeze movement and turning along world axes.
// - A kinematic body follows its transform; movePosition and moveRotation move it through the next step
//   (so it pushes what it meets), a written transform teleports it. A dynamic body's movePosition teleports.
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/registry.h"

namespace engine {

namespace detail {
struct BodyRec;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = 14,
  kFreezeRotation = 112,
  kFreezeAll = 126,
};

class Rigidbody : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<Rigidbody>& b);
  float mass = 1;  // kilograms, at least 1e-7
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  Vec3 centerOfMass{0};
  Vec3 velocity{0};         // world units per second
  Vec3 angularVelocity{0};  // radians per second, world axes
  int constraints = kFreezeNone;

  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
  void movePosition(Vec3 position);
  void moveRotation(Quat rotation);
  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;
  bool isSleeping() const;
  void wakeUp();

  void onEnable() override;
  void onDisable() override;

  // Used by the engine: what waits for the next step.
  struct Pending {
    Vec3 force{0}, torque{0};                               // per second
    Vec3 impulse{0}, torqueImpulse{0};                      // at once
    Vec3 angularAcceleration{0}, angularVelocityChange{0};  // need the inertia, known at the step
    bool hasPosition = false, hasRotation = false;
    Vec3 position{0};
    Quat rotation = maths::identity();
  };
  Pending pending;
  detail::BodyRec* rec = nullptr;
};

}  // namespace engine
