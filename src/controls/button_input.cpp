#include "controls/button_input.h"

#include "controls/gui_info.h"
#include "controls/my_button.h"
#include "engine/world.h"
#include "input/drag_gesture.h"
#include "input/touch_gesture.h"

namespace game {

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
      .field("playAudio", &ButtonInput::playAudio)
      .field("errorSound", &ButtonInput::errorSound)
      .field("canSetupDrag", &ButtonInput::canSetupDrag)
      .field("canSetupTouch", &ButtonInput::canSetupTouch)
      .method("act", &ButtonInput::act)
      .method("forceClick", &ButtonInput::forceClick)
      .method("unselect", &ButtonInput::unselect)
      .method("selectAndClick", &ButtonInput::selectAndClick)
      .method("audioPlay", &ButtonInput::audioPlay);
}

void ButtonInput::awake() {
  button = getComponent<MyButton>();
  audio = getComponent<engine::AudioSource>();
}

void ButtonInput::act() {
  if (clickable && respondsOnClicks) forceClick(false);
}

void ButtonInput::forceClick(bool simple) {
  bool was = clicked;
  bool soundDue = false;
  if (!simple && (was || selectOnClick)) {
    clicked = unclickedOnClick ? false : (deselectable ? !was : true);
    soundDue = audio && playAudio && clicked != was;
    if (MyButton* b = button.get()) b->pressIcon(clicked);
  }
  if (!was || sendDeactivations) sendMessageUpwards("ButtonClicked", &object());
  if (MyButton* b = button.get()) b->OnClick.raise();
  if (soundDue) invoke("audioPlay", 0, [this] { audioPlay(); });
}

void ButtonInput::unselect() {
  clicked = false;
  if (MyButton* b = button.get()) b->pressIcon(false);
}

void ButtonInput::selectAndClick() {
  clicked = true;
  if (MyButton* b = button.get()) b->pressIcon(true);
}

void ButtonInput::audioPlay() {
  if (engine::AudioSource* a = audio.get()) a->play();
}

void ButtonInput::setupActions() {
  if (auto* drag = getComponent<DragGesture>(); drag && canSetupDrag) drag->setEnabled(draggable);
  if (auto* touch = getComponent<TouchGesture>(); touch && canSetupTouch && clickable) touch->setEnabled(true);
}

void ButtonContainer::describe(engine::TypeBuilder<ButtonContainer>& b) {
  b.field("guiInfo", &ButtonContainer::guiInfo).method("ButtonClicked", &ButtonContainer::ButtonClicked);
}

void ButtonContainer::ButtonClicked(engine::Object* button) {
  if (button) world().send(button, "clickAction");
  if (GUIInfo* info = guiInfo.get()) info->change();
}

void SimpleButton::describe(engine::TypeBuilder<SimpleButton>& b) { b.method("act", &SimpleButton::act); }

void SimpleButton::act() { sendMessage("ActionSelected"); }

}  // namespace game
