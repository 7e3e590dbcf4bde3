/*
 * Turns touch and drag events of the typed pipeline into bar-button behaviour. Both classes claim
 * points through their MyButton's area, choose their events with filter, and report an event as
 * handled with kHandled. ButtonDragInput shares its selection and drag steps with ButtonInput
 * through free functions; ButtonExpandInput previews its next state under the finger and commits
 * it in selection().
 */
#include "controls/button_drag_input.h"

#include "controls/bar_drag_info.h"
#include "controls/button_input.h"

namespace game {

namespace {
// A present answer: the event is handled (for a drag, the drag action starts or goes on).
constexpr int kHandled = 0;
}  // namespace

void ButtonDragInput::describe(engine::TypeBuilder<ButtonDragInput>& b) {
  b.field("clickable", &ButtonDragInput::clickable)
      .field("draggable", &ButtonDragInput::draggable)
      .field("deselectable", &ButtonDragInput::deselectable)
      .field("unclickedOnClick", &ButtonDragInput::unclickedOnClick)
      .field("deselectOthers", &ButtonDragInput::deselectOthers)
      .field("selectOnClick", &ButtonDragInput::selectOnClick)
      .method("setupActions", &ButtonDragInput::setupActions)
      .method("unselect", &ButtonDragInput::unselect);
}

void ButtonDragInput::awake() {
  InputControllerArea::awake();
  button = getComponent<MyButton>();
  setupActions();
}

// The mask is rebuilt from scratch, so this must run again after draggable or clickable changes.
// With the default flags, drags are let in and touches are left out.
void ButtonDragInput::setupActions() {
  filter = InputTypes::Utilities | InputTypes::TouchEvent | (draggable ? InputTypes::Drags : 0) |
           (clickable ? InputTypes::Touches : 0);
}

bool ButtonDragInput::inArea(engine::Vec2 point) {
  MyButton* b = button.get();
  return b && b->area().contains(point);
}

void ButtonDragInput::unselect() {
  clicked = false;
  if (MyButton* b = button.get()) b->pressIcon(false);
}

InputController::Mask ButtonDragInput::touch(const InputTypes::TouchInfo&, bool end) {
  if (!end) return kHandled;
  bool was = clicked;
  // selectOnClick guards only unselected buttons; a selected one goes through in either case, so
  // with deselectable it turns from true to false.
  if (was || selectOnClick) {
    clicked = selectionAfterClick(was, unclickedOnClick, deselectable);
    if (MyButton* b = button.get()) b->pressIcon(clicked);
  }
  // Tests the state before the click, so a button that unclickedOnClick keeps unselected still
  // announces its clicks.
  if (!was) sendMessageUpwards("ButtonClicked", &object());
  return kHandled;
}

InputController::Mask ButtonDragInput::drag(const InputTypes::DragInfo& info, bool end) {
  MyButton* b = button.get();
  const bool first = !inDragAction;
  if (first && b) {
    engine::Vec3 p = b->position();
    startPosition_ = {p.x, p.y};
    b->startDrag();
  }
  // The whole travel is added to the start position, not a sum of steps: a button at (100, 50)
  // with the finger gone from (10, 10) to (40, 10) lands at (130, 50).
  MyButton::DragInfo moved =
      moveDraggedButton(*this, b, startPosition_ + (info.stop - info.start), !end && !unclickedOnClick);
  if (end) {
    dropDraggedButton(*this, b, moved, deselectOthers);
  } else if (first && deselectOthers) {
    sendMessageUpwards("ButtonDragging", moved);
  }
  return kHandled;
}

void ButtonExpandInput::describe(engine::TypeBuilder<ButtonExpandInput>& b) {
  b.field("expanded", &ButtonExpandInput::expanded)
      .field("bar", &ButtonExpandInput::bar)
      .field("mainBar", &ButtonExpandInput::mainBar)
      .method("highlight", &ButtonExpandInput::highlight)
      .method("cancel", &ButtonExpandInput::cancel)
      .method("selection", &ButtonExpandInput::selection);
}

void ButtonExpandInput::awake() {
  InputControllerArea::awake();
  button = getComponent<MyButton>();
  filter = InputTypes::Drags | InputTypes::Touches | InputTypes::Utilities | InputTypes::TouchEvent;
  highlight(false);
  if (BarDragInfo* sub = bar.get()) sub->instantExpansion(expanded);
  if (BarDragInfo* main = mainBar.get(); main && expanded) main->setAllButtonsHidden(button.get(), true);
}

bool ButtonExpandInput::inArea(engine::Vec2 point) {
  MyButton* b = button.get();
  return b && b->area().contains(point);
}

void ButtonExpandInput::highlight(bool selected) {
  if (MyButton* b = button.get()) b->pressIcon(expanded != selected);
}

void ButtonExpandInput::cancel() { highlight(false); }

void ButtonExpandInput::selection() {
  // Must come before the flip: with expanded false this shows the pressed image, which is also the
  // resting image once expanded is true. After the flip it would show the old state.
  highlight(true);
  expanded = !expanded;
  if (BarDragInfo* main = mainBar.get()) main->setAllButtonsHidden(button.get(), expanded);
  // The argument stands for closing, hence the negation: it is false when the sub-bar opens.
  if (BarDragInfo* sub = bar.get()) sub->animate(!expanded);
}

InputController::Mask ButtonExpandInput::touch(const InputTypes::TouchInfo&, bool end) {
  if (end) selection();
  else highlight(true);
  return kHandled;
}

InputController::Mask ButtonExpandInput::drag(const InputTypes::DragInfo&, bool end) {
  if (toExtern) {
    highlight(false);
  } else {
    highlight(true);
    if (end) selection();
  }
  return kHandled;
}

// Drops the preview, so the image shows the current expanded state again, and returns no mask,
// unlike the touch and drag handlers.
InputController::Mask ButtonExpandInput::unacceptedAction(int, const std::any&, bool) {
  highlight(false);
  return std::nullopt;
}

}  // namespace game
