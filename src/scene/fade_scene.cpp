/*
 * Drives the veil's factor from a FadeClock, one step at each end of frame, until the fade time
 * has passed. The entering fade then broadcasts that the scene is shown, and does so even when
 * fading is switched off.
 */
#include "scene/fade_scene.h"

#include <algorithm>

#include "engine/world.h"

namespace game {

FadeClock::FadeClock(engine::World& world) : world_(world), baseTime_(world.time()), lastFrame_(world.frame()) {}

double FadeClock::elapsed() {
  // Stopped time is added at most once per frame, however often this is read. The frame in which
  // the clock was made adds nothing.
  if (world_.frame() != lastFrame_) {
    lastFrame_ = world_.frame();
    if (world_.timeScale() == 0) stoppedTime_ += world_.unscaledDeltaTime();
  }
  return world_.time() - baseTime_ + stoppedTime_;
}

void FadeScene::describe(engine::TypeBuilder<FadeScene>& b) {
  b.field("fadeInFadeIn", &FadeScene::fadeInFadeIn)
      .field("fadeInFadeOut", &FadeScene::fadeInFadeOut)
      .field("skipFrames", &FadeScene::skipFrames)
      .field("fadeTime", &FadeScene::fadeTime)
      .field("fadeEffect", &FadeScene::fadeEffect);
}

engine::Routine FadeScene::fade(bool isFadeIn) {
  if (!(isFadeIn ? fadeInFadeIn : fadeInFadeOut)) {
    co_yield nullptr;
    if (isFadeIn) broadcastMessage("sceneCompletelyShowed");
    co_return;
  }
  // When entering, the veil turns black before the skipped frames, so the scene stays covered
  // while they pass.
  if (isFadeIn)
    if (FullscreenFade* veil = fadeEffect.get()) veil->setFactor(1);
  for (int i = 0; i < skipFrames; ++i) co_yield engine::WaitEndOfFrame{};
  // The clock is made after the skipped frames so that they do not use up fade time.
  FadeClock clock(world());
  co_yield engine::WaitEndOfFrame{};
  for (;;) {
    const double elapsed = clock.elapsed();
    // With fadeTime 2 and 0.5 s elapsed, part is 0.25: the factor is 0.75 when entering and 0.25
    // when leaving.
    const double part = fadeTime > 0 ? elapsed / fadeTime : 1;
    if (FullscreenFade* veil = fadeEffect.get())
      veil->setFactor(static_cast<float>(std::clamp(isFadeIn ? 1 - part : part, 0.0, 1.0)));
    // Tested after painting, so the last pass has a part of at least 1 and the clamp leaves the
    // factor at exactly 0 or 1.
    if (elapsed > fadeTime) break;
    co_yield engine::WaitEndOfFrame{};
  }
  if (isFadeIn) broadcastMessage("sceneCompletelyShowed");
}

}  // namespace game
