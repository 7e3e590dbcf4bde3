#include "care/diaper_check.h"

#include "care/objective_cry.h"

namespace game {

void DiaperCheck::describe(engine::TypeBuilder<DiaperCheck>& b) {
  b.field("dirty", &DiaperCheck::dirty).field("objective", &DiaperCheck::objective);
}

void DiaperConfigurator::describe(engine::TypeBuilder<DiaperConfigurator>& b) {
  b.field("objectives", &DiaperConfigurator::objectives).method("act", &DiaperConfigurator::act);
}

void DiaperConfigurator::act() {
  currentObjective = nullptr;
  for (auto& o : objectives)
    if (o && o->inTime()) {
      currentObjective = o;
      return;
    }
}

}  // namespace game
