#pragma once
// Bone positions sampled along a clip, in the local space of the sampled object: the path that drag-to-open
// objects, the pram and the walk follow.
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/registry.h"

namespace game {

class BonePositionInformations : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BonePositionInformations>& b) {
    b.field("positions", &BonePositionInformations::positions);
  }
  std::vector<engine::Vec3> positions;
};

}  // namespace game
