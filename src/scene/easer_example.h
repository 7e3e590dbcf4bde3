#pragma once
// The two small scenes that show the easing curves: a row of cubes that ease forward when Return goes down,
// and cubes that pulse, light up under the pointer and ease up from below when pressed.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "scene/easer.h"

namespace game {

class EaserExampleSceneCube;

class EaserExampleScene : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<EaserExampleScene>& b);
  EaserEase _ease = EaserEase::InSine;
  std::vector<engine::Ref<EaserExampleSceneCube>> _cubes;
  float _t = 0;

  void awake() override;
  // Return going down restarts "ease_cr".
  void update() override;

 private:
  // Moves every cube from its initial position towards that position plus its forward direction.
  engine::Routine ease_cr();
};

class EaserExampleSceneCube : public engine::Behaviour,
                              public engine::IPointerEnterHandler,
                              public engine::IPointerExitHandler,
                              public engine::IPointerDownHandler {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<EaserExampleSceneCube>& b);
  engine::Vec3 initPos{0};
  EaserEase _ease = EaserEase::OutBounce;
  engine::Color _color;
  engine::Ref<engine::Renderer> _renderer;  // the renderer on its object when not configured
  engine::Color _hoverColor;
  float _t = 0;

  // Records its colour, a hover colour halfway to white and its position.
  void awake() override;
  // Pulses between full and 0.9 scale, once a second there and back.
  void update() override;
  void onPointerEnter(engine::PointerEventData& data) override;
  void onPointerExit(engine::PointerEventData& data) override;
  // Restarts "ease_cr": the cube rises from -1 to 0 along its ease.
  void onPointerDown(engine::PointerEventData& data) override;

 private:
  engine::Routine ease_cr();
  void paint(engine::Color c);
};

}  // namespace game
