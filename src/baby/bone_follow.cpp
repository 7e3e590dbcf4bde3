/*
 * Aligns a model with a bone using world-space positions and rotations, after clearing the model's
 * local transform so that earlier placements leave no trace.
 */
#include "baby/bone_follow.h"

#include "engine/maths.h"

namespace game {

void placeOnBone(engine::Transform& model, const engine::Transform& point, const engine::Transform& bone) {
  model.setLocalPosition(engine::Vec3(0));
  model.setLocalRotation(engine::maths::identity());
  model.setLocalScale(engine::Vec3(1));
  model.setPosition(model.position() + (bone.position() - point.position()));
  // Read again after the shift because the point moves with the model; it now lies on the bone.
  const engine::Vec3 pivot = point.position();
  const engine::Quat turn = bone.rotation() * glm::inverse(point.rotation());
  model.setRotation(turn * model.rotation());
  // Turning the model's offset from the pivot as well keeps the point in place while the model
  // rotates.
  model.setPosition(pivot + turn * (model.position() - pivot));
}

}  // namespace game
