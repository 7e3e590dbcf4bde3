/*
 * Saves which item each owner holds as string pairs and restores it from them. An ObjectCollection
 * maps item keys to items, an ObjectOwner stores one item under its own index, and an
 * ObjectOwnerDresses stores a numbered series of garments. ObjectOwnerCollection finds the owners
 * of its category and passes save, clear and load on to them. Both collections build their lists
 * once, at first use, so objects added to the hierarchy afterwards are not noticed.
 */
#include "objects/object_owner_collection.h"

#include "baby/character_dress.h"
#include "baby/character_manage_dresses.h"
#include "engine/component_log.h"
#include "engine/world.h"
#include "objects/connected_template.h"
#include "objects/slot_positioning.h"

namespace game {

namespace {
// Every component T below the root and below each extra root, inactive ones included, in hierarchy order.
template <class T>
std::vector<T*> below(engine::Object& root, const std::vector<engine::Ref<engine::Object>>& extra) {
  // Nothing is deduplicated: a component reachable from both the root and an extra root appears
  // twice in the result.
  std::vector<T*> out = root.getComponentsInChildren<T>(true);
  for (const auto& r : extra)
    if (engine::Object* o = r.get())
      for (T* t : o->getComponentsInChildren<T>(true)) out.push_back(t);
  return out;
}
}  // namespace

// ---- ObjectCollection ----

void ObjectCollection::describe(engine::TypeBuilder<ObjectCollection>& b) {
  b.field("cathegory", &ObjectCollection::cathegory).field("extraElements", &ObjectCollection::extraElements);
}

void ObjectCollection::setup() {
  if (initialized) return;
  // Set before the loop because getElement() below calls setup() again; otherwise the two would
  // recurse without end.
  initialized = true;
  for (ObjectViewerInfo* info : below<ObjectViewerInfo>(object(), extraElements)) {
    if (info->cathegory != cathegory) continue;
    // The first item with a key wins, since the lookup already sees the entries added earlier in
    // this loop.
    if (getElement(info->index)) {
      engine::logError(*this,
                       "the item key \"" + info->index + "\" is used twice; " + info->object().path() + " is left out");
      continue;
    }
    objects_.emplace_back(info->index, info);
  }
}

ObjectViewerInfo* ObjectCollection::getElement(const std::string& index) {
  setup();
  for (auto& [key, info] : objects_)
    if (key == index) return info.get();
  return nullptr;
}

// ---- ObjectOwner ----

void ObjectOwner::describe(engine::TypeBuilder<ObjectOwner>& b) {
  b.field("index", &ObjectOwner::index)
      .field("cathegory", &ObjectOwner::cathegory)
      .field("collection", &ObjectOwner::collection);
}

void ObjectOwner::setup(const std::vector<ObjectOwnerCollection*>& owners) {
  if (SlotPositioning* slot = getComponent<SlotPositioning>()) {
    slot->owners.clear();
    for (ObjectOwnerCollection* c : owners) slot->owners.emplace_back(c);
  }
}

void ObjectOwner::save(StringDictionary& dict) {
  // An owner without an item writes nothing and leaves an older entry in place; clear() is what
  // removes it.
  if (ObjectViewerInfo* item = owned.get()) dict[index] = item->index;
}

void ObjectOwner::clear(StringDictionary& dict) { dict.erase(index); }

void ObjectOwner::load(const StringDictionary& dict) {
  const std::string* key = dict.find(index);
  ObjectCollection* items = collection.get();
  // A missing entry leaves the slot as it is; loading does not empty it.
  if (!key || !items) return;
  ObjectViewerInfo* item = items->getElement(*key);
  SlotPositioning* slot = getComponent<SlotPositioning>();
  auto* source = item ? item->getComponent<ConnectedTemplate>() : nullptr;
  if (!slot || !source) return;
  slot->addObject(source);
  // The item counts as owned only if the slot holds a real object after the call, so a later
  // save() does not record an item that was never placed.
  if (slot->currentRealObject) owned = item;
}

// ---- ObjectOwnerCollection ----

void ObjectOwnerCollection::describe(engine::TypeBuilder<ObjectOwnerCollection>& b) {
  b.field("cathegory", &ObjectOwnerCollection::cathegory)
      .field("extraElements", &ObjectOwnerCollection::extraElements)
      .field("collection", &ObjectOwnerCollection::collection);
}

void ObjectOwnerCollection::setup() {
  if (initialized) return;
  initialized = true;
  for (ObjectOwner* owner : below<ObjectOwner>(object(), extraElements)) {
    if (owner->cathegory != cathegory) continue;
    owners.emplace_back(owner);
    owner->setup({this});
  }
}

template <class F>
void ObjectOwnerCollection::eachOwner(F&& f) {
  setup();
  // Iterates over a copy, so a callback that leads to a change of `owners` cannot invalidate the
  // loop.
  for (const auto& r : std::vector(owners))
    if (ObjectOwner* owner = r.get()) {
      // Handed over before the callback because load() looks its items up there. Without a shared
      // collection each owner keeps the one set on it.
      if (collection) owner->collection = collection;
      f(*owner);
    }
}

void ObjectOwnerCollection::save(StringDictionary& dict) {
  eachOwner([&](ObjectOwner& o) { o.save(dict); });
}

void ObjectOwnerCollection::clear(StringDictionary& dict) {
  eachOwner([&](ObjectOwner& o) { o.clear(dict); });
}

void ObjectOwnerCollection::load(const StringDictionary& dict) {
  eachOwner([&](ObjectOwner& o) { o.load(dict); });
}

// ---- ObjectOwnerDresses ----

void ObjectOwnerDresses::describe(engine::TypeBuilder<ObjectOwnerDresses>& b) {
  b.field("dressManager", &ObjectOwnerDresses::dressManager);
}

CharacterManageDresses* ObjectOwnerDresses::manager() {
  if (!initialized) {
    // The component lookup happens once, even if it finds nothing; a manager added to the object
    // later is not searched for.
    initialized = true;
    if (!dressManager) dressManager = getComponent<CharacterManageDresses>();
  }
  return dressManager.get();
}

// Entries are written as the owner's key followed by the garment's number, so that a load finds by prefix
// exactly what a save wrote.
bool ObjectOwnerDresses::ownsKey(const std::string& key) const { return key.starts_with(index); }

void ObjectOwnerDresses::save(StringDictionary& dict) {
  CharacterManageDresses* m = manager();
  if (!m) return;
  int i = 0;
  for (const auto& d : m->dresses) {
    CharacterDress* dress = d.get();
    auto* link = dress ? dress->getComponent<ConnectedObject>() : nullptr;
    engine::Object* item = link ? link->connectedObject.get() : nullptr;
    auto* info = item ? item->getComponent<ObjectViewerInfo>() : nullptr;
    if (!info) continue;
    // The number advances only for garments that are written: if the second of three has no linked
    // item, index "top" yields "top0" and "top1". Higher numbers from an earlier, longer save stay
    // until clear() removes them.
    dict[index + std::to_string(i++)] = info->index;
  }
}

void ObjectOwnerDresses::clear(StringDictionary& dict) {
  // Keys are collected first, since erasing from the dictionary while looping over it could
  // invalidate the loop.
  std::vector<std::string> mine;
  for (const auto& [key, value] : dict)
    if (ownsKey(key)) mine.push_back(key);
  for (const std::string& key : mine) dict.erase(key);
}

void ObjectOwnerDresses::load(const StringDictionary& dict) {
  CharacterManageDresses* m = manager();
  ObjectCollection* items = collection.get();
  if (!m || !items) return;
  auto* ownInfo = getComponent<ObjectViewerInfo>();
  for (const auto& [key, value] : dict) {
    if (!ownsKey(key)) continue;
    ObjectViewerInfo* item = items->getElement(value);
    auto* source = item ? item->getComponent<ConnectedTemplate>() : nullptr;
    // Garments added before the bad entry stay on; nothing is rolled back.
    if (!source || !m->addDress(source, ownInfo)) return;  // one bad entry ends the load
    auto* link = item->object().getComponent<ConnectedObject>();
    if (!link) link = item->object().addComponent<ConnectedObject>();
    link->connectedObject = &item->object();
    if (ownInfo) ownInfo->setSelected(true);
  }
}

}  // namespace game
