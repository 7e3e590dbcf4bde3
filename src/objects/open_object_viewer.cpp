/*
 * Two area actions that expand an object viewer, both through openViewer(): it takes the
 * configured viewer, else looks for one on the action's own object and keeps it in the field, and
 * does nothing when neither exists.
 */
#include "objects/open_object_viewer.h"

#include "objects/object_viewer.h"

namespace game {

namespace {
void openViewer(engine::Ref<ObjectViewer>& viewer, AreaActionBase& action) {
  if (!viewer) viewer = action.getComponent<ObjectViewer>();
  if (ObjectViewer* v = viewer.get()) v->expand();
}
}  // namespace

void OpenObjectViewer::describe(engine::TypeBuilder<OpenObjectViewer>& b) {
  b.field("target", &OpenObjectViewer::target);
}

void OpenObjectViewer::act() { openViewer(target, *this); }

void OpenViewer::describe(engine::TypeBuilder<OpenViewer>& b) {
  b.field("draggingType", &OpenViewer::draggingType).field("viewer", &OpenViewer::viewer);
}

void OpenViewer::act() { openViewer(viewer, *this); }

}  // namespace game
