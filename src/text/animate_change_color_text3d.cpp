/*
 * Fades a text's colour in a routine named "colour", with a propagator that sets off several such
 * fades. awake() picks the text component, doChange() starts the routine, and each step computes
 * the colour from the time passed since the start, not from the previous step, so uneven frames
 * build up no error.
 */
#include "text/animate_change_color_text3d.h"

#include <algorithm>

#include "controls/push_button.h"
#include "engine/render/render_codecs.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "engine/world.h"

namespace game {

void AnimateChangeColorText3D::describe(engine::TypeBuilder<AnimateChangeColorText3D>& b) {
  b.field("startColor", &AnimateChangeColorText3D::startColor)
      .field("endColor", &AnimateChangeColorText3D::endColor)
      .field("duration", &AnimateChangeColorText3D::duration)
      .method("doChange", &AnimateChangeColorText3D::doChange);
}

void AnimateChangeColorText3D::awake() {
  advancedText = getComponent<engine::RichText>();
  if (!advancedText) text3D = getComponent<engine::TextMesh>();
}

void AnimateChangeColorText3D::doChange() {
  // Ends a fade still under way, so that the new one alone writes the colour.
  stopRoutine("colour");
  startRoutine("colour", animate());
}

void AnimateChangeColorText3D::setColor(const engine::Color& c) {
  if (engine::RichText* rich = advancedText.get()) rich->color = c;
  else if (engine::TextMesh* text = text3D.get()) text->color = c;
}

engine::Routine AnimateChangeColorText3D::animate() {
  const double t0 = world().time();
  setColor(startColor);
  float t = 0;
  while (t < 1) {
    co_yield nullptr;
    // With duration 2 and 0.5 seconds passed, t is 0.25; past 2 seconds the clamp gives exactly 1,
    // so the last colour is endColor. A zero or negative duration skips the division and arrives
    // at the first step after the yield.
    t = duration > 0 ? std::clamp(static_cast<float>((world().time() - t0) / duration), 0.0f, 1.0f) : 1.0f;
    setColor(engine::maths::lerp(startColor, endColor, t));
  }
  co_yield nullptr;
  if (resizeText* button = getComponent<resizeText>()) button->setEnabled(true);
}

void AnimateChangeColorText3DPropagator::describe(engine::TypeBuilder<AnimateChangeColorText3DPropagator>& b) {
  b.field("changers", &AnimateChangeColorText3DPropagator::changers)
      .method("doChange", &AnimateChangeColorText3DPropagator::doChange);
}

void AnimateChangeColorText3DPropagator::doChange() {
  for (const auto& ref : changers)
    if (AnimateChangeColorText3D* changer = ref.get()) changer->doChange();
}

}  // namespace game
