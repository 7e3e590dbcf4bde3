/*
 * Paints the veil through setFactor, which keeps colour, stored factor and camera in step. The
 * fadeVeil routine calls it once a frame with a factor worked out from the start time, so uneven
 * frames do not add up to an error.
 */
#include "scene/fullscreen_fade.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/world.h"

namespace game {

void FullscreenFade::describe(engine::TypeBuilder<FullscreenFade>& b) {
  b.field("plane", &FullscreenFade::plane).field("currentFactor", &FullscreenFade::currentFactor);
}

void FullscreenFade::awake() { setFactor(currentFactor); }

void FullscreenFade::setFactor(float value) {
  if (engine::Renderer* r = plane.get()) {
    if (auto m = r->sharedMaterial()) {
      float t = engine::maths::clamp01(value);
      m->setColor(engine::Color{0, 0, 0, t});
    }
  }
  currentFactor = value;
  if (auto* cam = getComponent<engine::Camera>()) cam->setEnabled(currentFactor != 0);
}

// The coroutine keeps its own copy of the Ref but only a reference to the world, which must
// therefore outlive the routine.
engine::Routine fadeVeil(const engine::World& world, engine::Ref<FullscreenFade> veil, float seconds, bool toBlack) {
  const double begun = world.time();
  for (;;) {
    const double part = seconds > 0 ? (world.time() - begun) / seconds : 1;
    const float f = static_cast<float>(std::clamp(part, 0.0, 1.0));
    // With seconds at 2 and 0.5 passed, f is 0.25: the factor is 0.25 going to black and 0.75
    // going back.
    if (FullscreenFade* v = veil.get()) v->setFactor(toBlack ? f : 1 - f);
    if (f >= 1) co_return;
    co_yield nullptr;
  }
}

}  // namespace game
