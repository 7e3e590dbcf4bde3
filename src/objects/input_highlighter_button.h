#pragma once
// The drag-and-drop router of a draggable bar button. Holds the kinds of dragged items shared by bar
// buttons, drop areas and area actions.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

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
};

}  // namespace game
