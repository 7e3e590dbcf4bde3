#pragma once
// A category of the object viewer: a tab that shows one group of items.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class SwipeAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // The item groups by which viewers and gift draws sort items.
  enum class Cathegory {
    None = 0,
    Accessories = 1,
    Suits = 2,
    Shirts = 3,
    Pants = 4,
    Shoes = 5,
    Craddle = 6,
    Floor = 7,
    Wall = 8,
    Library = 9,
    Shelf = 10,
    HairAccessories = 11,
  };
  static void describe(engine::TypeBuilder<SwipeAction>& b) {
    b.field("generateObjects", &SwipeAction::generateObjects).field("cathegory", &SwipeAction::cathegory);
  }
  bool generateObjects = false;  // the category takes part in a new game's starter set
  Cathegory cathegory = Cathegory::None;
};

}  // namespace game
