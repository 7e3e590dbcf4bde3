#include "care/ciuccio.h"

#include "objects/object_viewer.h"
#include "objects/slot_positioning.h"

namespace game {

void Ciuccio::describe(engine::TypeBuilder<Ciuccio>& b) {
  b.field("baby", &Ciuccio::baby)
      .field("reference", &Ciuccio::reference)
      .field("viewer", &Ciuccio::viewer)
      .field("others", &Ciuccio::others)
      .field("minTime", &Ciuccio::minTime)
      .field("maxTime", &Ciuccio::maxTime)
      .method("delete", &Ciuccio::remove);
}

void Ciuccio::remove() {
  cancelInvoke();
  if (SlotPositioning* s = slot.get(); s && s->withObject) s->removeObject();
}

}  // namespace game
