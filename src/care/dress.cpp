/*
 * Puts the viewer's current item on the child. addElement() gives the item a ConnectedObject
 * pointing to itself, then uses its ObjectViewerInfo, if it has one, to count points and mark it
 * selected, and last hands both to the child's dress manager.
 */
#include "care/dress.h"

#include <exception>

#include "baby/character_manage_dresses.h"
#include "baby/generate_children.h"
#include "controls/bar_drag_info.h"
#include "controls/my_button.h"
#include "engine/log.h"
#include "objects/connected_template.h"
#include "objects/object_viewer.h"
#include "state/object_viewer_info.h"

namespace game {

void Dress::describe(engine::TypeBuilder<Dress>& b) {
  b.field("child", &Dress::child)
      .field("viewer", &Dress::viewer)
      .field("button", &Dress::button)
      .field("bar", &Dress::bar);
}

void Dress::act() {
  ObjectViewer* v = viewer.get();
  engine::Object* item = v ? v->currentItem() : nullptr;
  if (!item) return;
  // Passes false, so the outdoor test in addElement() does not apply here.
  addElement(item->getComponent<ConnectedTemplate>(), child.get(), false);
}

void Dress::addElement(ConnectedTemplate* obj, engine::Component* child, bool outdoor) {
  if (!obj) return;
  auto* info = obj->getComponent<ObjectViewerInfo>();
  auto* link = obj->object().addComponent<ConnectedObject>();
  link->connectedObject = &obj->object();
  // An item without info cannot be refused here: it skips the outdoor test, the points and the
  // selection, and addDress() receives a null info.
  if (info) {
    if (outdoor && !info->outdoor) return;
    // Without the status record the points are not counted; the garment still goes on.
    try {
      info->tryInsert(false, false);
    } catch (const std::exception& e) {
      engine::Log::error("Dress: " + std::string(e.what()));
    }
    info->setSelected(true);
  }
  CharacterManageDresses* manager =
      child ? child->object().getComponentInChildren<CharacterManageDresses>(true) : nullptr;
  if (manager) manager->addDress(obj, info);
}

}  // namespace game
