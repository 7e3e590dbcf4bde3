/*
 * Follows a dragged button over the drop areas and routes its effects. Each drag step looks up the
 * area under the button, moves the light there and reports hover changes; the release removes the
 * light and runs the area's action. oldArea carries the last hovered area from one step to the
 * next.
 */
#include "objects/input_highlighter_button.h"

#include "controls/bar_drag_info.h"
#include "objects/area_action_base.h"
#include "objects/drop_area.h"
#include "objects/object_viewer.h"

namespace game {

void InputHighlighterButton::describe(engine::TypeBuilder<InputHighlighterButton>& b) {
  b.field("type", &InputHighlighterButton::type)
      .field("bar", &InputHighlighterButton::bar)
      .method("ButtonContinueDragging", &InputHighlighterButton::ButtonContinueDragging)
      .method("ButtonDragged", &InputHighlighterButton::ButtonDragged);
}

void InputHighlighterButton::awake() {
  if (!viewer) viewer = getComponent<ObjectViewer>();
}

DropArea* InputHighlighterButton::areaUnderButton() {
  BarDragInfo* b = bar.get();
  MyButton* button = getComponent<MyButton>();
  if (!b || !button) return nullptr;
  engine::Vec3 p = button->position();
  engine::Vec2 point{p.x, p.y};
  return properties ? b->getArea(point, type, *properties) : b->getArea(point, type);
}

void InputHighlighterButton::selectArea(DropArea* area, bool sel) {
  if (!area) return;
  AreaSelector* selector = area->getComponent<AreaSelector>();
  if (selector && selector->enabled() && selector->lightsFor(type)) selector->selectArea(sel, nullptr);
}

void InputHighlighterButton::unlight(DropArea* area) {
  // A selector switched off while it was lit would otherwise keep its glow: unlighting does not ask whether
  // it is enabled.
  if (!area) return;
  AreaSelector* selector = area->getComponent<AreaSelector>();
  if (selector && selector->lightsFor(type)) selector->selectArea(false, nullptr);
}

namespace {
void partial(DropArea* area, InputHighlighterButton::DraggingType type, bool highlight) {
  if (!area) return;
  if (auto* d = area->getComponent<AreaActionDispatcher>()) d->dispatchPartialAction(type, highlight);
}
}  // namespace

void InputHighlighterButton::ButtonContinueDragging(const MyButton::DragInfo& /*info*/) {
  DropArea* area = areaUnderButton();
  DropArea* old = oldArea.get();
  // Unlighting comes first because old and new are often the same area, which must end the step
  // lit.
  unlight(old);
  selectArea(area, true);
  // Hover calls go out only on a change: moving from A to B sends false to A and true to B, and
  // resting on B sends nothing more.
  if (area != old) {
    partial(old, type, false);
    partial(area, type, true);
  }
  oldArea = area;
}

void InputHighlighterButton::ButtonDragged(const MyButton::DragInfo& /*info*/) {
  DropArea* area = areaUnderButton();
  DropArea* old = oldArea.get();
  unlight(old);
  // The release looks the area up afresh, so it can differ from the last hovered one, and both are
  // unlit.
  unlight(area);
  // When released over the hovered area, no hover end is sent; that area gets dispatchAction()
  // instead.
  if (area != old && old) partial(old, type, false);
  oldArea = nullptr;
  if (!area) return;
  if (auto* d = area->getComponent<AreaActionDispatcher>()) d->dispatchAction(type);
  if (ObjectViewer* v = viewer.get()) v->draggableStatus = false;
}

}  // namespace game
