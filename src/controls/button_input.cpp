/*
 * Handles taps and drags of a bar button and passes them on as messages to its parents. A tap goes
 * through act() to forceClick(), which settles the selection before it announces the click. A drag
 * decides its gate, refusal and selection to restore at the start event, and gives the locks back
 * at the stop event. The free functions at the top are shared with ButtonDragInput, and
 * ButtonContainer sends a click back down to the button as an action.
 */
#include "controls/button_input.h"

#include "controls/gui_info.h"
#include "controls/my_button.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "input/input_specialization.h"
#include "objects/object_viewer.h"

namespace game {

// unclickedOnClick wins over deselectable. With it off, a selected button becomes false when
// deselectable and stays true otherwise.
bool selectionAfterClick(bool was, bool unclickedOnClick, bool deselectable) {
  return unclickedOnClick ? false : (deselectable ? !was : true);
}

MyButton::DragInfo moveDraggedButton(engine::Component& input, MyButton* button, engine::Vec2 position, bool pressed) {
  MyButton::DragInfo info;
  info.button = engine::Ref<engine::Object>(&input.object());
  info.position = position;
  if (button) {
    // The depth is kept, so a drag changes only x and y.
    button->setPosition({position.x, position.y, button->position().z});
    button->pressIcon(pressed);
  }
  input.sendMessageUpwards("ButtonContinueDragging", info);
  return info;
}

void dropDraggedButton(engine::Component& input, MyButton* button, const MyButton::DragInfo& info, bool announce) {
  // Comes before the message, so receivers find the button's drag already ended.
  if (button) button->stopDrag();
  if (announce) input.sendMessageUpwards("ButtonDragged", info);
}

void ButtonInput::describe(engine::TypeBuilder<ButtonInput>& b) {
  b.field("clickable", &ButtonInput::clickable)
      .field("draggable", &ButtonInput::draggable)
      .field("deselectable", &ButtonInput::deselectable)
      .field("unclickedOnClick", &ButtonInput::unclickedOnClick)
      .field("deselectOthers", &ButtonInput::deselectOthers)
      .field("selectOnClick", &ButtonInput::selectOnClick)
      .field("selectOnDrag", &ButtonInput::selectOnDrag)
      .field("respondsOnClicks", &ButtonInput::respondsOnClicks)
      .field("respondsOnDrags", &ButtonInput::respondsOnDrags)
      .field("sendDeactivations", &ButtonInput::sendDeactivations)
      .field("doNotDragIfSelected", &ButtonInput::doNotDragIfSelected)
      .field("dragGesture", &ButtonInput::dragGesture)
      .field("touchGesture", &ButtonInput::touchGesture)
      .field("playAudio", &ButtonInput::playAudio)
      .field("errorSound", &ButtonInput::errorSound)
      .field("viewer", &ButtonInput::viewer)
      .field("canSetupDrag", &ButtonInput::canSetupDrag)
      .field("canSetupTouch", &ButtonInput::canSetupTouch)
      .field("inputToLock", &ButtonInput::inputToLock)
      .field("inputObjectToLock", &ButtonInput::inputObjectToLock)
      .method("setupActions", &ButtonInput::setupActions)
      .method("act", &ButtonInput::act)
      .method("forceClick", &ButtonInput::forceClick)
      .method("unselect", &ButtonInput::unselect)
      .method("selectAndClick", &ButtonInput::selectAndClick)
      .method("audioPlay", &ButtonInput::audioPlay);
}

void ButtonInput::awake() {
  button = getComponent<MyButton>();
  audio = getComponent<engine::AudioSource>();
  // A configured reference is kept; only an unset one is looked up. The lookups precede
  // setupActions(), which works on the gestures found here.
  if (!viewer) viewer = getComponent<ObjectViewer>();
  if (!dragGesture) dragGesture = getComponent<DragGesture>();
  if (!touchGesture) touchGesture = getComponent<TouchGesture>();
  setupActions();
}

void ButtonInput::setupActions() {
  if (DragGesture* d = dragGesture.get(); d && canSetupDrag) d->setEnabled(draggable);
  // Since this never disables the gesture, act() tests clickable again for each tap.
  if (TouchGesture* t = touchGesture.get(); t && canSetupTouch && clickable) t->setEnabled(true);
}

void ButtonInput::act() {
  if (clickable && respondsOnClicks) forceClick(false);
}

void ButtonInput::forceClick(bool simple) {
  bool was = clicked;
  bool soundDue = false;
  if (!simple && (was || selectOnClick)) {
    clicked = selectionAfterClick(was, unclickedOnClick, deselectable);
    // Decided before the messages go out, because a receiver may call unselect() and change
    // clicked. A click on a selected button that is not deselectable leaves true as true and makes
    // no sound.
    soundDue = audio && playAudio && clicked != was;
    showSelection();
  }
  if (!was || sendDeactivations) sendMessageUpwards("ButtonClicked", &object());
  if (MyButton* b = button.get()) b->OnClick.raise();
  if (soundDue) invoke("audioPlay", 0, [this] { audioPlay(); });
}

void ButtonInput::unselect() {
  clicked = false;
  showSelection();
}

void ButtonInput::selectAndClick() {
  clicked = true;
  showSelection();
}

void ButtonInput::audioPlay() {
  if (engine::AudioSource* a = audio.get()) a->play();
}

void ButtonInput::holdLocks(bool locked) {
  if (InputSpecialization* s = inputToLock.get()) s->locked = locked;
  if (InputObject* o = inputObjectToLock.get()) o->locked = locked;
}

void ButtonInput::showSelection() {
  if (MyButton* b = button.get()) b->pressIcon(clicked);
}

void ButtonInput::drag(const DragGesture::DragInfo& info) {
  if (info.ping) return;  // a notice without content
  if (info.start) {
    // The gate is tested once: a drag that began is followed to its end even when the button stops being
    // draggable meanwhile, or its locks would stay held and its end never be announced.
    dragging_ = draggable && respondsOnDrags && !(doNotDragIfSelected && clicked);
    if (!dragging_) return;
    holdLocks(true);
    // Kept because clicked may be changed by others before the stop event restores it.
    selectionAtStart_ = clicked;
    ObjectViewer* v = viewer.get();
    engine::AudioSource* error = errorSound.get();
    // A refusal needs both a viewer and an error sound; with either unset the drag goes ahead. A
    // refused drag still counts as dragging and holds the locks until its stop event, but the
    // button stays put and no message is sent.
    refused_ = v && error && !v->draggable();
    if (refused_) {
      error->play();
    } else if (MyButton* b = button.get()) {
      engine::Vec3 p = b->position();
      startPosition_ = {p.x, p.y};
      b->startDrag();
    }
  }
  if (!dragging_) return;
  if (refused_) {
    if (info.stop) {
      refused_ = false;
      dragging_ = false;
      holdLocks(false);
    }
    return;
  }
  // The travel is added to the position saved at the start: (200, 80) and a delta of (15, -5) give
  // (215, 75). The pressed image asked for at the stop gives way to the restored selection's image
  // unless that restore is skipped.
  MyButton::DragInfo moved =
      moveDraggedButton(*this, button.get(), startPosition_ + info.delta(), info.stop && !unclickedOnClick);
  if (info.stop) {
    // Released before "ButtonDragged" goes out, so receivers find the locks free.
    holdLocks(false);
    dropDraggedButton(*this, button.get(), moved, deselectOthers);
    if (!selectOnDrag && !skipNextDeselect && !skipNextDeselect2) {
      clicked = selectionAtStart_;
      showSelection();
    }
    // Both flags end with this drag, even when selectOnDrag made them unneeded, so neither carries
    // over to a later one.
    skipNextDeselect = false;
    skipNextDeselect2 = false;
    dragging_ = false;
  } else if (info.start && deselectOthers) {
    // Only a drag whose end is announced is announced at its start: the bar's hold is released at the end.
    sendMessageUpwards("ButtonDragging", moved);
  }
}

void ButtonContainer::describe(engine::TypeBuilder<ButtonContainer>& b) {
  b.field("guiInfo", &ButtonContainer::guiInfo).method("ButtonClicked", &ButtonContainer::ButtonClicked);
}

void ButtonContainer::ButtonClicked(engine::Object* button) {
  // The action is sent first, so that the refresh follows it. A null button still causes the
  // refresh.
  if (button) world().send(button, "clickAction");
  if (GUIInfo* info = guiInfo.get()) info->change();
}

void SimpleButton::describe(engine::TypeBuilder<SimpleButton>& b) { b.method("act", &SimpleButton::act); }

void SimpleButton::act() { sendMessage("ActionSelected"); }

}  // namespace game
