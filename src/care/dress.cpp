#include "care/dress.h"

#include "objects/connected_template.h"

namespace game {

void Dress::addElement(ConnectedTemplate* obj, engine::Component* child, bool outdoor) {
  if (!obj) return;
  auto* link = obj->object().addComponent<ConnectedObject>();
  link->connectedObject = &obj->object();
}

}  // namespace game
