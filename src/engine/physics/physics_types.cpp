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
  r.add<Rigidbody, Behaviour>("Rigidbody");
  r.add<Collider, Behaviour>("Collider");
  r.add<BoxCollider, Collider>("BoxCollider");
  r.add<SphereCollider, Collider>("SphereCollider");
  r.add<CapsuleCollider, Collider>("CapsuleCollider");
  r.add<MeshCollider, Collider>("MeshCollider");
  r.add<WheelCollider, Collider>("WheelCollider");
  r.add<BoxCollider2D, Behaviour>("BoxCollider2D");
  r.add<PhysicsRaycaster, Behaviour>("PhysicsRaycaster");
  r.addWorldSetup([](World& w) { w.service<Physics>(); });
}

}  // namespace engine
