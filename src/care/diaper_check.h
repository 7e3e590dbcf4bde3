#pragma once
// The diaper place's check and the diaper viewer's configurator, as far as the diaper objectives use them:
// the chain of diaper objectives tells the check which link answers and whether a change is due, and asks
// the configurator to set the viewer up again.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class ObjectiveDiaper;

class DiaperCheck : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DiaperCheck>& b);

  bool dirty = false;                      // a change is due
  engine::Ref<ObjectiveDiaper> objective;  // the link of the chain to ask
};

class DiaperConfigurator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DiaperConfigurator>& b);

  std::vector<engine::Ref<ObjectiveDiaper>> objectives;
  engine::Ref<ObjectiveDiaper> currentObjective;  // the due objective found at the last set-up, or none

  // The set-up: the first listed objective whose diaper is dirty and due.
  void act();
};

}  // namespace game
