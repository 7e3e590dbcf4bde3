/*
 * Applies an offset written from outside to a canvas element, measured each time from the position
 * captured in start, so successive offsets do not add up.
 */
#include "controls/move_icon.h"

#include "engine/component_log.h"

namespace game {

void MoveIcon::describe(engine::TypeBuilder<MoveIcon>& b) { b.field("currentX", &MoveIcon::currentX); }

void MoveIcon::start() {
  rectTransform = getComponent<engine::RectTransform>();
  if (engine::RectTransform* r = rectTransform.get()) position = r->anchoredPosition();
  else engine::logError(*this, "needs a RectTransform on its object: nothing is moved");
}

void MoveIcon::update() {
  // Both values begin at 0, so the element is first written when the offset leaves 0.
  if (currentX == oldX) return;
  oldX = currentX;
  if (engine::RectTransform* r = rectTransform.get()) r->setAnchoredPosition({position.x + currentX, position.y});
}

}  // namespace game
