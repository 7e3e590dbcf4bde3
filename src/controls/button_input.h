#pragma once
// The touch behaviour of a bar button: a tap clicks the button (selection, pressed image, click sound, click
// event, "ButtonClicked" upwards); a drag moves it under the finger and tells its parents where it is.
#include "controls/my_button.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/drag_gesture.h"
#include "input/touch_gesture.h"

namespace game {

class GUIInfo;
class InputObject;
class InputSpecialization;
class ObjectViewer;

// The selection a click leaves: never selected with unclickedOnClick, toggled when deselectable, else selected.
bool selectionAfterClick(bool was, bool unclickedOnClick, bool deselectable);
// A step of a bar-button drag: the button moves to `position` (pixels), shows the pressed image or the normal
// one, and "ButtonContinueDragging" goes upwards from the input's object. Returns what was sent.
MyButton::DragInfo moveDraggedButton(engine::Component& input, MyButton* button, engine::Vec2 position, bool pressed);
// The end of a bar-button drag: the button fades back to its active look, and with `announce`
// "ButtonDragged" goes upwards.
void dropDraggedButton(engine::Component& input, MyButton* button, const MyButton::DragInfo& info, bool announce);

class ButtonInput : public engine::Behaviour, public TouchGesture::ITouchGesture, public DragGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ButtonInput>& b);

  bool clickable = false;  // taps click the button
  bool draggable = true;
  bool deselectable = false;      // a click on a selected button deselects it
  bool unclickedOnClick = false;  // a click never leaves the button selected; no pressed image after a drag
  bool deselectOthers = true;     // a drag is announced with "ButtonDragging" and "ButtonDragged"
  bool selectOnClick = true;      // a click on an unselected button changes the selection
  bool selectOnDrag = false;      // keep the selection as a drag left it instead of restoring it
  bool respondsOnClicks = true;
  bool respondsOnDrags = true;
  bool sendDeactivations = false;  // a click on a selected button is announced too
  bool doNotDragIfSelected = false;
  engine::Ref<DragGesture> dragGesture;         // the one on the same object when unset
  engine::Ref<TouchGesture> touchGesture;       // the one on the same object when unset
  bool playAudio = true;                        // the click sound when a click changes the selection
  engine::Ref<engine::AudioSource> errorSound;  // played when a drag is refused
  bool canSetupDrag = true, canSetupTouch = true;
  engine::Ref<InputSpecialization> inputToLock;  // locked during a drag
  engine::Ref<InputObject> inputObjectToLock;    // locked during a drag

  bool clicked = false;              // the button is selected
  bool skipNextDeselect = false;     // the next restore of the selection after a drag is skipped
  bool skipNextDeselect2 = false;    // a second such one-shot flag
  engine::Ref<MyButton> button;      // on the same object
  engine::Ref<ObjectViewer> viewer;  // whose chosen item the button carries: configured, else the one on this object
  engine::Ref<engine::AudioSource> audio;  // the click sound, on the same object

  // The drag gesture follows `draggable`; the touch gesture is switched on when clickable (never off).
  void setupActions();
  // The tap target: a click when the button is clickable and answers taps.
  void act() override;
  // The click; `simple` leaves the selection and the image alone.
  void forceClick(bool simple);
  // Clears the selection and shows the unpressed picture.
  void unselect();
  // Selects and shows the pressed picture; sends nothing.
  void selectAndClick();
  void audioPlay();
  // The drag target. Whether the button may be dragged is decided at the drag's first event; an accepted
  // drag is followed to its last event, so the locks and the end announcement always come.
  void drag(const DragGesture::DragInfo& info) override;
  // Between the first and the last event of an accepted or refused drag.
  bool dragging() const { return dragging_; }

  void awake() override;

 private:
  void holdLocks(bool locked);
  void showSelection();

  engine::Vec2 startPosition_{0};  // the button's position when the drag began, pixels
  bool dragging_ = false;
  bool refused_ = false;           // the viewer's item may not be dragged: the drag's events are ignored
  bool selectionAtStart_ = false;  // `clicked` when the drag began
};

// A parent of buttons that turns a click into the clicked button's own action ("clickAction").
class ButtonContainer : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ButtonContainer>& b);
  engine::Ref<GUIInfo> guiInfo;  // refreshed after a click, when set
  void ButtonClicked(engine::Object* button);
};

// A tap target that sends "ActionSelected" to its own object.
class SimpleButton : public engine::Behaviour, public TouchGesture::ITouchGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SimpleButton>& b);
  void act() override;
};

}  // namespace game
