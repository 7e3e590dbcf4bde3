/*
 * Shows or hides the overlay elements of one item by comparing the index in the info of the
 * viewer's next central item with its own.
 */
#include "objects/overlay_text_shower.h"

#include "engine/object.h"
#include "objects/object_viewer.h"
#include "state/object_viewer_info.h"

namespace game {

void OverlayTextShower::describe(engine::TypeBuilder<OverlayTextShower>& b) {
  b.field("index", &OverlayTextShower::index)
      .field("elements", &OverlayTextShower::elements)
      .method("setupOverlayText", &OverlayTextShower::setupOverlayText);
}

void OverlayTextShower::setupOverlayText(ObjectViewer* viewer) {
  // With no next item the elements keep their present state.
  if (!viewer || viewer->nextCentralObject() < 0) return;
  ObjectViewerInfo* d = viewer->info(viewer->nextCentralObject());
  // An item without info counts as a different one, so the elements are hidden.
  const bool mine = d && d->index == index;
  for (auto& e : elements)
    if (engine::Object* o = e.get()) o->setActive(mine);
}

}  // namespace game
