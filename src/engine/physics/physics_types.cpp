/*
 * Adds the physics component types to the registry under fixed names and hooks in a setup step for
 * worlds.
 */
#include "engine/physics/physics_types.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_raycaster.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace engine {

void registerPhysicsTypes(Registry& r) {
  r.add<Rigidbody>("Rigidbody");
  r.add<Collider>("Collider");
  r.add<BoxCollider>("BoxCollider");
  r.add<SphereCollider>("SphereCollider");
  r.add<CapsuleCollider>("CapsuleCollider");
  r.add<MeshCollider>("MeshCollider");
  r.add<WheelCollider>("WheelCollider");
  r.add<BoxCollider2D>("BoxCollider2D");
  r.add<PhysicsRaycaster>("PhysicsRaycaster");
  // The result is dropped: asking for the service creates it, so a world has one even if no
  // component asks.
  r.addWorldSetup([](World& w) { w.service<Physics>(); });
}

}  // namespace engine
