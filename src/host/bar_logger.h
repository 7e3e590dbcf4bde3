#pragma once
// A demonstration component on an item bar that writes to the log what a player sees the bar do: "LABEL:
// open" and "LABEL: closed" when its expansion reaches 1 or 0 (the first reading as it stands), and every
// message of a dragged button with the button, its position and the drop area the bar finds under it
// ("LABEL: ButtonContinueDragging Bottle at (540, 900) over Baby"), and each button's control synchroniser
// switching it on or off ("LABEL: Bottle on"; the first reading as it stands).
// IconBarLogger does the same for a bar of the sliding icon bar: "LABEL: open" once it has slid in, "LABEL:
// hidden" once it has slid away (the first reading as it stands), and, on the main bar, "LABEL: NAME selected"
// when a dropped icon becomes the panel's selected one.
#include <string>
#include <vector>

#include "controls/bar_drag_info.h"
#include "controls/icon_pannel.h"
#include "controls/my_button.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace host {

class BarLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BarLogger>& b);
  std::string label = "bar";
  engine::Ref<game::BarDragInfo> bar;  // missing: the one on this object

  void ButtonContinueDragging(const game::MyButton::DragInfo& info) { step("ButtonContinueDragging", info); }
  void ButtonDragging(const game::MyButton::DragInfo& info) { step("ButtonDragging", info); }
  void ButtonDragged(const game::MyButton::DragInfo& info) { step("ButtonDragged", info); }
  void lateUpdate() override;

 private:
  game::BarDragInfo* target();
  void step(const char* message, const game::MyButton::DragInfo& info);
  void showMatches(const game::BarDragInfo& b);
  enum class Shown { Nothing, Open, Closed };
  Shown shown_ = Shown::Nothing;
  struct ShownMatch {
    engine::Ref<engine::Object> button;
    bool on = false;
  };
  std::vector<ShownMatch> matches_;
};

class IconBarLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<IconBarLogger>& b);
  std::string label = "icon bar";
  engine::Ref<game::DraggableInputStateMachine> bar;  // missing: the one on this object

  void lateUpdate() override;

 private:
  enum class Shown { Nothing, Open, Hidden };
  Shown shown_ = Shown::Nothing;
  engine::Ref<game::Icon> selected_;
};

}  // namespace host
