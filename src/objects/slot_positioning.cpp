#include "objects/slot_positioning.h"

#include "care/game_toy.h"
#include "engine/world.h"
#include "objects/connected_template.h"
#include "objects/object_viewer.h"
#include "state/object_viewer_info.h"

namespace game {

void SlotPositioning::describe(engine::TypeBuilder<SlotPositioning>& b) {
  b.field("slot", &SlotPositioning::slot)
      .field("automatic", &SlotPositioning::automatic)
      .field("viewer", &SlotPositioning::viewer)
      .field("objectsToHide", &SlotPositioning::objectsToHide)
      .field("extraReceivers", &SlotPositioning::extraReceivers)
      .field("roomDataString", &SlotPositioning::roomDataString)
      .method("removeObject", &SlotPositioning::removeObject);
}

void SlotPositioning::act() {
  if (automatic) addObject(nullptr);
}

void SlotPositioning::showObjects(bool shown) {
  for (auto& r : objectsToHide)
    if (engine::Object* o = r.get()) o->setActive(shown);
}

void SlotPositioning::addObject(ConnectedTemplate* t) {
  removeObject();
  if (!t)
    if (ObjectViewer* v = viewer.get())
      if (engine::Object* item = v->currentItem()) t = item->getComponent<ConnectedTemplate>();
  if (!t) return;
  engine::Object* placed = t->getTemplate();
  if (!placed) return;
  currentObjectName = t->identifyingName();
  placed->setParent(&object(), false);
  placed->transform().setLocalPosition(engine::Vec3(0));
  placed->transform().setLocalRotation(engine::maths::identity());
  placed->transform().setLocalScale(engine::Vec3(1));
  placed->setActive(true);
  auto* link = placed->addComponent<ConnectedObject>();
  link->connectedObject = &t->object();
  currentObject = placed;
  currentRealObject = placed;
  world().broadcast(placed, "instantiated");
  for (auto& r : extraReceivers)
    if (engine::Object* o = r.get()) world().broadcast(o, "objectAdded", placed);
  sendMessageUpwards("rescanInputStack");
  showObjects(false);
}

void SlotPositioning::removeObject() {
  engine::Object* placed = currentRealObject.get();
  if (!placed) return;
  withObject = false;
  world().broadcast(placed, "deleted");
  for (engine::Object* child : object().children())
    if (child != placed) world().broadcast(child, "deleted");
  auto* link = placed->getComponent<ConnectedObject>();
  if (link && link->connectedObject.get() == placed) placed->setActive(false);  // the viewer item itself stood here
  else world().destroy(placed);
  currentObject = nullptr;
  currentRealObject = nullptr;
  currentObjectName.clear();
  showObjects(true);
}

void SlotPositioningGames::describe(engine::TypeBuilder<SlotPositioningGames>& b) {
  b.field("viewer", &SlotPositioningGames::viewer)
      .field("forRoom", &SlotPositioningGames::forRoom)
      .field("roomDataString", &SlotPositioningGames::roomDataString)
      .method("removeObject", &SlotPositioningGames::removeObject);
}

void SlotPositioningGames::act() {
  ObjectViewer* v = viewer.get();
  engine::Object* item = v ? v->currentItem() : nullptr;
  Game* toy = item ? item->getComponent<Game>() : nullptr;
  if (!toy) return;
  game = toy;
  toy->init(this);
  if (SlotPositioning* route = slotPositioningRoute.get()) route->act();
  if (Game* g = game.get())
    if (auto* d = g->object().getComponent<ObjectViewerInfo>()) d->tryInsert(false, false);
  slotPositioningRoute = nullptr;
  if (Game* g = game.get()) g->start(this);
}

void SlotPositioningGames::partialAct(bool highlight) {
  if (SlotPositioning* route = slotPositioningRoute.get()) route->partialAct(highlight);
}

void SlotPositioningGames::removeObject() {
  slotPositioningRoute = nullptr;
  if (Game* g = game.get()) g->stop(this);
}

}  // namespace game
