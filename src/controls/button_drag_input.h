#pragma once
// Bar buttons on the older typed-event pipeline. ButtonDragInput is a click-and-drag button that sends the
// same messages upwards as ButtonInput; ButtonExpandInput opens and closes a sub-bar and hides the other
// buttons of its main bar while the sub-bar is open.
#include <optional>

#include "controls/my_button.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/input_controller.h"

namespace game {

class BarDragInfo;

class ButtonDragInput : public InputControllerArea {
 public:
  using Base = InputControllerArea;
  static void describe(engine::TypeBuilder<ButtonDragInput>& b);

  bool clickable = false;
  bool draggable = true;
  bool deselectable = false;      // a click on a selected button deselects it
  bool unclickedOnClick = false;  // a click never leaves the button selected; never pressed while dragged
  bool deselectOthers = true;     // a drag is announced with "ButtonDragging" and "ButtonDragged"
  bool selectOnClick = true;      // a click on an unselected button changes the selection

  bool clicked = false;          // the button is selected
  engine::Ref<MyButton> button;  // on the same object

  // The filter: utilities and touch events, plus drags when draggable, plus touches when clickable.
  void setupActions();
  bool inArea(engine::Vec2 point) override;
  // Clears the selection and shows the unpressed picture.
  void unselect();
  // A click at the end of a touch: selection, image, "ButtonClicked" upwards when it was unselected.
  Mask touch(const InputTypes::TouchInfo& info, bool end) override;
  // The button follows the finger and tells its parents where it is.
  Mask drag(const InputTypes::DragInfo& info, bool end) override;

  void awake() override;

 private:
  engine::Vec2 startPosition_{0};  // the button's position when the drag began, pixels
};

class ButtonExpandInput : public InputControllerArea {
 public:
  using Base = InputControllerArea;
  static void describe(engine::TypeBuilder<ButtonExpandInput>& b);

  bool expanded = false;             // the sub-bar is open
  engine::Ref<BarDragInfo> bar;      // the sub-bar this button opens and closes
  engine::Ref<BarDragInfo> mainBar;  // whose other buttons are hidden while the sub-bar is open
  engine::Ref<MyButton> button;      // on the same object

  bool inArea(engine::Vec2 point) override;
  // Shows the pressed image exactly when `expanded` differs from `selected`: under a finger the button
  // previews the state a release would give.
  void highlight(bool selected);
  void cancel();
  // Flips `expanded`: the main bar hides its other buttons exactly when open, the sub-bar animates.
  void selection();
  Mask touch(const InputTypes::TouchInfo& info, bool end) override;
  // A release over the button flips it; a release outside leaves it as it was.
  Mask drag(const InputTypes::DragInfo& info, bool end) override;
  Mask unacceptedAction(int type, const std::any& info, bool end) override;

  void awake() override;
};

}  // namespace game
