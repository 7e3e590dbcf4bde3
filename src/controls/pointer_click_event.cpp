/*
 * Passes a canvas click on to its listeners once the component's own state and the optional
 * animator condition allow it.
 */
#include "controls/pointer_click_event.h"

#include "engine/animation/animator.h"

namespace game {

void PointerClickEvent::describe(engine::TypeBuilder<PointerClickEvent>& b) {
  b.field("onClick", &PointerClickEvent::onClick).field("requiredBool", &PointerClickEvent::requiredBool);
}

void PointerClickEvent::onPointerClick(engine::PointerEventData&) {
  if (!isActiveAndEnabled()) return;
  if (!requiredBool.empty()) {
    const engine::Animator* look = getComponent<engine::Animator>();
    // Without an animator the condition cannot be checked, and the click counts.
    if (look && !look->getBool(requiredBool)) return;
  }
  onClick.raise();
}

}  // namespace game
