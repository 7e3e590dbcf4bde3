#pragma once
// AnimateChangeColorText3D: on doChange() the colour of the object's advanced text (else its 3D text) runs
// from startColor to endColor over `duration` seconds; in the frame after it arrives, the object's
// resizeText (the 3D text button) is enabled when there is one. A new doChange() restarts from startColor.
// AnimateChangeColorText3DPropagator starts several of them at once.
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace engine {
class RichText;
class TextMesh;
}  // namespace engine

namespace game {

class AnimateChangeColorText3D : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AnimateChangeColorText3D>& b);

  // Configured.
  engine::Color startColor = engine::Color::white;
  engine::Color endColor = engine::Color::white;
  float duration = 1;

  // Run time (found at creation).
  engine::Ref<engine::TextMesh> text3D;
  engine::Ref<engine::RichText> advancedText;

  void doChange();

  void awake() override;

 private:
  engine::Routine animate();
  void setColor(const engine::Color& c);
};

class AnimateChangeColorText3DPropagator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AnimateChangeColorText3DPropagator>& b);

  std::vector<engine::Ref<AnimateChangeColorText3D>> changers;

  // doChange() on each changer, in order.
  void doChange();
};

}  // namespace game
