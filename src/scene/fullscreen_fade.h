#pragma once
// The black veil in front of everything: one factor, 0 clear to 1 opaque black, painted through the colour of
// the plane's shared material. The veil's own camera (on the same object) draws only while the factor is not 0.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"
#include "engine/routine.h"

namespace engine {
class World;
}

namespace game {

class FullscreenFade : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FullscreenFade>& b);

  engine::Ref<engine::Renderer> plane;  // the veil; its shared material's colour is the veil
  float currentFactor = 0;              // the last factor set; the configured value is applied at creation

  float factor() const { return currentFactor; }
  // Colour blends from transparent to opaque black by the value limited to 0..1; the factor keeps the value
  // as given; the camera is enabled exactly while the factor is not 0.
  void setFactor(float value);

  void awake() override;
};

// Fades `veil` to black (or back to clear) over `seconds` of game time, one step a frame: the factor is the
// elapsed share of the time limited to 0..1 (or 1 minus it), ending exactly at 1 (or 0). A veil gone missing
// is not painted, and the time still runs out; with no time the fade ends at once.
engine::Routine fadeVeil(const engine::World& world, engine::Ref<FullscreenFade> veil, float seconds, bool toBlack);

}  // namespace game
