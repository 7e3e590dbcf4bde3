#pragma once
// Placing a model so that one of its points sits on a bone: the model's transform is reset to its parent's
// origin, moved by the offset from the point to the bone, then turned about the point so that the point
// takes the bone's orientation.
#include "engine/object.h"

namespace game {

void placeOnBone(engine::Transform& model, const engine::Transform& point, const engine::Transform& bone);

}  // namespace game
