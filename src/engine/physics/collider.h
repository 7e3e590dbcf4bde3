#pragma once
// Colliders. A collider is in the simulation while it is enabled on an active object; it attaches to the
// nearest enabled Rigidbody at or above its object (none: it stays where its transform puts it). Centres and
// sizes are in the object's local space and take its world scale per axis. bounds() and closestPoint() work
// from the shape and the current transform, enabled or not; raycast() needs the collider in the simulation.
#include <cstdint>
#include <memory>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/physics/physics.h"
#include "engine/registry.h"

namespace engine {

class Mesh;

namespace detail {
struct ColliderRec;
}

// A collider's shape in its object's local space, before scale.
struct ColliderShape {
  enum class Kind { None, Box, Sphere, Capsule };
  Kind kind = Kind::None;
  Vec3 center{0};
  Vec3 size{0};       // box
  float radius = 0;   // sphere and capsule
  float height = 0;   // capsule, end to end
  int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
  bool operator==(const ColliderShape&) const = default;
  static ColliderShape sphere(Vec3 center, float radius) {
    ColliderShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
  }
};

// A shape placed in the world: its local shape with the object's world pose and scale applied.
struct WorldShape {
  ColliderShape::Kind kind = ColliderShape::Kind::None;
  Vec3 center{0};  // world
  Quat rotation = maths::identity();
  Vec3 halfSize{0};  // box, scaled
  float radius = 0;
  float halfHeight = 0;  // capsule: centre to the centre of an end cap, along its axis
  int direction = 1;
  static WorldShape of(const ColliderShape& s, const Transform& t);
  Bounds bounds() const;
  // The point itself when inside.
  Vec3 closestPoint(Vec3 p) const;
};

class Collider : public Behaviour {
 public:
  using Base = Behaviour;
  Collider();
  static void describe(TypeBuilder<Collider>& b);
  bool isTrigger = false;

  // The world box around the collider.
  Bounds bounds() const;
  // The point of the collider nearest to `position` (the position itself when inside).
  Vec3 closestPoint(Vec3 position) const;
  // Ray test against this collider alone; false while it is not in the simulation.
  bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
  Rigidbody* attachedRigidbody() const;

  // Used by the engine.
  virtual ColliderShape localShape() const = 0;
  WorldShape worldShape() const { return WorldShape::of(localShape(), transform()); }
  std::uint64_t id() const { return id_; }
  detail::ColliderRec* rec = nullptr;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  std::uint64_t id_;
};

class BoxCollider : public Collider {
 public:
  using Base = Collider;
  static void describe(TypeBuilder<BoxCollider>& b);
  Vec3 center{0};
  Vec3 size{1};
  ColliderShape localShape() const override;
};

class SphereCollider : public Collider {
 public:
  using Base = Collider;
  static void describe(TypeBuilder<SphereCollider>& b);
  Vec3 center{0};
  float radius = 0.5f;
  ColliderShape localShape() const override;
};

class CapsuleCollider : public Collider {
 public:
  using Base = Collider;
  static void describe(TypeBuilder<CapsuleCollider>& b);
  Vec3 center{0};
  float radius = 0.5f;
  float height = 2;   // end to end, caps included
  int direction = 1;  // 0 x, 1 y, 2 z
  ColliderShape localShape() const override;
};

// Approximated by the box around the mesh's bounds: sharedMesh, else the MeshFilter's mesh on the object.
class MeshCollider : public Collider {
 public:
  using Base = Collider;
  static void describe(TypeBuilder<MeshCollider>& b);
  std::shared_ptr<Mesh> sharedMesh;
  bool convex = false;
  ColliderShape localShape() const override;
};

// A rectangle in the object's x-y plane: bounds only, never simulated.
class BoxCollider2D : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<BoxCollider2D>& b);
  Vec2 offset{0};
  Vec2 size{1};
  bool isTrigger = false;
  Bounds bounds() const;
};

}  // namespace engine
