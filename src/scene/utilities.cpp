/*
 * Reports missing resources, turns box colliders into ground-plane rectangles and tests two of
 * those for overlap. The overlap test projects the corners of both rectangles on every edge
 * direction and compares the spans. The rectangle transform lookup accepts a null component and
 * then gives null.
 */
#include "scene/utilities.h"

#include <algorithm>
#include <limits>

#include "engine/component_log.h"
#include "engine/physics/collider.h"
#include "engine/ui/rect_transform.h"

namespace game {

void reportMissingResource(const engine::Component& user, std::string_view name, std::string_view kind) {
  engine::logError(user, "no " + std::string(kind) + " \"" + std::string(name) + "\" among the resources");
}

namespace Utilities {

RotableRect Utilities::flat(const engine::BoxCollider& collider) {
  const engine::Vec3 c = collider.center, h = collider.size * 0.5f;
  const engine::Transform& t = collider.transform();
  // The center is added before transforming, so the object's rotation and scale apply to it too.
  auto ground = [&](engine::Vec3 local) { return removeY(t.transformPoint(c + local)); };
  return RotableRect(ground({h.x, h.y, h.z}), ground({-h.x, h.y, h.z}), ground({-h.x, h.y, -h.z}));
}

namespace {
// Starts inverted, so the first projected corner sets both ends.
struct Span {
  float lo = std::numeric_limits<float>::infinity(), hi = -std::numeric_limits<float>::infinity();
};
Span project(const RotableRect& r, engine::Vec2 axis) {
  Span s;
  for (engine::Vec2 p : r.corners()) {
    const float d = glm::dot(p, axis);
    s.lo = std::min(s.lo, d);
    s.hi = std::max(s.hi, d);
  }
  return s;
}
}  // namespace

bool Utilities::intersectingRects(const RotableRect& a, const RotableRect& b) {
  // The axes stay unnormalized: both spans on one axis are scaled alike, so their order holds.
  for (engine::Vec2 axis : {a.e1, a.e2, b.e1, b.e2}) {
    const Span sa = project(a, axis), sb = project(b, axis);
    if (sa.lo > sb.hi || sa.hi < sb.lo) return false;
  }
  return true;
}

}  // namespace Utilities

namespace ComponentExtensions {
engine::RectTransform* rectTransform(const engine::Component* component) {
  return component ? component->getComponent<engine::RectTransform>() : nullptr;
}
}  // namespace ComponentExtensions

}  // namespace game
