/*
 * Moves a bar by a drag gesture, measured from where the drag began, and has it animate fully open
 * or closed on release or on a swipe. BarInput adds the retraction hold that lasts for the drag.
 */
#include "controls/bar_input.h"

#include <algorithm>

#include "controls/bar_drag_info.h"
#include "engine/app.h"
#include "engine/world.h"

namespace game {

void BarDragInput::describe(engine::TypeBuilder<BarDragInput>& b) {
  b.field("dragPower", &BarDragInput::dragPower)
      .field("minimumTresholdInContraction", &BarDragInput::minimumTresholdInContraction)
      .field("minimumTresholdInExpansion", &BarDragInput::minimumTresholdInExpansion)
      .field("bar", &BarDragInput::bar);
}

void BarDragInput::drag(const DragGesture::DragInfo& info) {
  BarDragInfo* target = bar.get();
  if (!target || info.ping) return;
  if (info.start) {
    startExpansion = target->expansion;
    dragStarted();
  }
  const float height = static_cast<float>(world().app().screenHeight);
  const float e = std::clamp(startExpansion - dragPower * info.delta().y / height, 0.0f, 1.0f);
  target->setupPositions(e);
  // A bar that began below half closes again unless the drag opened it as far as
  // minimumTresholdInExpansion; any other closes once it is at least minimumTresholdInContraction
  // away from fully open.
  contract_ = startExpansion < 0.5f ? e < minimumTresholdInExpansion : 1 - e >= minimumTresholdInContraction;
  if (info.stop) {
    dragEnded();
    target->animate(contract_);
  }
}

void BarDragInput::swipe(engine::Vec2 direction) {
  if (BarDragInfo* target = bar.get()) target->animate(swipeCloses(direction));
}

void BarInput::describe(engine::TypeBuilder<BarInput>&) {}

void BarInput::onEnable() {
  if (!bar) bar = getComponent<BarDragInfo>();
}

// drag checks `bar` before it calls this hook.
void BarInput::dragStarted() { bar->stopAutoRetract(); }

void BarInput::dragEnded() { bar->autoRetract(); }

}  // namespace game
