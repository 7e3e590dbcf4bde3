#pragma once
// The Bullet side of the physics service, for the physics sources only. The service owns every Bullet object
// in records, one per collider and one per body in the simulation; the components point at their records.
// A collider without a body, and every trigger, is a collision object of its own; the solid colliders of a
// body are children of the body's compound shape. Release order: objects leave the Bullet world, then go,
// then their shapes, then the world.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/maths.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace engine {
class WheelCollider;
}

namespace engine::detail {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

using PairKey = std::pair<std::uint64_t, std::uint64_t>;
inline PairKey pairKey(std::uint64_t a, std::uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

struct BodyRec;

// User index of the Bullet objects, telling which record their user pointer is.
enum RecordTag { kColliderObject = 1, kBodyObject = 2 };

struct ColliderRec {
  Collider* collider = nullptr;
  std::uint64_t id = 0;
  WheelCollider* wheel = nullptr;  // wheels cast rays and are never in the Bullet world
  // The shape as last built, and what it was built from.
  ColliderShape built;
  Vec3 builtScale{-1};
  bool trigger = false;
  std::unique_ptr<btCollisionShape> shape;  // null for an empty shape
  std::unique_ptr<btCollisionObject> own;   // when standalone (declared after shape: released first)
  BodyRec* body = nullptr;                  // the body it is attached to
  bool placed = false;
  Object* parentSeen = nullptr;
  // Standalone: the world placement last pushed. In a body: what its place in the body was computed from.
  Vec3 pushedCenter{0};
  Quat pushedRotation = maths::identity();
  std::vector<float> chain;
};

struct BodyRec {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btEmptyShape> empty;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRec*> children;  // the solid colliders, by id: the compound's child order
  bool shapeDirty = true;
  bool inWorld = false;
  // The fields as last applied.
  float mass = -1, drag = -1, angularDrag = -1;
  bool kinematic = false;
  Vec3 com{0};
  int constraints = -1;
  // The state as last written to (or pushed from) the fields, and the object pose of the body.
  Vec3 velocity{0}, angularVelocity{0};
  Vec3 position{0};
  Quat rotation = maths::identity();
  bool posed = false;
  Vec3 preStepVelocity{0};
  bool moved = false;  // a move target went in this step
  int depth = 0;
};

struct Touch {
  bool trigger = false;
  Ref<Collider> a, b;  // a has the lower id
};

class Dispatcher;
class PairFilter;

struct PhysicsImpl {
  PhysicsImpl(World& world, Physics& physics);
  ~PhysicsImpl();

  World& world;
  Physics& physics;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<Dispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<PairFilter> filter;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

  std::vector<std::unique_ptr<ColliderRec>> colliders;  // by id
  std::vector<std::unique_ptr<BodyRec>> bodies;         // parents before children
  bool structureDirty = true;
  std::uint32_t layerMasks[32];
  std::set<PairKey> ignored;
  std::map<PairKey, Touch> touching;
  Vec3 appliedGravity{0};

  float dt() const;
  bool layersCollide(int a, int b) const;
  bool interact(const ColliderRec& a, const ColliderRec& b) const;
  ColliderRec* resolve(const btCollisionObject* o, int childIndex) const;
  BodyRec* bodyOf(const btCollisionObject* o) const;

  // Brings the Bullet world in line with the components; with `dynamics`, also velocities and forces.
  void sync(bool dynamics);
  void refreshShape(ColliderRec& r);
  void place(ColliderRec& r);
  void unplace(ColliderRec& r);
  BodyRec* findBody(const Collider& c) const;
  void rebuildBody(BodyRec& b);
  void applyBodyFields(BodyRec& b);
  // With `moves`, pending move targets go in (only before a step).
  void pushBodyPose(BodyRec& b, bool moves);
  void pushBodyDynamics(BodyRec& b);
  void pushColliderPose(ColliderRec& r);
  void runWheels();
  void writeBack();
  void contacts();
  void endTouches(const Collider& c);

  struct Hit {
    ColliderRec* rec = nullptr;
    float distance = 0;
    Vec3 normal{0};
  };
  // Hits along a ray (all, or only the nearest). `exclude`: a body whose colliders are skipped.
  std::vector<Hit> cast(const Ray& ray, float maxDistance, int layerMask, bool all, bool triggers,
                        const BodyRec* exclude = nullptr);
  RaycastHit toHit(const Ray& ray, const Hit& h) const;
  // A ray against one collider alone.
  bool castOne(ColliderRec& r, const Ray& ray, float maxDistance, RaycastHit& hit);
  void step();
};

}  // namespace engine::detail
