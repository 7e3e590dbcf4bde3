#include "care/objective.h"

namespace game {

void Objective::describe(engine::TypeBuilder<Objective>& b) {
  b.field("actionString", &Objective::actionString).method("tryDone", &Objective::tryDone);
}

void Objective::tryDone() {
  if (!inactive()) done = true;
}

}  // namespace game
