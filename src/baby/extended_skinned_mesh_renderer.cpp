#include "baby/extended_skinned_mesh_renderer.h"

#include <cmath>

namespace game {

void ExtendedSkinnedMeshRenderer::CopyBonesTo(const engine::SkinnedMeshRenderer& renderer,
                                              engine::SkinnedMeshRenderer& destination,
                                              const std::optional<MinMaxBounds>& bounds) {
  engine::Object* root = renderer.rootBone.get();
  for (auto& bone : destination.bones) {
    engine::Object* old = bone.get();
    bone = old && root ? root->findByName(old->name()) : nullptr;
  }
  destination.rootBone = renderer.rootBone;
  if (!bounds || !root) return;
  const engine::Bounds box = bounds->GetBounds();
  const engine::Transform& t = root->transform();
  const engine::Vec3 scale = t.lossyScale();
  const engine::Vec3 axes[3] = {t.right() / scale.x, t.up() / scale.y, t.forward() / scale.z};
  engine::Bounds local;
  local.center = t.inverseTransformPoint(box.center);
  engine::Vec3 size;
  // Each local axis takes the box's reach along it: the absolute components, so that a rotated root bone
  // (hips imported turned about x, a bone at 45 degrees) never shrinks the box or turns it inside out.
  for (int i = 0; i < 3; ++i)
    size[i] = 2.0f * (std::fabs(axes[i].x) * box.extents.x + std::fabs(axes[i].y) * box.extents.y +
                      std::fabs(axes[i].z) * box.extents.z);
  local.setSize(size);
  destination.localBounds = local;
}

void ExtendedSkinnedMeshRenderer::CopyBonesTo(const engine::SkinnedMeshRenderer& renderer, engine::Object& destination,
                                              const std::optional<MinMaxBounds>& bounds) {
  for (engine::SkinnedMeshRenderer* mesh : destination.getComponentsInChildren<engine::SkinnedMeshRenderer>(true))
    CopyBonesTo(renderer, *mesh, bounds);
}

}  // namespace game
