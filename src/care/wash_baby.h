#pragma once
// The bath's controller. Entry animations read whether the baby is being washed.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class WashBaby : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<WashBaby>& b) { b.field("washing", &WashBaby::washing); }
  bool washing = false;  // run time: a wash is under way
};

}  // namespace game
