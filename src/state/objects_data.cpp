/*
 * Moves item counts between the saved maps and the room's item descriptors, and derives the bought
 * coins from them. When saving, dataStream() first lets changedElement() gather the live
 * descriptors' counts into the maps; when loading, it reads the maps first and loadObjects() then
 * pushes them out. Consumables differ: consumeObjects holds their count in both directions.
 */
#include "state/objects_data.h"

#include <algorithm>

namespace game {

ObjectsData::ObjectsData() : date(engine::DateTime::minValue()) {}

void ObjectsData::dataStream() {
  // Keeps changedElement() from calling change() in the middle of a save. The recount stands
  // before the maps are streamed, so they are written with current counts.
  inChange = true;
  if (!loading()) changedElement();
  inChange = false;
  dataIntDictionary(owned, "owned");
  dataIntDictionary(buyed, "buyed");
  dataIntDictionary(inserted, "inserted");
  dataStringArray(gifts, "gifts");
  dataDateTime(date, "lastGift");
  dataInt(extraGifts, "extraGifts");
  dataInt(extraGiftsFromPointsGiven, "giftsFromPoints");
  dataInt(winCoins, "winCoins");
  dataInt(buyedCoins, "buyedCoins");
  dataInt(usedCoins, "usedCoins");
  dataBool(helpSlidesDone, "helpSlidesDone", false);
  dataBool(helpCrawlDone, "helpCrawlDone", false);
  dataBool(helpHighChairDone, "helpHighChairDone", false);
  dataBool(helpWalkerDone, "helpWalkerDone", false);
  dataIntDictionary(consumeObjects, "consumeables");
  dataBool(helpCarpetDone, "helpCarpetDone", false);
  dataBool(helpCarDone, "helpCarDone", false);
  // Recomputes buyedCoins over the value just read; with no owned entries the read value stands.
  if (loading() && !owned.empty()) loadObjects();
}

// Added in 64 bits, so the sum cannot wrap before it is brought into int range: 50 won, 200 bought
// and 80 used give 170.
int ObjectsData::unusedCoins() const { return saturatedInt(int64_t{winCoins} + buyedCoins - usedCoins); }

int ObjectsData::totalCoins() const { return saturatedInt(int64_t{winCoins} + buyedCoins); }

namespace {
int valueOr0(const int* n) { return n ? *n : 0; }

// Makes the map's count of the key the item's; a detached item first takes the map's count where the map
// has one (with `orZero`, 0 where it has none).
void followCount(IntDictionary& map, const std::string& key, size_t& hint, int& count, bool detached,
                 bool orZero = false) {
  if (int* n = map.find(key, hint)) {
    if (detached) count = *n;
    *n = count;
    return;
  }
  if (detached && orZero) count = 0;
  map.findOrAdd(key, hint) = count;
}
}  // namespace

// A key missing from owned or inserted leaves the descriptor's count as it was, but a missing
// bought count becomes 0.
void ObjectsData::pushCounts(ItemCounts& item, MapHints& at) {
  const std::string& k = item.index;
  if (const int* n = owned.find(k, at.owned)) item.ownedObjects = *n;
  item.buyedObjects =
      item.consumable ? valueOr0(consumeObjects.find(k, at.consume)) : valueOr0(buyed.find(k, at.buyed));
  if (const int* n = inserted.find(k, at.inserted)) item.insertedObjects = *n;
}

void ObjectsData::changedElement() {
  int64_t coins = 0;
  MapHints at;  // the maps usually list the items in the room's order
  for (Item& entry : objects) {
    // A detached descriptor follows the maps, so recounting leaves them as they are.
    bool detached = !entry.alive();
    ItemCounts& item = entry.counts();
    const std::string& k = item.index;
    followCount(owned, k, at.owned, item.ownedObjects, detached);
    if (item.consumable) {
      // The descriptor and buyed only mirror a consumable's count, so a change made there is
      // overwritten here.
      int count = valueOr0(consumeObjects.find(k, at.consume));
      buyed.findOrAdd(k, at.buyed) = count;
      item.buyedObjects = count;
    } else {
      followCount(buyed, k, at.buyed, item.buyedObjects, detached, true);
    }
    followCount(inserted, k, at.inserted, item.insertedObjects, detached);
    coins += int64_t{item.buyedObjects} * item.coinReceived;
    entry.keep();
  }
  // Two bought copies of an item worth 50, with 200 starting coins, give 300.
  buyedCoins = saturatedInt(coins + extraCoinsFree);
  if (!inChange) change();
}

void ObjectsData::loadObjects() {
  int64_t coins = 0;
  MapHints at;
  for (Item& entry : objects) {
    ItemCounts& item = entry.counts();
    pushCounts(item, at);
    coins += int64_t{item.buyedObjects} * item.coinReceived;
    entry.keep();
  }
  buyedCoins = saturatedInt(coins + extraCoinsFree);
}

void ObjectsData::buyElement(const std::string& obj, bool dontInsert, bool consumable, int quantity,
                             bool skipChangedElement) {
  auto add = [&](IntDictionary& map) {
    int& n = map[obj];
    n = saturatedInt(int64_t{n} + quantity);
  };
  // A consumable is never counted as inserted, whatever dontInsert says.
  if (consumable) {
    add(consumeObjects);
  } else {
    add(buyed);
    if (!dontInsert) add(inserted);
  }
  if (!skipChangedElement) changedElement();
}

void ObjectsData::consumeObject(ItemCounts& obj) {
  obj.buyedObjects = obj.buyedObjects > 0 ? obj.buyedObjects - 1 : 0;
  // The recount reads a consumable's count from this map, so lowering only the descriptor would
  // not last. Both stop at 0.
  if (int* n = consumeObjects.find(obj.index)) *n = *n > 0 ? *n - 1 : 0;
  changedElement();
}

int ObjectsData::getConsumableObjectQuantity(const std::string& str) const { return consumeObjects.get(str); }

void ObjectsData::setObjects(std::vector<Item> list) {
  // The next save writes live descriptors' counts over the maps, so new descriptors need
  // loadObjects() before it.
  objects = std::move(list);
  change();
}

void ObjectsData::reset() {
  loadObjects();
  helpSlidesDone = false;
  winCoins = 0;
  usedCoins = 0;
}

void ObjectsData::Reset() {
  reset();
  change();
}

void ObjectsData::fastReset() {
  // Descriptors left here would write their old counts back into the emptied maps at the next
  // recount.
  objects.clear();
  owned.clear();
  inserted.clear();
  consumeObjects.clear();
  gifts.clear();
  date = localNow();
  extraGifts = 0;
  extraGiftsFromPointsGiven = 0;
  winCoins = 0;
  usedCoins = 0;
}

}  // namespace game
