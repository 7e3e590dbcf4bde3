#pragma once
// 3D physics on Bullet: one Physics service per world (world.service<Physics>()), rigid bodies, colliders,
// triggers, ray casts, contacts and wheels. Decided behaviours:
// - Fixed step: each 0.02 s fixed step of the world runs one simulation step, after fixedUpdate; time scale 0 none.
// - Before a step, poses written by code go in (statics, kinematics, teleports); after it, bodies write theirs back.
// - A pair is reported only when one side has a rigid body (kinematic counts), and never within one body.
// - Trigger stay runs once per step per touching pair, its entering step too; collisions report enter only.
// - Contacts reach the enabled behaviours on active objects: the collider's object, and its body's when it differs.
// - Each step's pairs go in the colliders' creation order; within a pair the earlier-made side hears first.
// - A collider disabled or destroyed while in a trigger pair reports the exit at once (its own object: if disabled).
// - A rigid body that goes leaves its colliders static: their pairs end at the next step.
// - Scene ray casts: default layers (all but 2, "ignore ray casts"), unlimited length unless given, triggers hit.
// - raycastAll sorts by distance; a ray never hits a collider its origin is inside.
// - Colliders attach to the nearest enabled Rigidbody at or above; triggers attached to a body move with it.
// - Shapes take their object's world scale per axis (absolute values; spheres the largest axis).
// - A mesh collider is the box around its mesh's bounds; a 2D box has bounds only and is never simulated.
// - Queries (ray casts, bounds, closest points) see the current transforms and fields, between steps too.
// - A destroyed collider stops colliding and being hit at once, though it leaves at the end of the frame.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/maths.h"
#include "engine/ref.h"

namespace engine {

class Collider;
class Object;
class Rigidbody;
class Transform;
class World;

namespace detail {
struct PhysicsImpl;
}

// What a ray hit.
struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the collider's body, if any
  Object* object() const;    // the collider's object (null once it is gone)
  Transform* transform() const;
};

struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};        // points from the other collider towards this one
  float separation = 0;  // negative while penetrating
};

// A collision as one side sees it: the other collider, its object and body, and the contact.
struct Collision {
  Collider* collider = nullptr;
  Object* object = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vec3 relativeVelocity{0};  // the other side's velocity minus this side's, just before the impact
  std::vector<ContactPoint> contacts;
};

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kAllLayers = -1;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit Physics(World& world);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  Vec3 gravity{0, -9.81f, 0};

  // The first hit along the ray within maxDistance among colliders on the layers of layerMask.
  bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
  bool raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
  // Every hit, nearest first.
  std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity,
                                     int layerMask = kDefaultRaycastLayers);

  // Stops (or restores) contacts between two colliders; lasts until either is destroyed.
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool getIgnoreCollision(const Collider& a, const Collider& b) const;
  // The layer collision matrix: every pair of layers collides unless ignored.
  void ignoreLayerCollision(int layer1, int layer2, bool ignore = true);
  bool getIgnoreLayerCollision(int layer1, int layer2) const;

  // Used by the engine: components join while enabled and active.
  void add(Collider& c);
  void remove(Collider& c);
  void forget(Collider& c);  // the collider is destroyed: drops its ignored pairs
  void add(Rigidbody& b);
  void remove(Rigidbody& b);
  detail::PhysicsImpl& impl() { return *impl_; }
  // One simulation step of the fixed length, with its contacts (the FixedStep handler).
  void step();

 private:
  std::unique_ptr<detail::PhysicsImpl> impl_;
  World& world_;
  int handler_ = -1;
};

}  // namespace engine
