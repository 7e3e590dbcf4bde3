/*
 * Places the object viewer's current item in a room slot, previews it during a hover, takes it out
 * again and starts toys dropped on the games area. A hover ends in updateObject(), which fills
 * currentObject alone. A drop ends in addObject(), which reuses that preview, links it to its
 * viewer item and then sets currentRealObject. That second reference tells a filled slot from a
 * previewed one, and removeObject() does nothing without it. The remove area forwards to the slot
 * on its parent, the games area to the slot its toy chose.
 */
#include "objects/slot_positioning.h"

#include "care/game_toy.h"
#include "care/objective.h"
#include "care/paperelle.h"
#include "controls/bar_drag_info.h"
#include "controls/button_drag_input.h"
#include "controls/button_input.h"
#include "controls/my_button.h"
#include "engine/animation/animation.h"
#include "engine/world.h"
#include "objects/connected_template.h"
#include "objects/drop_area.h"
#include "objects/object_owner_collection.h"
#include "objects/object_viewer.h"
#include "objects/room_data.h"
#include "scene/destroyer.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/data_field.h"
#include "state/object_viewer_info.h"

namespace game {

void SlotPositioning::describe(engine::TypeBuilder<SlotPositioning>& b) {
  b.field("slot", &SlotPositioning::slot)
      .field("automatic", &SlotPositioning::automatic)
      .field("viewer", &SlotPositioning::viewer)
      .field("button", &SlotPositioning::button)
      .field("bar", &SlotPositioning::bar)
      .field("otherSlots", &SlotPositioning::otherSlots)
      .field("withCollider", &SlotPositioning::withCollider)
      .field("parentArea", &SlotPositioning::parentArea)
      .field("objectsToHide", &SlotPositioning::objectsToHide)
      .field("extraReceivers", &SlotPositioning::extraReceivers)
      .field("newLayer", &SlotPositioning::newLayer)
      .field("playAnimation", &SlotPositioning::playAnimation)
      .field("paperelle", &SlotPositioning::paperelle)
      .field("positioning", &SlotPositioning::positioning)
      .field("removing", &SlotPositioning::removing)
      .field("roomDataString", &SlotPositioning::roomDataString)
      .method("removeObject", &SlotPositioning::removeObject)
      .method("removeObjectFast", &SlotPositioning::removeObjectFast);
}

// The remove area is the first child that carries a DropArea, and it starts disabled because
// nothing stands here yet. With withCollider off, mainCollider stays null and selected() leaves
// the slot's own collider alone.
void SlotPositioning::awake() {
  if (withCollider) mainCollider = getComponent<DropAreaCollider>();
  for (engine::Object* child : object().children())
    if (auto* a = child->getComponent<DropArea>()) {
      secondaryCollider = a;
      break;
    }
  area = getComponent<AreaSelector>();
  owner = getComponent<ObjectOwner>();
  if (DropArea* remove = secondaryCollider.get()) remove->setEnabled(false);
}

// The field is kept after the first successful lookup. While the reference is empty each call
// tries again, so callers must accept null until a store with this record exists.
RoomData* SlotPositioning::roomData() {
  if (!roomField_)
    if (Data* store = SwapScene::GetData()) roomField_ = (*store)[roomDataString];
  DataField* field = roomField_.get();
  return field ? field->dataAs<RoomData>() : nullptr;
}

void SlotPositioning::act() {
  if (automatic) doAct();
}

void SlotPositioning::partialAct(bool highlight) {
  if (automatic) doPartialAct(highlight);
}

void SlotPositioning::doAct() { addObject(nullptr); }

// Shows or drops a preview only; the owner, the filled counter and the item's use count stay as
// they are.
void SlotPositioning::doPartialAct(bool highlight) {
  if (currentRealObject) return;  // a filled slot shows no preview
  if (highlight) updateObject(true, nullptr);
  else removeObjectFast();
}

void SlotPositioning::showObjects(bool shown) {
  for (auto& r : objectsToHide)
    if (engine::Object* o = r.get()) o->setActive(shown);
}

ConnectedTemplate* SlotPositioning::currentTemplate() {
  ObjectViewer* v = viewer.get();
  engine::Object* item = v ? v->currentItem() : nullptr;
  return item ? item->getComponent<ConnectedTemplate>() : nullptr;
}

namespace {
// The descriptor of the viewer item a placed object came from, or null.
ObjectViewerInfo* linkedInfo(engine::Object* placed) {
  auto* link = placed ? placed->getComponent<ConnectedObject>() : nullptr;
  engine::Object* item = link ? link->connectedObject.get() : nullptr;
  return item ? item->getComponent<ObjectViewerInfo>() : nullptr;
}

// Takes a shown object out of the slot. A direct template places the viewer item itself, which is hidden
// instead of destroyed so that the viewer keeps its item.
void takeAway(engine::World& world, engine::Object& shown) {
  auto* link = shown.getComponent<ConnectedObject>();
  auto* t = shown.getComponent<ConnectedTemplate>();
  // A placed object's link points to itself when the viewer item was placed directly. A preview
  // may have no link yet, so its own template decides.
  const bool viewerItem = link ? link->connectedObject.get() == &shown : t && t->direct;
  if (viewerItem) shown.setActive(false);
  else world.destroy(&shown);
}
}  // namespace

// Without a template the viewer's current item supplies one. Both failures return before the slot
// is changed, so the object shown until then stays.
bool SlotPositioning::updateObject(bool highlight, ConnectedTemplate* t) {
  if (!t) t = currentTemplate();
  if (!t) return false;
  const std::string name = t->identifyingName();
  // The same name with a live object means the item is already shown, so a drop after a hover
  // keeps the previewed object instead of asking the template for another.
  if (name != currentObjectName || !currentObject) {
    engine::Object* made = t->getTemplate();
    if (!made) return false;
    // The earlier preview leaves only once its successor is at hand. The placed object is spared,
    // and so is an object the template hands out again.
    if (engine::Object* old = currentObject.get(); old && old != currentRealObject.get() && old != made)
      takeAway(world(), *old);
    currentObjectName = name;
    currentObject = made;
    made->setActive(true);
    if (AreaSelector* s = area.get()) s->target = made;
    if (Destroyer* d = SwapScene::GetDestroyer()) d->cleanMemory();
  }
  engine::Object* shown = currentObject.get();
  // The parent comes first because the position, rotation and scale below are relative to it; they
  // put the item exactly on the slot's origin.
  shown->setParent(&object(), false);
  shown->transform().setLocalPosition(engine::Vec3(0));
  shown->transform().setLocalRotation(engine::maths::identity());
  shown->transform().setLocalScale(engine::Vec3(1));
  showObjects(false);
  if (paperelle)
    if (auto* duck = shown->getComponentInChildren<Paperella>(true)) duck->paperelle = paperelle;
  if (newLayer >= 0) shown->setLayerRecursively(newLayer, true);
  if (AreaSelector* s = area.get()) s->selectArea(highlight, nullptr);
  return true;
}

// The slot's own button has precedence; without it the viewer's button is released in whichever
// input kinds it carries. The bar falls back to the viewer's separately, so a slot may configure
// just one of the two.
void SlotPositioning::unselectButton() {
  if (ButtonDragInput* b = button.get()) b->unselect();
  else if (ObjectViewer* v = viewer.get())
    if (MyButton* mb = v->button.get()) {
      if (auto* input = mb->getComponent<ButtonInput>()) input->unselect();
      if (auto* drag = mb->getComponent<ButtonDragInput>()) drag->unselect();
    }
  BarDragInfo* b = bar.get();
  if (!b)
    if (ObjectViewer* v = viewer.get()) b = v->bar.get();
  if (b) b->setActiveButton(nullptr);
}

// The record ignores this call while it restores placements, so items placed by a load do not
// write back. A slot without collections has nothing to save.
void SlotPositioning::saveOwners() {
  if (owners.empty()) return;
  std::vector<ObjectOwnerCollection*> list;
  for (auto& r : owners)
    if (ObjectOwnerCollection* c = r.get()) list.push_back(c);
  if (RoomData* r = roomData()) r->changedOwners(list);
}

// Replaces what is placed. The old item leaves before a template is looked up, so it is gone even
// when none is found. On a filled slot with an owner saveOwners() runs twice, first with no item
// and then with the new one.
void SlotPositioning::addObject(ConnectedTemplate* t) {
  removeObject();
  if (!t) t = currentTemplate();
  if (!t) return;
  RoomData* record = roomData();
  // Items restored from the record appear without the placement sound.
  const bool restoring = record && record->loadingOwners;
  if (!restoring)
    if (engine::AudioSource* s = positioning.get()) s->play();
  if (!updateObject(false, t)) return;
  engine::Object* placed = currentObject.get();
  engine::Object* item = &t->object();
  // The link leads from the placed object back to the viewer item, and removal relies on it in
  // linkedInfo() and takeAway(). It is set before the broadcast so that receivers can already
  // follow it.
  auto* link = placed->getComponent<ConnectedObject>();
  if (!link) link = placed->addComponent<ConnectedObject>();
  link->connectedObject = item;
  world().broadcast(placed, "instantiated");
  for (auto& r : extraReceivers)
    if (engine::Object* o = r.get()) world().broadcast(o, "objectAdded", placed);
  // One placement counts one copy of the item in use; its removal gives that copy back.
  ObjectViewerInfo* info = item->getComponent<ObjectViewerInfo>();
  if (info) {
    // Applied after updateObject(), so the item's own layer wins over the slot's newLayer.
    if (info->layer >= 0) placed->setLayerRecursively(info->layer, true);
    info->addObject();
    if (Objective* o = info->objective.get(); o && o->current()) o->setDone(true);
  }
  unselectButton();
  if (DropArea* a = parentArea.get()) a->rescan();
  if (playAnimation)
    if (auto* clip = placed->getComponent<engine::Animation>()) clip->play();
  sendMessageUpwards("rescanInputStack");
  // Must follow updateObject(): selected() enables the remove area only when currentObject is set.
  selected(true, false);
  if (ObjectOwner* o = owner.get()) {
    o->owned = info;
    saveOwners();
  }
  showObjects(false);
  // Set last, so a removeObject() called by a receiver of the broadcasts above finds nothing
  // placed and returns at once.
  currentRealObject = placed;
}

// Listeners and descriptors are dealt with while the object still exists; then it is taken away,
// the filled state released and the empty owner saved.
void SlotPositioning::removeObject() {
  engine::Object* placed = currentRealObject.get();
  if (!placed) return;
  withObject = false;
  if (engine::AudioSource* s = removing.get()) s->play();
  // The removed object hears "deleted" once, the slot's other children once each.
  world().broadcast(placed, "deleted");
  for (engine::Object* child : object().children())
    if (child != placed) world().broadcast(child, "deleted");
  // Read first, because removeObjectFast() may destroy the object and its link with it.
  ObjectViewerInfo* linked = linkedInfo(placed);
  if (auto* link = placed->getComponent<ConnectedObject>()) link->unselected();
  // A directly placed viewer item is its own linked item, so its descriptor is not called here.
  if (auto* own = placed->getComponent<ObjectViewerInfo>(); own && own != linked) own->removeObject();
  removeObjectFast();
  selected(false, false);
  if (ObjectOwner* o = owner.get()) {
    o->owned = nullptr;
    saveOwners();
  }
  if (Destroyer* d = SwapScene::GetDestroyer()) d->cleanMemory();
  currentObject = nullptr;
  currentRealObject = nullptr;
  showObjects(true);
}

// Serves a leaving preview as well as removeObject(). Clearing the name makes the next
// updateObject() ask its template again. currentRealObject, the counter and the owner are left to
// removeObject().
void SlotPositioning::removeObjectFast() {
  setEnabled(true);
  if (AreaSelector* s = area.get()) s->target = nullptr;
  currentObjectName.clear();
  if (engine::Object* o = currentObject.get()) takeAway(world(), *o);
  currentObject = nullptr;
  showObjects(true);
}

// Counts the fillings that reach this slot. If A and B list each other, an item placed in A brings
// both to 1; another placed in B brings B to 2, which changes nothing further. Taking B's item out
// returns B to 1, still filled.
void SlotPositioning::selected(bool s, bool fast) {
  selectedCounter += s ? 1 : -1;
  const bool filling = s && selectedCounter == 1;
  const bool emptying = !s && selectedCounter == 0;
  if (!filling && !emptying) return;
  // A passed-on call is fast and goes no further, so slots that list each other count one
  // placement once each.
  if (!fast)
    for (auto& r : otherSlots)
      if (SlotPositioning* other = r.get(); other && other != this) other->selected(s, true);
  if (withCollider)
    if (DropAreaCollider* c = mainCollider.get()) c->setEnabled(!filling);
  // A slot filled only through a linked slot shows no object, so its remove area stays off.
  if (DropArea* remove = secondaryCollider.get()) remove->setEnabled(filling && currentObject.get());
}

// ---- RemoveFromSlot ----

void RemoveFromSlot::describe(engine::TypeBuilder<RemoveFromSlot>& b) {
  b.field("slotPositioning", &RemoveFromSlot::slotPositioning)
      .field("audioRemotionTag", &RemoveFromSlot::audioRemotionTag)
      .field("audioSource", &RemoveFromSlot::audioSource);
}

void RemoveFromSlot::start() { slotOnParent(); }

// Found on first need and kept, so act() and partialAct() also work before start() has run.
SlotPositioning* RemoveFromSlot::slotOnParent() {
  if (!slotPositioning)
    if (engine::Object* p = object().parent()) slotPositioning = p->getComponent<SlotPositioning>();
  return slotPositioning.get();
}

void RemoveFromSlot::partialAct(bool highlight) {
  if (SlotPositioning* s = slotOnParent())
    if (AreaSelector* a = s->area.get()) a->selectArea(highlight, nullptr);
}

void RemoveFromSlot::act() {
  // Without a configured source the tagged one is searched for on each use and not stored.
  engine::AudioSource* sound = audioSource.get();
  if (!sound)
    if (engine::Object* tagged = world().findWithTag(audioRemotionTag))
      sound = tagged->getComponent<engine::AudioSource>();
  if (sound) sound->play();
  if (SlotPositioning* s = slotOnParent()) s->removeObject();
}

void SlotPositioningGames::describe(engine::TypeBuilder<SlotPositioningGames>& b) {
  b.field("viewer", &SlotPositioningGames::viewer)
      .field("forRoom", &SlotPositioningGames::forRoom)
      .field("roomDataString", &SlotPositioningGames::roomDataString)
      .method("removeObject", &SlotPositioningGames::removeObject);
}

// init() comes before the placement because the toy picks its route there. The route's act() then
// places an item by that slot's own viewer and settings, and the toy starts after it has been
// placed.
void SlotPositioningGames::act() {
  ObjectViewer* v = viewer.get();
  engine::Object* item = v ? v->currentItem() : nullptr;
  Game* toy = item ? item->getComponent<Game>() : nullptr;
  if (!toy) return;
  game = toy;
  toy->init(this);
  if (SlotPositioning* route = slotPositioningRoute.get()) route->act();
  // The reference is read again here and below, since init() and the placement have run in between
  // and the toy may be gone.
  if (Game* g = game.get())
    if (auto* d = g->object().getComponent<ObjectViewerInfo>()) d->tryInsert(false, false);
  // A route lasts for one drop; left set, it would also receive a later toy that picks no slot.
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
