#pragma once
// The item-side components of room slots: where the object placed in the room comes from, and the link a
// placed object keeps to the viewer item it came from.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class ConnectedTemplate : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ConnectedTemplate>& b);
  std::string baseName;
  std::string templateName;  // resource path ("/"-separated) of the template to place
  bool getSelf = false;
  bool getChildWithSelf = true;
  engine::Ref<engine::Object> transformWithSelf;
  bool direct = false;

  // The object to place: the item itself (direct), a copy of its first child or of transformWithSelf
  // (getSelf), or a new copy of the template resource; null when the resource is missing.
  engine::Object* getTemplate();
  // The name that identifies the placed object: templateName, or the item's name when that is empty.
  std::string identifyingName() const { return templateName.empty() ? object().name() : templateName; }
};

class ConnectedObject : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ConnectedObject>& b);
  engine::Ref<engine::Object> connectedObject;  // the viewer item the placed object came from
  // One copy of the item more (true) or less (false) in use, when the item has a descriptor.
  void selected(bool s);
  void unselected() { selected(false); }
};

}  // namespace game
