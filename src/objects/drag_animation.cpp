#include "objects/drag_animation.h"

#include "baby/character_base.h"
#include "engine/world.h"

namespace game {

void DragAnimation::describe(engine::TypeBuilder<DragAnimation>& b) { b.field("receiver", &DragAnimation::receiver); }

void DragAnimation::awake() {
  if (engine::Object* r = receiver.get())
    if (auto* baby = r->getComponentInChildren<CharacterBase>(true)) baby->trapunta = this;
}

void DragAnimation::expand(bool expansion, bool fast, float time) {
  stopAllRoutines();
  expandFast(expansion, true);
}

void DragAnimation::expandFast(bool expand, bool setupPositions) {
  expanded = expand;
  engine::Object* r = receiver.get();
  if (!r || messaging) return;
  messaging = true;
  world().send(r, "changeExpansion", expand);
  messaging = false;
}

}  // namespace game
