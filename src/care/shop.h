#pragma once
// The coin shop service of the scene root, made once from the resource "shop" and kept for the whole run.
// A purchase checks the balance, spends the coins and records the item in the "objects" record; purchases
// run one at a time, a later one waiting frame by frame for the one under way.
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace game {

class DataField;
class ObjectViewerInfo;
class ObjectsData;

class Shop : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Shop>& b);

  std::string objectsDataString = "objects";  // the section of the items and coins record
  engine::Ref<DataField> objectsData;         // the section of that record, looked up by the set-up
  bool operation = false;                     // a shop operation is running
  bool success = false;                       // the result of the last purchase

  // The "objects" record of the current scene's store, looked up again when the store it came from is gone;
  // null without one.
  ObjectsData* objects();

  // Buys one lot of the item: element is its key, info its descriptor, i its bought count at the start.
  // Succeeds when paid with coins, the balance covers a price above 0 and the item is not fully bought (or
  // is consumable): the coins are spent and the purchase recorded. In every case the record is recounted
  // and the whole store saved once, so a crash leaves the old coins and items or the new ones; then result
  // gets the outcome. Without coins as the means of payment nothing is bought.
  engine::Routine buyObject(std::string element, std::function<void(bool)> result, engine::Ref<ObjectViewerInfo> info,
                            int i, bool withCoins);

  void start() override;

 private:
  engine::Routine setup();
  // Step 3 of a purchase: spends the coins and records the item; on an error the record is put back.
  void spend(ObjectsData& record, ObjectViewerInfo& item, const std::string& element);
};

}  // namespace game
