#pragma once
// The pacifier item. So far only its removal, which every activity that needs the baby's mouth calls first;
// putting it into the mouth slot comes with the toys.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class SlotPositioning;

class Ciuccio : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Ciuccio>& b);

  float minTime = 60, maxTime = 180;  // seconds the pacifier stays in
  // Run time: the mouth slot, once the pacifier has been put in.
  engine::Ref<SlotPositioning> slot;

  // "delete" (a keyword here): takes the pacifier out of the mouth and drops its timed removal; nothing when
  // none is in.
  void remove();
};

}  // namespace game
