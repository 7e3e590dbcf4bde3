#include "scene/fullscreen_fade.h"

#include "engine/render/camera.h"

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

}  // namespace game
