/*
 * Collects what code asks of a body between steps. Forces and moves are only stored in pending, so
 * calling them changes neither velocity nor transform at once. Enabling and disabling join and
 * leave the world's Physics service, and rec, null without a record, links to the simulated body
 * for the sleep state.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_internal.h"
#include "engine/world.h"

namespace engine {

void Rigidbody::describe(TypeBuilder<Rigidbody>& b) {
  b.field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("centerOfMass", &Rigidbody::centerOfMass)
      .field("velocity", &Rigidbody::velocity)
      .field("angularVelocity", &Rigidbody::angularVelocity)
      .field("constraints", &Rigidbody::constraints);
  b.method("wakeUp", &Rigidbody::wakeUp);
}

void Rigidbody::onEnable() { world().service<Physics>().add(*this); }
void Rigidbody::onDisable() { world().service<Physics>().remove(*this); }

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pending.force += force; break;
    // Uses the mass at the time of the call; a later change before the step does not rescale what
    // is stored.
    case ForceMode::Acceleration: pending.force += force * mass; break;
    case ForceMode::Impulse: pending.impulse += force; break;
    case ForceMode::VelocityChange: pending.impulse += force * mass; break;
  }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pending.torque += torque; break;
    case ForceMode::Acceleration: pending.angularAcceleration += torque; break;
    case ForceMode::Impulse: pending.torqueImpulse += torque; break;
    case ForceMode::VelocityChange: pending.angularVelocityChange += torque; break;
  }
}

// Per-mass modes become a plain force first, because the torque must come from the real force, not
// be taken as an angular acceleration. With mass 2, acceleration (0,3,0) applied 1 unit along x
// from the centre stores force (0,6,0) and torque (0,0,6).
void Rigidbody::addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
  bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  bool atOnce = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  Vec3 f = perMass ? force * mass : force;
  ForceMode as = atOnce ? ForceMode::Impulse : ForceMode::Force;
  addForce(f, as);
  addTorque(glm::cross(position - worldCenterOfMass(), f), as);
}

// Unlike forces, moves do not add up: the last call before the step wins.
void Rigidbody::movePosition(Vec3 p) {
  pending.hasPosition = true;
  pending.position = p;
}

void Rigidbody::moveRotation(Quat q) {
  pending.hasRotation = true;
  pending.rotation = q;
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
Vec3 Rigidbody::worldCenterOfMass() const { return transform().position() + transform().rotation() * centerOfMass; }

bool Rigidbody::isSleeping() const { return rec && rec->inWorld && !isKinematic && !rec->body->isActive(); }

// Checks the kinematic state last applied to the record, whereas isSleeping reads the isKinematic
// field.
void Rigidbody::wakeUp() {
  if (rec && !rec->kinematic) rec->body->activate(true);
}

}  // namespace engine
