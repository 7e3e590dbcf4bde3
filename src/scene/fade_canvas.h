#pragma once
// Interface fades. FadeCanvas moves an interface group's alpha to 1 or 0 over `fadeTime` seconds and then
// calls back; Fade fades its image out when enabled and back in when disabled, on real time.
#include <functional>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace game {

class FadeCanvas : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FadeCanvas>& b);

  float fadeTime = 1;
  engine::Ref<engine::CanvasGroup> canvasGroup;  // the group on the same object when not configured

  // Fades the group in (alpha to 1) or out (alpha to 0), then calls endAction when given. A new call replaces
  // a fade in progress, starting from the current alpha.
  void Fade(bool fadeIn, std::function<void()> endAction = {});

 private:
  engine::Routine fade(bool fadeIn, std::function<void()> endAction);
};

class Fade : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Fade>& b);

  float fadeTime = 1;
  engine::Ref<engine::Graphic> image;  // the image on the same object when not configured

  void onEnable() override;
  void onDisable() override;

 private:
  void fadeTo(float alpha);
};

}  // namespace game
