#pragma once
// Shifts a canvas element sideways by `currentX` (set from outside, for example by a clip) from the anchored
// position it had when first active.
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/ui/rect_transform.h"

namespace game {

class MoveIcon : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MoveIcon>& b);
  float currentX = 0;
  float oldX = 0;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Vec2 position{0};

  void start() override;
  void update() override;
};

}  // namespace game
