#pragma once
// Slot owners: what stands in the room's slots survives closing the game. Each slot that keeps its content
// carries an ObjectOwner with a fixed key; owners are grouped by item group into ObjectOwnerCollections,
// whose placements the "room" record keeps as one table from owner key to item key; an ObjectCollection
// turns a saved item key back into the viewer item. ObjectOwnerDresses keeps the garments the baby wears.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "state/base_data.h"
#include "state/object_viewer_info.h"

namespace game {

class CharacterManageDresses;
class ObjectOwnerCollection;

// The viewer items of one item group below its own object and the extra roots, by item key.
class ObjectCollection : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ObjectCollection>& b);

  ObjectViewerInfo::Cathegory cathegory = ObjectViewerInfo::Cathegory::Home;
  std::vector<engine::Ref<engine::Object>> extraElements;
  bool initialized = false;

  // Once: every descriptor of the group below the roots (inactive ones included), keyed by its index; a
  // key met twice keeps the first and writes one error line.
  void setup();
  // The descriptor with that key, or null.
  ObjectViewerInfo* getElement(const std::string& index);
  const std::vector<std::pair<std::string, engine::Ref<ObjectViewerInfo>>>& objects() const { return objects_; }

 private:
  std::vector<std::pair<std::string, engine::Ref<ObjectViewerInfo>>> objects_;
};

// On a slot object: the slot's key in the room record.
class ObjectOwner : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ObjectOwner>& b);

  std::string index;  // the key, unique among the owners saved into one record
  ObjectViewerInfo::Cathegory cathegory = ObjectViewerInfo::Cathegory::Home;
  engine::Ref<ObjectCollection> collection;
  engine::Ref<ObjectViewerInfo> owned;  // the descriptor of the placed item, written by the slot

  // The slot on the same object saves these collections after each of its placements.
  virtual void setup(const std::vector<ObjectOwnerCollection*>& owners);
  // Writes the owner's entries (none without an item).
  virtual void save(StringDictionary& dict);
  // Drops the owner's entries, so that save() writes them afresh.
  virtual void clear(StringDictionary& dict);
  // Places the saved item in the slot on the same object; a missing key, an unknown item or a failed
  // placement leaves the slot as it is.
  virtual void load(const StringDictionary& dict);
};

// The owners of one item group below its own object and the extra roots.
class ObjectOwnerCollection : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ObjectOwnerCollection>& b);

  ObjectViewerInfo::Cathegory cathegory = ObjectViewerInfo::Cathegory::Home;
  std::vector<engine::Ref<engine::Object>> extraElements;
  engine::Ref<ObjectCollection> collection;  // handed to the owners when set
  std::vector<engine::Ref<ObjectOwner>> owners;
  bool initialized = false;

  // Once: every owner of the group below the roots (inactive ones included, hierarchy order) is listed and
  // set up with this collection alone.
  void setup();
  void save(StringDictionary& dict);
  void clear(StringDictionary& dict);
  void load(const StringDictionary& dict);

 private:
  template <class F>
  void eachOwner(F&& f);
};

// On the baby's character: the worn garments, one entry per garment (the owner's key followed by the
// garment's number), each naming the item the garment came from.
class ObjectOwnerDresses : public ObjectOwner {
 public:
  using Base = ObjectOwner;
  static void describe(engine::TypeBuilder<ObjectOwnerDresses>& b);

  engine::Ref<CharacterManageDresses> dressManager;  // on the same object, found at first use
  bool initialized = false;

  void setup(const std::vector<ObjectOwnerCollection*>& owners) override {}
  void save(StringDictionary& dict) override;
  void clear(StringDictionary& dict) override;
  void load(const StringDictionary& dict) override;

 private:
  CharacterManageDresses* manager();
  bool ownsKey(const std::string& key) const;
};

}  // namespace game
