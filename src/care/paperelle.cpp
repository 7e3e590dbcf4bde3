#include "care/paperelle.h"

#include "care/objective.h"
#include "objects/slot_positioning.h"

namespace game {

void Paperelle::describe(engine::TypeBuilder<Paperelle>& b) {
  b.field("slots", &Paperelle::slots).field("objective", &Paperelle::objective);
}

void Paperella::describe(engine::TypeBuilder<Paperella>& b) {
  b.field("paperelle", &Paperella::paperelle).field("withObjective", &Paperella::withObjective);
}

}  // namespace game
