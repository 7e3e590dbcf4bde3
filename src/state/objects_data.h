#pragma once
// ObjectsData: the items the player has, the gifts and the coins, section "objects". The counts live in
// the room's item descriptors while a room exists; the record gathers them into its maps on every save
// and pushes the saved counts into new descriptors.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/datetime.h"
#include "engine/ref.h"
#include "state/base_data.h"

namespace game {

// The part of an item descriptor the objects record counts: its key, its kind and the player's copies.
struct ItemCounts {
  std::string index;  // the item's key
  bool consumable = false;
  int coinReceived = 0;
  int ownedObjects = 0;
  int buyedObjects = 0;
  int insertedObjects = 0;
};

class ObjectsData : public BaseData {
 public:
  // An item descriptor of the current room, held weakly. Rooms are destroyed while the record lives on:
  // a descriptor that is gone keeps counting as a detached copy whose counts follow the maps, so the coin
  // balance does not depend on which scene is loaded.
  class Item {
   public:
    template <class T>
    requires(std::is_base_of_v<engine::Lifetime, T>&& std::is_base_of_v<ItemCounts, T>) explicit Item(T* descriptor)
        : live_(descriptor), life_(descriptor->lifeBlock()), copy_(*descriptor) {}
    explicit Item(ItemCounts detached) : copy_(std::move(detached)) {}
    // The live descriptor's counts, or the detached copy.
    ItemCounts& counts() { return alive() ? *live_ : copy_; }
    bool alive() const { return live_ && life_ && life_->alive; }
    // Keeps the copy in step with the live descriptor.
    void keep() {
      if (alive()) copy_ = *live_;
    }

   private:
    ItemCounts* live_ = nullptr;
    std::shared_ptr<engine::LifeBlock> life_;
    ItemCounts copy_;
  };

  ObjectsData();

  IntDictionary owned;                // "owned": owned copies per item key
  IntDictionary buyed;                // "buyed": bought copies per item key or element key
  IntDictionary inserted;             // "inserted": copies counted for points
  std::vector<std::string> gifts;     // "gifts": keys of the pending gifts
  engine::DateTime date;              // "lastGift": local; the earliest date at construction
  int extraGifts = 0;                 // gifts owed to the player
  int extraGiftsFromPointsGiven = 0;  // "giftsFromPoints": gifts already credited from points
  int winCoins = 0;
  int buyedCoins = 0;  // derived: bought items' coins plus the starting coins
  int usedCoins = 0;
  bool helpSlidesDone = false;     // device
  bool helpCrawlDone = false;      // device
  bool helpHighChairDone = false;  // device
  bool helpWalkerDone = false;     // device
  IntDictionary consumeObjects;    // "consumeables": bought copies of consumables per item key
  bool helpCarpetDone = false;     // device
  bool helpCarDone = false;        // device

  // Not saved.
  std::vector<Item> objects;  // the item descriptors of the current room
  int extraCoinsFree = 200;   // the starting coins
  bool inChange = false;      // set while the record streams

  void dataStream() override;

  // The coin balance: won plus bought minus used.
  int unusedCoins() const;
  int totalCoins() const;
  // Recounts the maps and buyedCoins from the item descriptors, then saves (unless streaming).
  void changedElement();
  // Records a purchase of `quantity` copies under `obj`.
  void buyElement(const std::string& obj, bool dontInsert, bool consumable, int quantity, bool skipChangedElement);
  // Uses up one copy of a consumable item, then recounts and saves.
  void consumeObject(ItemCounts& obj);
  int getConsumableObjectQuantity(const std::string& str) const;
  // Pushes the saved counts into the item descriptors; does not save.
  void loadObjects();
  // Replaces the item descriptors and saves.
  void setObjects(std::vector<Item> list);
  void reset();
  void Reset();
  // The new-baby reset: items, gifts and coins cleared; bought items and help flags kept. Does not save.
  void fastReset();

 private:
  // Where the last item's key was found in each map (see OrderedMap::find with a hint).
  struct MapHints {
    size_t owned = 0, buyed = 0, inserted = 0, consume = 0;
  };
  void pushCounts(ItemCounts& item, MapHints& at);
};

}  // namespace game
