#pragma once
// The changing table's controller. Entry animations read whether the baby is being dressed on this visit.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class DressBaby : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DressBaby>& b) { b.field("dressing", &DressBaby::dressing); }
  bool dressing = false;  // run time: dressing applies on this visit
};

}  // namespace game
