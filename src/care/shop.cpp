/*
 * Sells items for coins out of the current scene's store. buyObject waits its turn, tests the
 * purchase and lets spend change the record and the item's descriptor, while SaveBatch holds the
 * saves of the store's records. The outcome travels in the member success, which spend turns back
 * to false when a step throws. objects supplies the record and keeps the field it was found in for
 * later calls.
 */
#include "care/shop.h"

#include <stdexcept>
#include <vector>

#include "engine/component_log.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/data_field.h"
#include "state/object_viewer_info.h"
#include "state/objects_data.h"

namespace game {

void Shop::describe(engine::TypeBuilder<Shop>& b) { b.field("objectsDataString", &Shop::objectsDataString); }

void Shop::start() { startRoutine("setup", setup()); }

engine::Routine Shop::setup() {
  objects();
  co_return;
}

ObjectsData* Shop::objects() {
  // The kept field serves as long as its data is an ObjectsData. Otherwise it is dropped and
  // looked up by name; a failed lookup keeps nothing and so is tried again at the next call.
  if (DataField* f = objectsData.get())
    if (auto* record = dynamic_cast<ObjectsData*>(f->data())) return record;
  objectsData = {};
  Data* store = SwapScene::GetData();
  if (!store) return nullptr;
  DataField* f = (*store)[objectsDataString];
  auto* record = f ? dynamic_cast<ObjectsData*>(f->data()) : nullptr;
  if (record) objectsData = f;
  return record;
}

namespace {

// Holds the saves of every record of the store for its lifetime, so that the changes of one purchase reach
// the disk in one save of the whole store.
class SaveBatch {
 public:
  explicit SaveBatch(Data* store) {
    if (!store) return;
    for (auto& f : store->fields)
      if (DataField* field = f.get())
        if (BaseData* r = field->data()) {
          r->holdSaves();
          held_.push_back(f);
        }
  }
  ~SaveBatch() {
    for (auto& f : held_)
      if (DataField* field = f.get())
        if (BaseData* r = field->data()) r->releaseSaves();
  }
  // A copy would release the same holds a second time.
  SaveBatch(const SaveBatch&) = delete;
  SaveBatch& operator=(const SaveBatch&) = delete;

 private:
  std::vector<engine::Ref<DataField>> held_;
};

// Clears the shop's running flag when the purchase ends, also when its routine is stopped half way.
struct OperationGuard {
  engine::Ref<Shop> shop;
  bool armed = false;
  ~OperationGuard() {
    if (Shop* s = shop.get(); s && armed) s->operation = false;
  }
};

}  // namespace

void Shop::spend(ObjectsData& record, ObjectViewerInfo& item, const std::string& element) {
  // What a failed step would leave half changed.
  const int usedCoins = record.usedCoins;
  const IntDictionary buyed = record.buyed, inserted = record.inserted, consumed = record.consumeObjects;
  const ItemCounts counts = item;
  try {
    // Added in 64 bits, since 2147483600 + 100 would overflow an int before saturatedInt could see
    // it.
    record.usedCoins = saturatedInt(int64_t{record.usedCoins} + item.coinPrice);
    item.setBuyed(true);
    item.tryInsert(false, true);
    record.buyElement(item.productName.empty() ? element : item.productName, false, item.consumable, item.buyQuantity,
                      true);
    for (size_t k = 0; k < item.extraProductNames.size(); ++k) {
      // An extra without a quantity of its own counts once: three names with the quantities {5}
      // are bought 5, 1 and 1 times.
      const int quantity = k < item.extraProductQuantities.size() ? item.extraProductQuantities[k] : 1;
      record.buyElement(item.extraProductNames[k], false, item.consumable, quantity, true);
    }
  } catch (const std::exception& e) {
    engine::logError(*this, "the purchase of \"" + element + "\" failed, nothing was bought: " + e.what());
    record.usedCoins = usedCoins;
    record.buyed = buyed;
    record.inserted = inserted;
    record.consumeObjects = consumed;
    // Only the ItemCounts part of the descriptor is put back.
    static_cast<ItemCounts&>(item) = counts;
    success = false;
  }
}

engine::Routine Shop::buyObject(std::string element, std::function<void(bool)> result,
                                engine::Ref<ObjectViewerInfo> info, int i, bool withCoins) {
  (void)i;  // the descriptor's own counts decide
  while (operation) co_yield nullptr;
  OperationGuard guard{engine::Ref<Shop>(this), true};
  operation = true;

  ObjectsData* record = objects();
  ObjectViewerInfo* item = info.get();
  if (!record)
    engine::logError(*this, "no \"" + objectsDataString + "\" record: the purchase of \"" + element + "\" is refused");
  // The null tests must stand before the first use of record and item. A balance of 50 covers a
  // price of 50, while a price of 0 is refused.
  success = withCoins && record && item && record->unusedCoins() >= item->coinPrice && item->coinPrice > 0 &&
            (!item->buyed() || item->consumable);
  if (record) {
    {
      SaveBatch batch(record->dataField ? record->dataField->_data.get() : SwapScene::GetData());
      if (success) spend(*record, *item, element);
      record->changedElement();
    }
    record->change();
  }
  // operation is still true here, so a purchase started from the callback waits until this one has
  // ended.
  if (result) result(success);
  operation = false;
  guard.armed = false;
}

}  // namespace game
