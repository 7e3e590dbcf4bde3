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
  for (int i = 0; i < 3; ++i) size[i] = 2.0f * std::fabs(glm::dot(axes[i], box.extents));
  local.setSize(size);
  destination.localBounds = local;
}

void ExtendedSkinnedMeshRenderer::CopyBonesTo(const engine::SkinnedMeshRenderer& renderer, engine::Object& destination,
                                              const std::optional<MinMaxBounds>& bounds) {
  for (engine::SkinnedMeshRenderer* mesh : destination.getComponentsInChildren<engine::SkinnedMeshRenderer>(true))
    CopyBonesTo(renderer, *mesh, bounds);
}

}  // namespace game
