/*
 * Turns the colliders' local shapes into world-space ones and answers bounds and closest-point
 * queries on them. Each collider type describes itself as a ColliderShape in its own local units;
 * WorldShape::of then applies the transform, giving a box, sphere or capsule with the scale
 * already worked in. Enabling, disabling and destroying a collider are passed on to the Physics
 * service, which also carries out raycasts against a single collider.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/world.h"

namespace engine {

// ---- Shapes in the world ----

namespace {
// Clamping keeps the index within the vector: a direction of 5 is read as 2, the z axis.
Vec3 axisOf(int direction) {
  Vec3 a(0);
  a[std::clamp(direction, 0, 2)] = 1;
  return a;
}
}  // namespace

WorldShape WorldShape::of(const ColliderShape& s, const Transform& t) {
  WorldShape w;
  w.kind = s.kind;
  w.direction = std::clamp(s.direction, 0, 2);
  w.center = t.transformPoint(s.center);
  w.rotation = t.rotation();
  // Mirrored objects have negative scales, but sizes and radii must not be negative.
  Vec3 scale = glm::abs(t.lossyScale());
  switch (s.kind) {
    case ColliderShape::Kind::Box: w.halfSize = glm::abs(s.size) * scale * 0.5f; break;
    // A sphere stays a sphere under uneven scale, so the largest axis decides: radius 0.5 with
    // scale (1, 3, 2) gives 1.5.
    case ColliderShape::Kind::Sphere: w.radius = std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z}); break;
    case ColliderShape::Kind::Capsule: {
      int a = w.direction;
      // The two axes across the capsule set its radius, the larger one winning; for direction 1
      // these are z and x.
      w.radius = std::fabs(s.radius) * std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
      // halfHeight covers only the straight part, without the round caps. Height 2 and radius 0.5
      // at scale 1 give 0.5; if x is scaled by 2, the radius becomes 1, halfHeight drops to 0 and
      // the capsule is a sphere.
      w.halfHeight = std::max(0.0f, std::fabs(s.height) * scale[a] * 0.5f - w.radius);
      break;
    }
    case ColliderShape::Kind::None: break;
  }
  return w;
}

Bounds WorldShape::bounds() const {
  Bounds b;
  b.center = center;
  switch (kind) {
    case ColliderShape::Kind::Box: {
      glm::mat3 m = glm::mat3_cast(rotation);
      // The columns of m are the box's axes in the world. Summing their absolute values, each
      // times its half size, gives the reach along each world axis: a square of half size 1 turned
      // 45 degrees reaches about 1.41.
      b.extents = glm::abs(m[0]) * halfSize.x + glm::abs(m[1]) * halfSize.y + glm::abs(m[2]) * halfSize.z;
      break;
    }
    case ColliderShape::Kind::Sphere: b.extents = Vec3(radius); break;
    case ColliderShape::Kind::Capsule:
      // The bounds enclose the two end points of the inner segment, then grow by the radius on
      // every side.
      b.extents = glm::abs(rotation * axisOf(direction)) * halfHeight + Vec3(radius);
      break;
    case ColliderShape::Kind::None: break;
  }
  return b;
}

Vec3 WorldShape::closestPoint(Vec3 p) const {
  // A point inside is returned as it is. That test also catches a point at the centre, where len
  // is 0 and the division would fail.
  auto outToSphere = [&](Vec3 c) {
    Vec3 d = p - c;
    float len = glm::length(d);
    return len <= radius ? p : c + d * (radius / len);
  };
  switch (kind) {
    case ColliderShape::Kind::Box: {
      // In the box's own frame the nearest point is a plain clamp per axis. An unchanged result
      // means p was inside, and returning p itself avoids rounding from rotating there and back.
      Vec3 local = glm::inverse(rotation) * (p - center);
      Vec3 clamped = glm::clamp(local, -halfSize, halfSize);
      return clamped == local ? p : center + rotation * clamped;
    }
    case ColliderShape::Kind::Sphere: return outToSphere(center);
    case ColliderShape::Kind::Capsule: {
      Vec3 axis = rotation * axisOf(direction);
      // Finds the nearest point on the inner segment; from there the capsule behaves like a
      // sphere.
      float along = std::clamp(glm::dot(p - center, axis), -halfHeight, halfHeight);
      return outToSphere(center + axis * along);
    }
    case ColliderShape::Kind::None: break;
  }
  return center;
}

// ---- Collider ----

Collider::Collider() {
  static std::uint64_t made = 0;  // creation order: the order contacts are delivered in
  id_ = ++made;
}

void Collider::describe(TypeBuilder<Collider>& b) { b.field("isTrigger", &Collider::isTrigger); }

void Collider::onEnable() { world().service<Physics>().add(*this); }
void Collider::onDisable() { world().service<Physics>().remove(*this); }
void Collider::onDestroy() { world().service<Physics>().forget(*this); }

Bounds Collider::bounds() const { return worldShape().bounds(); }
Vec3 Collider::closestPoint(Vec3 position) const { return worldShape().closestPoint(position); }

bool Collider::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  if (!rec) return false;
  return world().service<Physics>().impl().castOne(*rec, ray, maxDistance, hit);
}

// Searches from the collider's own object upward and takes the nearest body that has a rec; one
// without it is passed over and the search goes on.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Object* o = &object(); o; o = o->parent())
    if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->rec) return rb;
  return nullptr;
}

// ---- The shapes ----

void BoxCollider::describe(TypeBuilder<BoxCollider>& b) {
  b.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}
ColliderShape BoxCollider::localShape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  s.size = size;
  return s;
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& b) {
  b.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}
ColliderShape SphereCollider::localShape() const { return ColliderShape::sphere(center, radius); }

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& b) {
  b.field("center", &CapsuleCollider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}
// Lengths stay unscaled here, and direction unclamped, because WorldShape::of handles both.
ColliderShape CapsuleCollider::localShape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& b) {
  b.field("sharedMesh", &MeshCollider::sharedMesh).field("convex", &MeshCollider::convex);
}
// Stands in for the mesh with the box of its bounds, so hollows and slopes are filled in. An
// assigned sharedMesh wins over the one in the object's MeshFilter; with neither, the shape is
// returned as constructed.
ColliderShape MeshCollider::localShape() const {
  const Mesh* mesh = sharedMesh.get();
  if (!mesh)
    if (auto* filter = getComponent<MeshFilter>()) mesh = filter->mesh.get();
  ColliderShape s;
  if (!mesh) return s;
  s.kind = ColliderShape::Kind::Box;
  s.center = mesh->bounds.center;
  s.size = mesh->bounds.size();
  return s;
}

void BoxCollider2D::describe(TypeBuilder<BoxCollider2D>& b) {
  b.field("offset", &BoxCollider2D::offset)
      .field("size", &BoxCollider2D::size)
      .field("isTrigger", &BoxCollider2D::isTrigger);
}
Bounds BoxCollider2D::bounds() const {
  Vec2 h = glm::abs(size) * 0.5f;
  Bounds b;
  b.center = transform().transformPoint(Vec3(offset, 0));
  for (int i = 0; i < 4; ++i) {
    // The two bits of i pick the signs, so 0 to 3 visit all four corners. Each is transformed on
    // its own, so the bounds follow a turned or scaled object.
    Vec2 c = offset + Vec2(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y);
    b.encapsulate(transform().transformPoint(Vec3(c, 0)));
  }
  return b;
}

}  // namespace engine
