/*
 * Flips the active state of two referenced objects per call, each judged by its own state, and
 * skips an empty reference.
 */
#include "care/example_mangiare.h"

namespace game {

void ExampleMangiare::describe(engine::TypeBuilder<ExampleMangiare>& b) {
  b.field("sphere", &ExampleMangiare::sphere)
      .field("biberon", &ExampleMangiare::biberon)
      .method("DragAction", &ExampleMangiare::DragAction);
}

void ExampleMangiare::DragAction() {
  for (engine::Object* o : {biberon.get(), sphere.get()})
    if (o) o->setActive(!o->activeInHierarchy());
}

}  // namespace game
