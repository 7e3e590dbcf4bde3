#pragma once
// The touch behaviour of a bar button: a tap clicks the button (selection, pressed image, click sound, click
// event, "ButtonClicked" upwards); a drag moves it under the finger and tells its parents where it is.
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class GUIInfo;
class MyButton;

class ButtonInput : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ButtonInput>& b);

  bool clickable = false;  // taps click the button
  bool draggable = true;
  bool deselectable = false;      // a click on a selected button deselects it
  bool unclickedOnClick = false;  // a click never leaves the button selected
  bool deselectOthers = true;     // the end of a drag is announced with "ButtonDragged"
  bool selectOnClick = true;      // a click on an unselected button changes the selection
  bool selectOnDrag = false;
  bool respondsOnClicks = true;
  bool respondsOnDrags = true;
  bool sendDeactivations = false;  // a click on a selected button is announced too
  bool doNotDragIfSelected = false;
  bool playAudio = true;  // the click sound when a click changes the selection
  engine::Ref<engine::AudioSource> errorSound;
  bool canSetupDrag = true, canSetupTouch = true;

  bool clicked = false;                    // the button is selected
  bool skipNextDeselect = false;           // the next restore of the selection after a drag is skipped
  bool skipNextDeselect2 = false;          // a second such one-shot flag
  engine::Ref<MyButton> button;            // on the same object
  engine::Ref<engine::AudioSource> audio;  // the click sound, on the same object

  // The tap target: a click when the button is clickable and answers taps.
  void act();
  // The click; `simple` leaves the selection and the image alone.
  void forceClick(bool simple);
  // Clears the selection and shows the unpressed picture.
  void unselect();
  // Selects and shows the pressed picture; sends nothing.
  void selectAndClick();
  void audioPlay();

  void awake() override;

  // Drag gesture on this object enabled = draggable (with canSetupDrag); touch gesture enabled when clickable.
  void setupActions();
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
class SimpleButton : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SimpleButton>& b);
  void act();
};

}  // namespace game
