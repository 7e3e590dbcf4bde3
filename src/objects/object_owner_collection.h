#pragma once
// Slot owners: a collection of room slots whose placed objects the room record restores, and the saver of
// the garments the baby wears.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class ObjectOwnerCollection : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
};

class ObjectOwnerDresses : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
};

}  // namespace game
