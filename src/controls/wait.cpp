#include "controls/wait.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/world.h"

namespace game {

namespace {
constexpr const char* kShadeRoutine = "shade";
}

void Wait::describe(engine::TypeBuilder<Wait>& b) {
  b.field("texture", &Wait::texture)
      .field("size", &Wait::size)
      .field("speed", &Wait::speed)
      .field("fadeFactor", &Wait::fadeFactor)
      .field("fade", &Wait::fade)
      .field("animationTime", &Wait::animationTime)
      .method("startWait", &Wait::startWait)
      .method("stopWait", &Wait::stopWait);
}

void Wait::awake() {
  if (FullscreenFade* f = fade.get()) f->setFactor(0);
  showShade(enabled());
}

void Wait::onEnable() {
  time = world().time();
  showShade(true);
}

void Wait::onDisable() { showShade(false); }

// The shade lives on its own object, shown while the spinner is; a shade configured on this very object (or
// above it) is left alone, as hiding it would switch the indicator itself off.
void Wait::showShade(bool shown) {
  FullscreenFade* f = fade.get();
  if (!f) return;
  engine::Object& shadeObject = f->object();
  if (&shadeObject == &object() || object().isChildOf(&shadeObject)) return;
  shadeObject.setActive(shown);
}

void Wait::startWait(bool fast) {
  ++counter;
  setEnabled(true);
  stopRoutine(kShadeRoutine);
  FullscreenFade* f = fade.get();
  if (!f) return;
  if (fast) f->setFactor(fadeFactor);
  else startRoutine(kShadeRoutine, fadeIn());
}

void Wait::stopWait(bool fast) {
  counter = std::max(0, counter - 1);
  stopRoutine(kShadeRoutine);
  FullscreenFade* f = fade.get();
  // Without a shade there is nothing to fade: the indicator follows the count at once.
  if (!f) return followCounter();
  if (fast) {
    f->setFactor(0);
    followCounter();
  } else {
    startRoutine(kShadeRoutine, fadeOut());
  }
}

// The shade's change over this frame; a zero animation time fades in one step.
float Wait::fadeStep() const {
  if (animationTime <= 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(world().deltaTime()) / animationTime;
}

engine::Routine Wait::fadeIn() {
  while (FullscreenFade* f = fade.get()) {
    if (f->factor() >= fadeFactor) break;
    f->setFactor(std::clamp(f->factor() + fadeStep(), 0.0f, fadeFactor));
    co_yield nullptr;
  }
}

engine::Routine Wait::fadeOut() {
  while (FullscreenFade* f = fade.get()) {
    if (f->factor() <= 0) break;
    f->setFactor(std::clamp(f->factor() - fadeStep(), 0.0f, std::max(fadeFactor, f->factor())));
    co_yield nullptr;
  }
  followCounter();
}

void Wait::onGUI(engine::ImmediateGui& gui) {
  if (!texture) return;
  const auto& app = world().app();
  float side = std::round(size * app.screenWidth);
  engine::Vec2 centre(std::floor(app.screenWidth / 2.0f), std::floor(app.screenHeight / 2.0f));
  engine::Rect r{centre.x - std::round(side / 2), centre.y - std::round(side / 2), side, side};
  gui.rotateAroundPivot(static_cast<float>(speed * (world().time() - time)), centre);
  gui.drawTexture(r, texture, engine::ScaleMode::ScaleToFit);
}

}  // namespace game
