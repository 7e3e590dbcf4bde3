#include "objects/open_object_viewer.h"

#include "objects/object_viewer.h"

namespace game {

void OpenObjectViewer::describe(engine::TypeBuilder<OpenObjectViewer>& b) {
  b.field("target", &OpenObjectViewer::target);
}

void OpenObjectViewer::act() {
  if (!target) target = getComponent<ObjectViewer>();
  if (ObjectViewer* v = target.get()) v->expand();
}

}  // namespace game
