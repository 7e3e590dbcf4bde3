/*
 * Two ways to fade. FadeCanvas runs its own coroutine that changes the group's alpha a little each
 * frame and ends with a callback, while Fade hands the whole change to the graphic and keeps no
 * state of its progress.
 */
#include "scene/fade_canvas.h"

#include "engine/component_log.h"
#include "engine/world.h"

namespace game {

void FadeCanvas::describe(engine::TypeBuilder<FadeCanvas>& b) {
  b.field("fadeTime", &FadeCanvas::fadeTime).field("canvasGroup", &FadeCanvas::canvasGroup);
}

void FadeCanvas::Fade(bool fadeIn, std::function<void()> endAction) {
  // This stops all routines of the component, not just an earlier fade. The endAction of a fade
  // stopped this way is not called.
  stopAllRoutines();
  startRoutine(std::string("fade"), fade(fadeIn, std::move(endAction)));
}

engine::Routine FadeCanvas::fade(bool fadeIn, std::function<void()> endAction) {
  if (!canvasGroup) canvasGroup = getComponent<engine::CanvasGroup>();
  if (!canvasGroup) {
    engine::logError(*this, "no canvas group to fade");
    co_return;
  }
  // A zero fade time jumps to the end rather than dividing by it.
  const float time = fadeTime > 0 ? fadeTime : 0;
  for (;;) {
    // The group may be destroyed between frames, so the Ref is read again after each yield. If it
    // has gone, the routine ends without calling endAction.
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) co_return;
    if (fadeIn ? group->alpha >= 1 : group->alpha <= 0) break;
    if (time == 0) break;
    // With fadeTime 2 and a frame of 0.5 s the step is 0.25, so a full fade takes four steps and
    // one starting at alpha 0.5 takes two.
    const float step = static_cast<float>(world().deltaTime()) / time;
    group->alpha += fadeIn ? step : -step;
    co_yield nullptr;
  }
  // The last step can overshoot, so alpha is set to its exact end value before the callback runs.
  if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha = fadeIn ? 1.0f : 0.0f;
  if (endAction) endAction();
}

void Fade::describe(engine::TypeBuilder<Fade>& b) { b.field("fadeTime", &Fade::fadeTime).field("image", &Fade::image); }

void Fade::fadeTo(float alpha) {
  if (!image) image = getComponent<engine::Graphic>();
  if (engine::Graphic* g = image.get()) g->crossFadeAlpha(alpha, fadeTime, true);
  else engine::logError(*this, "no image to fade");
}

void Fade::onEnable() { fadeTo(0); }
void Fade::onDisable() { fadeTo(1); }

}  // namespace game
