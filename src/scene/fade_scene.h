#pragma once
// The step that fades the screen from black when the scene is entered and to black when it is left, through
// the full-screen veil. "sceneCompletelyShowed" goes to its object's hierarchy once the scene is shown.
#include "engine/ref.h"
#include "scene/fullscreen_fade.h"
#include "scene/swap_scene_action.h"

namespace game {

// Seconds passed since it was made: game time, but while the time scale is 0 (a stopped scene being left)
// the unscaled frame time counts, so a fade still ends.
class FadeClock {
 public:
  explicit FadeClock(engine::World& world);
  // Call once per frame before reading.
  double elapsed();

 private:
  engine::World& world_;
  double baseTime_;
  double stoppedTime_ = 0;  // unscaled seconds of frames run at time scale 0
  long lastFrame_;
};

class FadeScene : public SwapSceneAction {
 public:
  using Base = SwapSceneAction;
  static void describe(engine::TypeBuilder<FadeScene>& b);

  bool fadeInFadeIn = true;   // fade from black when entering
  bool fadeInFadeOut = true;  // fade to black when leaving
  int skipFrames = 0;         // frames the black holds before a fade begins
  float fadeTime = 2;         // seconds
  engine::Ref<FullscreenFade> fadeEffect;

  engine::Routine fade(bool isFadeIn) override;
};

}  // namespace game
