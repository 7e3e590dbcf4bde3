/*
 * Logs a drag-to-open object from two sides: draggedExpansion is called with the direction when a
 * drag ends, while lateUpdate polls the state that is actually applied.
 */
#include "host/drag_animation_logger.h"

#include "engine/log.h"

namespace host {

void DragAnimationLogger::describe(engine::TypeBuilder<DragAnimationLogger>& b) {
  // The method is registered by name so that a broadcast can reach it.
  b.field("label", &DragAnimationLogger::label)
      .field("openText", &DragAnimationLogger::openText)
      .field("closedText", &DragAnimationLogger::closedText)
      .field("dragAnimation", &DragAnimationLogger::dragAnimation)
      .method("draggedExpansion", &DragAnimationLogger::draggedExpansion);
}

void DragAnimationLogger::say(const std::string& what) const { engine::Log::info(label + ": " + what); }

void DragAnimationLogger::draggedExpansion(bool opens) { say(opens ? "let go, opening" : "let go, closing"); }

void DragAnimationLogger::lateUpdate() {
  if (!dragAnimation) dragAnimation = getComponent<game::DragAnimation>();
  const game::DragAnimation* drag = dragAnimation.get();
  // shown_ starts empty, which equals neither true nor false, so the first reading is logged too.
  if (!drag || shown_ == drag->expanded) return;
  shown_ = drag->expanded;
  say(drag->expanded ? openText : closedText);
}

}  // namespace host
