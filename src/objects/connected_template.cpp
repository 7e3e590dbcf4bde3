/*
 * Supplies the object to place in a room slot from one of three sources, and passes use of a
 * placed object back to the descriptor of its viewer item.
 */
#include "objects/connected_template.h"

#include "engine/component_log.h"
#include "engine/world.h"
#include "state/object_viewer_info.h"

namespace game {

void ConnectedTemplate::describe(engine::TypeBuilder<ConnectedTemplate>& b) {
  b.field("baseName", &ConnectedTemplate::baseName)
      .field("templateName", &ConnectedTemplate::templateName)
      .field("getSelf", &ConnectedTemplate::getSelf)
      .field("getChildWithSelf", &ConnectedTemplate::getChildWithSelf)
      .field("transformWithSelf", &ConnectedTemplate::transformWithSelf)
      .field("direct", &ConnectedTemplate::direct);
}

engine::Object* ConnectedTemplate::getTemplate() {
  // direct is tested first and wins over getSelf. No copy is made, so the caller gets the item
  // itself.
  if (direct) return &object();
  if (getSelf) {
    engine::Object* source = getChildWithSelf ? object().child(0) : transformWithSelf.get();
    // A null source gives null without a log entry; only a template that cannot be made is logged.
    return source ? world().instantiate(*source) : nullptr;
  }
  engine::Object* made = world().instantiate(templateName);
  if (!made) engine::logError(*this, "no template \"" + templateName + "\"");
  return made;
}

void ConnectedObject::describe(engine::TypeBuilder<ConnectedObject>& b) {
  b.field("connectedObject", &ConnectedObject::connectedObject).method("unselected", &ConnectedObject::unselected);
}

void ConnectedObject::selected(bool s) {
  engine::Object* item = connectedObject.get();
  // A missing item and an item without a descriptor both end here without effect.
  if (auto* info = item ? item->getComponent<ObjectViewerInfo>() : nullptr) info->setSelected(s);
}

}  // namespace game
