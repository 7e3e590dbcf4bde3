#pragma once
// BabyRig marks the root of a baby's skeleton: garments look for their reference bone below it, so that a
// bone name is never matched by an object of the same name elsewhere in the character (a garment, a prop).
#include "engine/component.h"
#include "engine/object.h"
#include "engine/registry.h"

namespace game {

class BabyRig : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BabyRig>&) {}
  // The rig of a character: the first one on it or below it, inactive ones included; none without one.
  static BabyRig* of(const engine::Object& character) { return character.getComponentInChildren<BabyRig>(true); }
};

}  // namespace game
