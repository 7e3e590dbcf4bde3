#pragma once
// The room light's switch: dropped from a bar onto its area, or tapped as an in-scene sprite, it flips the
// room controller's lamp switch and has the light recomputed at the controller's next frame, where the
// room's lamp rules (night and day, the automatic lamp) apply. In the span of the day in which the lamp
// counts as on and cannot be switched, the switch does not move.
#include "controls/trigger_action_sprite.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/area_action_base.h"

namespace game {

class GenerateChildren;

class TurnLight : public AreaActionBase, public TriggerActionSprite::Act {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<TurnLight>& b);

  engine::Ref<GenerateChildren> child;  // the room controller
  engine::Ref<engine::Object> button, bar;

  DraggingType type() const override { return DraggingType::Use; }
  void act() override;
};

}  // namespace game
