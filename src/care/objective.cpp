#include "care/objective.h"

namespace game {

void Objective::describe(engine::TypeBuilder<Objective>& b) {
  b.field("actionString", &Objective::actionString)
      .field("stroke", &Objective::stroke)
      .field("renderers", &Objective::renderers)
      .field("texts", &Objective::texts)
      .field("textsPro", &Objective::textsPro)
      .method("tryDone", &Objective::tryDone);
}

void Objective::tryDone() {
  if (!inactive()) done = true;
}

}  // namespace game
