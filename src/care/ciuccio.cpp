#include "care/ciuccio.h"

#include "objects/slot_positioning.h"

namespace game {

void Ciuccio::describe(engine::TypeBuilder<Ciuccio>& b) {
  b.field("minTime", &Ciuccio::minTime).field("maxTime", &Ciuccio::maxTime).method("delete", &Ciuccio::remove);
}

void Ciuccio::remove() {
  cancelInvoke();
  if (SlotPositioning* s = slot.get(); s && s->currentRealObject) s->removeObject();
}

}  // namespace game
