/*
 * Slides a panel along world y between the height it starts at and that of a reference object.
 * enable() and disable() raise an event and start the slide() routine, which moves the panel frame
 * by frame through place(); land() finishes the move at once when the object is inactive. While
 * completed_ is false, slidingIn_ holds the direction and expanded still holds the previous
 * result. The helper component and the script step drive the same two calls.
 */
#include "sequences/hide_dr_nidora.h"

#include <algorithm>

#include "engine/component_log.h"
#include "engine/world.h"

namespace game {

void HideDrNidora::describe(engine::TypeBuilder<HideDrNidora>& b) {
  b.field("speed", &HideDrNidora::speed)
      .field("curve", &HideDrNidora::curve)
      .field("startClosed", &HideDrNidora::startClosed)
      .field("hiddenReference", &HideDrNidora::hiddenReference)
      .field("showed", &HideDrNidora::showed)
      .field("hidden", &HideDrNidora::hidden)
      .field("naturalPosition", &HideDrNidora::naturalPosition)
      .field("hiddenPosition", &HideDrNidora::hiddenPosition)
      .field("expanded", &HideDrNidora::expanded)
      .method("enable", &HideDrNidora::enable)
      .method("disable", &HideDrNidora::disable);
}

void HideDrNidora::awake() { initialize(); }

void HideDrNidora::initialize() {
  // A second run would take the height of a moved panel as the natural one. enable() and disable()
  // come through here too, so they also work ahead of awake().
  if (initialized_) return;
  initialized_ = true;
  naturalPosition = transform().position().y;
  if (engine::Object* ref = hiddenReference.get()) hiddenPosition = ref->transform().position().y;
  else {
    engine::logError(*this, "no `hiddenReference`: the panel hides at its natural height");
    hiddenPosition = naturalPosition;
  }
  expanded = !startClosed;
  place(expanded ? 0.f : 1.f);
  completed_ = true;
}

// q is the share of the way before easing: 0 is the natural height, 1 the hidden one.
void HideDrNidora::place(float q) {
  engine::Vec3 p = transform().position();
  p.y = Easer::Ease(curve, naturalPosition, hiddenPosition, q);
  transform().setPosition(p);
}

void HideDrNidora::enable() {
  initialize();
  // At rest expanded decides, during a slide its direction, so a repeated call neither raises the
  // event again nor restarts the slide.
  if (completed_ ? expanded : slidingIn_) return;
  showed.raise();
  startSlide(true);
}

void HideDrNidora::disable(bool /*fast*/) {
  initialize();
  if (completed_ ? !expanded : !slidingIn_) return;
  hidden.raise();
  startSlide(false);
}

void HideDrNidora::startSlide(bool in) {
  // Both flags are set before either branch, because land() returns early while completed_ is true
  // and takes its target from slidingIn_.
  completed_ = false;
  slidingIn_ = in;
  stopRoutine(slide_);
  if (object().activeInHierarchy()) slide_ = startRoutine(slide(in));
  else land();  // an inactive panel cannot slide
}

engine::Routine HideDrNidora::slide(bool in) {
  const double start = world().time();
  for (;;) {
    co_yield nullptr;
    // With speed 0.1, four seconds give p = 0.4: q is 0.6 on the way in and 0.4 on the way out.
    const float p = static_cast<float>((world().time() - start) * speed);
    // The last frame overshoots p = 1: the curve is read at its end, never past it.
    const float q = std::clamp(in ? 1 - p : p, 0.f, 1.f);
    place(q);
    if (p > 1) break;
  }
  completed_ = true;
  expanded = in;
}

// Routines survive a disabled component but not a deactivated object.
void HideDrNidora::onDisable() {
  if (!object().activeInHierarchy()) land();
}

void HideDrNidora::land() {
  if (completed_) return;
  stopRoutine(slide_);
  place(slidingIn_ ? 0.f : 1.f);
  completed_ = true;
  expanded = slidingIn_;
}

void HideDrNidoraHelper::describe(engine::TypeBuilder<HideDrNidoraHelper>& b) {
  b.field("box", &HideDrNidoraHelper::box);
}

void HideDrNidoraHelper::onEnable() {
  if (HideDrNidora* b = box.get()) b->enable();
}

void HideDrNidoraHelper::onDisable() {
  if (HideDrNidora* b = box.get()) b->disable(false);
}

void SequenceShowHideDrNidora::describe(engine::TypeBuilder<SequenceShowHideDrNidora>& b) {
  b.field("drNidora", &SequenceShowHideDrNidora::drNidora).field("activate", &SequenceShowHideDrNidora::activate);
}

engine::Routine SequenceShowHideDrNidora::act(SwapScene* /*scene*/) {
  if (HideDrNidora* panel = drNidora.get()) {
    if (activate) panel->enable();
    else panel->disable(false);
  }
  co_return;
}

}  // namespace game
