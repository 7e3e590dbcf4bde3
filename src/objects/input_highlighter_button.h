#pragma once
// The drag-and-drop router of a draggable bar button: while the button is dragged it lights the area under
// it and tells the area's actions of the hover; on release it runs the area's actions of the button's kind.
// Holds the kinds of dragged items shared by bar buttons, drop areas and area actions.
#include <optional>
#include <vector>

#include "controls/my_button.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/slot_object.h"

namespace game {

class BarDragInfo;
class DropArea;
class ObjectViewer;

class InputHighlighterButton : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  enum class DraggingType {
    Observe = 0,
    Object = 1,
    Use = 2,
    Food = 3,
    Dress = 4,
    SlotRoom = 5,
    SlotAccessories = 6,
    Wash = 7,
    Other = 8,
    Water = 9,
    HighChair = 10,
    Illness = 11,
  };

  static void describe(engine::TypeBuilder<InputHighlighterButton>& b);
  DraggingType type = DraggingType::Observe;  // the kind of item this button carries
  engine::Ref<BarDragInfo> bar;               // whose root drop area is searched
  // The places the carried item needs, written by the object viewer; none: the item needs no place.
  std::optional<std::vector<SlotObject::Property>> properties;
  engine::Ref<DropArea> oldArea;  // hovered at the last drag step
  engine::Ref<ObjectViewer> viewer;

  // Lights (or unlights) the area when it carries an enabled selector that lists this button's kind.
  void selectArea(DropArea* area, bool sel);
  // A drag step: the light and the hover calls follow the button.
  // The message's position is not used: the button's own position is read.
  void ButtonContinueDragging(const MyButton::DragInfo& info);
  // The release: everything unlit, the area's actions of this kind run.
  void ButtonDragged(const MyButton::DragInfo& info);

  void awake() override;

 private:
  DropArea* areaUnderButton();
  // The selector this router lit, unlit even when it has been disabled since.
  void unlight(DropArea* area);
};

}  // namespace game
