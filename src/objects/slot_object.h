#pragma once
// A place of the room that holds an item. The kinds of place an item may need and an area may offer are
// shared by the object viewer, the drop areas and the slots.
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class SlotObject : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  enum class Property {
    Scaffale = 0,
    MobileAlto = 1,
    Culla = 2,
    Pavimento = 3,
    Pareti = 4,
    Armadio = 5,
    Singolo = 6,
    Doppio = 7,
    Triplo = 8,
    Quadruplo = 9,
    Bocca = 10,
    Tent = 11,
    Carillon = 12,
    Pillow = 13,
    CullaInterna = 14,
    Quilt = 15,
    Tetto = 16,
    CullaBordo = 17,
    GruppoGiochi1 = 18,
    Gioco1 = 19,
    Gioco2 = 20,
    Gioco3 = 21,
    Gioco4 = 22,
    Gioco5 = 23,
    Gioco6 = 24,
    Gioco7 = 25,
    Gioco8 = 26,
  };
  static void describe(engine::TypeBuilder<SlotObject>& b) { b.field("properties", &SlotObject::properties); }

  std::vector<Property> properties;  // the kinds of place the item needs
};

}  // namespace game
