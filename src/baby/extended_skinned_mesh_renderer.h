#pragma once
// Rebinding skinned meshes (hair, garments, body parts) to the bones of a character's skeleton by bone
// name, and the world box that the rebound meshes take as their bounds.
#include <optional>

#include "engine/maths.h"
#include "engine/object.h"
#include "engine/render/renderer.h"

namespace game {

// A world box given by its corners.
struct MinMaxBounds {
  engine::Vec3 min{0};
  engine::Vec3 max{0};
  engine::Bounds GetBounds() const { return engine::Bounds::fromMinMax(min, max); }
};

class ExtendedSkinnedMeshRenderer {
 public:
  // Each bone of `destination` becomes the namesake at or below the root bone of `renderer` (none when
  // there is no namesake) and its root bone that of `renderer`; with bounds, its local bounds become the
  // box in the root bone's space.
  static void CopyBonesTo(const engine::SkinnedMeshRenderer& renderer, engine::SkinnedMeshRenderer& destination,
                          const std::optional<MinMaxBounds>& bounds);
  // The same for every skinned mesh on the object and below it, inactive ones included, in order.
  static void CopyBonesTo(const engine::SkinnedMeshRenderer& renderer, engine::Object& destination,
                          const std::optional<MinMaxBounds>& bounds);
};

}  // namespace game
