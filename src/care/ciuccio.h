#pragma once
// The pacifier item: placed in the baby's mouth slot for a while. Every care action that needs the baby's
// mouth takes it out first (remove). This holds the configuration and the removal; the placing comes with
// the toys.
#include <vector>

#include "engine/component.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class ObjectViewer;
class SlotPositioning;

class Ciuccio : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Ciuccio>& b);

  engine::Ref<engine::Object> baby;
  int reference = 0;  // the Reference under the baby marking the mouth slot
  engine::Ref<ObjectViewer> viewer;
  std::vector<engine::Ref<Ciuccio>> others;
  float minTime = 60, maxTime = 180;  // seconds the pacifier stays in

  engine::Ref<SlotPositioning> slot;  // the mouth slot, once known
  engine::Random rand = engine::Random::fromClock();

  // Takes the pacifier out: the pending timed removal is cancelled and the mouth slot emptied.
  void remove();
};

}  // namespace game
