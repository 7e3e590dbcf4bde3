/*
 * Answers for one item whether it can be shown, bought, given or worn, and keeps its counts of
 * owned, bought, selected and inserted copies. The queries compare those counts with each other
 * and with records of the save store: the baby for sex and hair, the room for the quilt in use.
 * Putting a copy to use runs through tryInsert or insert into earnPoints, which raises the parent
 * points in the status record; saving is a separate change() call. Counts are summed in 64 bits
 * and narrowed by saturatedInt before they are limited. The status, room and objects records are
 * found by section name on first use and then reached through a cached reference, while the baby
 * record is looked up on each call.
 */
#include "state/object_viewer_info.h"

#include <algorithm>
#include <stdexcept>

#include "baby/character_generate_child.h"
#include "baby/character_hair_setup.h"
#include "baby/character_manage_dresses.h"
#include "care/objective.h"
#include "engine/log.h"
#include "objects/connected_template.h"
#include "objects/room_data.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/data_field.h"
#include "state/objects_data.h"

namespace game {

void ObjectViewerInfo::describe(engine::TypeBuilder<ObjectViewerInfo>& b) {
  using I = ObjectViewerInfo;
  // The strings are the names the fields are registered under, so renaming a member must leave its
  // string alone. The run-time members selectedObjects and partialBuy are not registered here.
  b.field("index", &I::index)
      .field("cathegory", &I::cathegory)
      .field("swipeCathegory", &I::swipeCathegory)
      .field("ordering", &I::ordering)
      .field("sex", &I::sex)
      .field("parentPoints", &I::parentPoints)
      .field("maximumObjects", &I::maximumObjects)
      .field("consumable", &I::consumable)
      .field("coinPrice", &I::coinPrice)
      .field("coinReceived", &I::coinReceived)
      .field("withCoins", &I::withCoins)
      .field("buyQuantity", &I::buyQuantity)
      .field("productName", &I::productName)
      .field("extraProductNames", &I::extraProductNames)
      .field("extraProductQuantities", &I::extraProductQuantities)
      .field("extraDays", &I::extraDays)
      .field("canBeBuyed", &I::canBeBuyed)
      .field("alwaysBuyable", &I::alwaysBuyable)
      .field("forceAvoidBuy", &I::forceAvoidBuy)
      .field("beforeBuyable", &I::beforeBuyable)
      .field("whenBought", &I::whenBought)
      .field("canBeOwned", &I::canBeOwned)
      .field("quiltMode", &I::quiltMode)
      .field("quiltNumber", &I::quiltNumber)
      .field("buyableQuilt", &I::buyableQuilt)
      .field("hairList", &I::hairList)
      .field("hairAdditive", &I::hairAdditive)
      .field("hairSetup", &I::hairSetup)
      .field("changeCoins", &I::changeCoins)
      .field("objective", &I::objective)
      .field("draggable", &I::draggable)
      .field("worksWithExclusiveMode", &I::worksWithExclusiveMode)
      .field("layer", &I::layer)
      .field("outdoor", &I::outdoor)
      .field("placeIndex", &I::placeIndex)
      .field("feedBonus", &I::feedBonus)
      .field("feedCenter", &I::feedCenter)
      .field("feedHalfSize", &I::feedHalfSize)
      .field("stableFeedBonus", &I::stableFeedBonus)
      .field("permanentFeedBonus", &I::permanentFeedBonus)
      .field("generable", &I::generable)
      .field("isGeneratedRandom", &I::isGeneratedRandom)
      .field("testGift", &I::testGift)
      .field("giveAsGift", &I::giveAsGift)
      .field("giveAlways", &I::giveAlways)
      .field("giftTransformString", &I::giftTransformString)
      .field("dirGift", &I::dirGift)
      .field("endGift", &I::endGift)
      .field("removeDirs", &I::removeDirs)
      .field("transformGift", &I::transformGift)
      .field("connectedObjectiveParameter", &I::connectedObjectiveParameter)
      .field("babyStatusDataString", &I::babyStatusDataString)
      .field("objectsDataString", &I::objectsDataString)
      .field("roomDataString", &I::roomDataString);
}

// ---- Records ----

namespace {
template <class T>
T& sectionRecord(ExtendedBehaviour& owner, const std::string& name, engine::Ref<DataField>& cache) {
  // Only a field that was found is cached, so a lookup that fails is tried again on the next call.
  if (!cache)
    if (Data* store = owner.data().data.get())
      if (DataField* field = (*store)[name]) cache = field;
  DataField* field = cache.get();
  T* record = field ? field->dataAs<T>() : nullptr;
  // A missing store, a missing section and a section holding another type all end here, so callers
  // get a valid reference or an exception, never null.
  if (!record)
    throw std::runtime_error("item \"" + owner.object().name() + "\": the save store has no record \"" + name +
                             "\" of type " + readableTypeName(typeid(T)));
  return *record;
}

bool listed(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

BabyStatusData& ObjectViewerInfo::statusRecord() {
  return sectionRecord<BabyStatusData>(*this, babyStatusDataString, babyStatus_);
}

RoomData& ObjectViewerInfo::roomRecord() { return sectionRecord<RoomData>(*this, roomDataString, roomData_); }

ObjectsData& ObjectViewerInfo::objectsRecord() {
  return sectionRecord<ObjectsData>(*this, objectsDataString, objectsData_);
}

// Turns the std::runtime_error of the lookup into null, so each caller must handle a missing baby;
// other exceptions pass through.
BabyData* ObjectViewerInfo::babyRecord() {
  try {
    return DataType<BabyData>();
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

// ---- Counts ----

int ObjectViewerInfo::totalObjects() const { return saturatedInt(int64_t{ownedObjects} + buyedObjects); }

// A consumable's count is returned unlimited, even below 0. For other items the inner max keeps
// the upper bound from falling below 0, which std::clamp requires: with maximumObjects 1, a count
// of 2 becomes 1 and -1 becomes 0.
int ObjectViewerInfo::clampCount(int n) const { return consumable ? n : std::clamp(n, 0, std::max(maximumObjects, 0)); }

void ObjectViewerInfo::setOwned(bool value) {
  ownedObjects = clampCount(saturatedInt(int64_t{ownedObjects} + (value ? 1 : -1)));
}

bool ObjectViewerInfo::selected() {
  if (quiltMode) return roomRecord().quiltNumber == quiltNumber;
  return selectedObjects >= totalObjects();
}

// The limit here is maximumObjects, through clampCount, whereas addObject and removeObject limit
// the same count by totalObjects().
void ObjectViewerInfo::setSelected(bool value) {
  selectedObjects = clampCount(saturatedInt(int64_t{selectedObjects} + (value ? 1 : -1)));
}

// Taking a copy back leaves the parent points as they are and does not save the status.
void ObjectViewerInfo::setInserted(bool value) {
  if (value) insert(true, false);
  else insertedObjects = std::max(saturatedInt(int64_t{insertedObjects} - 1), 0);
}

void ObjectViewerInfo::insert(bool addPoints, bool skipSave) {
  if (insertedObjects >= totalObjects()) return;
  // The record is found before anything changes: without it the counts stay as they are.
  BabyStatusData* status = addPoints || !skipSave ? &statusRecord() : nullptr;
  ++insertedObjects;
  // status is null only when addPoints is false and skipSave is true, and then neither of these
  // two lines uses it. With skipSave the points are already in the record, but change() is left to
  // the caller.
  if (addPoints) earnPoints(*status);
  if (!skipSave) status->change();
}

void ObjectViewerInfo::earnPoints(BabyStatusData& status) {
  status.parentPoints = saturatedInt(int64_t{status.parentPoints} + parentPoints);
  if (parentPoints != 0)
    engine::Log::info("objects: " + index + " put to use, +" + std::to_string(parentPoints) + " parent points");
}

void ObjectViewerInfo::tryInsert(bool skipIfConsumable, bool skipSave) {
  // This path leaves insertedObjects alone, so a consumable earns its points on every call. With
  // skipIfConsumable it goes through insert instead and earns only while fewer copies are inserted
  // than held.
  if (consumable && !skipIfConsumable) {
    BabyStatusData& status = statusRecord();
    earnPoints(status);
    status.change();
    return;
  }
  insert(true, skipSave);
}

void ObjectViewerInfo::setBuyed(bool value) {
  // The record is found before anything changes: without it the counts stay as they are.
  BabyStatusData* status = value && extraDays != 0 ? &statusRecord() : nullptr;
  buyedObjects = saturatedInt(int64_t{buyedObjects} + (value ? 1 : -1));
  // setExtraDays takes the new total, not the increase: a record at 3 and an item worth 2 give 5.
  // Removing a bought copy takes no days back.
  if (status) status->setExtraDays(saturatedInt(int64_t{status->extraDays} + extraDays));
  buyedObjects = clampCount(buyedObjects);
}

// For a non-consumable, placing the same copy again earns nothing, because removeObject does not
// lower insertedObjects. With one copy held, the first call raises insertedObjects from 0 to 1 and
// later calls return early from insert, while selectedObjects still moves between 0 and 1.
void ObjectViewerInfo::addObject() {
  tryInsert(false, false);
  selectedObjects = std::clamp(saturatedInt(int64_t{selectedObjects} + 1), 0, std::max(totalObjects(), 0));
}

void ObjectViewerInfo::removeObject() {
  selectedObjects = std::clamp(saturatedInt(int64_t{selectedObjects} - 1), 0, std::max(totalObjects(), 0));
}

void ObjectViewerInfo::consume() { objectsRecord().consumeObject(*this); }

bool ObjectViewerInfo::showed() {
  if (quiltMode) {
    if (buyableQuilt && !buyed()) return false;
    if (roomRecord().quiltNumber == quiltNumber) return false;
    return forBaby();
  }
  // An item without copies stops here too, since 0 >= 0; with two copies and one in use, the item
  // is still shown.
  if (selectedObjects >= totalObjects()) return false;
  return forBaby();
}

bool ObjectViewerInfo::buyable() {
  // Raised before any field is read, so whatever its handlers change on the item counts in this
  // same answer.
  beforeBuyable.raise();
  // Tested before alwaysBuyable, so it wins when both are set.
  if (forceAvoidBuy) return false;
  if (alwaysBuyable) return true;
  if (quiltMode) return buyableQuilt && !buyed() && canBeBuyed;
  if (!consumable && totalObjects() >= maximumObjects) return false;
  return forBaby() && canBeBuyed;
}

bool ObjectViewerInfo::ownable() {
  // Without a copy no copy is in use: the "every copy in use" reading of selected, true for an item with no
  // copy at all, would bar every item but a quilt.
  if (!canBeOwned || totalObjects() > 0) return false;
  if (quiltMode ? selected() : selectedObjects > 0) return false;
  // Only the sex is tested, not the hair as in forBaby, so a hair item can be given whatever hair
  // the baby has now.
  return suitsSex(babyRecord());
}

std::string ObjectViewerInfo::giftTransform() {
  if (!giftTransformString.empty()) return giftTransformString;
  const ConnectedTemplate* connected = getComponent<ConnectedTemplate>();
  if (!connected) return {};
  std::vector<std::string> parts;
  const std::string& name = connected->templateName;
  // Splits the name at each slash and drops empty parts: "objects//toys/duck/" gives objects, toys
  // and duck. The last part has no slash after it, so find's npos is cut to the name's size, and
  // at then moves past the end and stops the loop.
  for (std::size_t at = 0; at <= name.size();) {
    std::size_t end = std::min(name.find('/', at), name.size());
    if (end > at) parts.push_back(name.substr(at, end - at));
    at = end + 1;
  }
  std::string path = dirGift;
  // A negative removeDirs counts as 0. When it reaches the number of parts, nothing is added and
  // the default settings give "gifts_Reg".
  for (std::size_t i = static_cast<std::size_t>(std::max(removeDirs, 0)); i < parts.size(); ++i) path += "/" + parts[i];
  return path + endGift;
}

// ---- The baby ----

bool ObjectViewerInfo::forBaby() {
  BabyData* baby = babyRecord();
  // An accessory is matched by hair colour against its own hairList, a style by normalized hair
  // number against the hairColors of its setup. An item with neither skips the hair test, so it
  // can suit even when there is no baby record.
  if (hairAdditive) {
    if (!baby || !listed(hairList, baby->HairColor())) return false;
  } else if (CharacterHairSetup* setup = hairSetup.get()) {
    if (!baby || !listed(setup->hairColors, CharacterGenerateChild::normalizedHairNumber(*baby))) return false;
  }
  return suitsSex(baby);
}

bool ObjectViewerInfo::suitsSex(const BabyData* baby) const {
  if (sex == Sex::Both) return true;
  const bool male = !baby || baby->male;
  return sex == (male ? Sex::Male : Sex::Female);
}

bool ObjectViewerInfo::hairCurrent() {
  if (!forBaby()) return false;
  BabyData* baby = babyRecord();
  // Still needed after forBaby, which can be true without a baby for an item that has no hair
  // test.
  if (!baby) return false;
  return listed(hairList, hairAdditive ? baby->HairColor() : CharacterGenerateChild::normalizedHairNumber(*baby));
}

// Compares the item's key with the worn garments; unlike in babyRecord, an exception from the
// lookup reaches the caller.
bool ObjectViewerInfo::hairAccessoryCurrent() {
  const auto& worn = DataType<CharacterManageDresses::DressingData>()->dresses;
  return std::find(worn.begin(), worn.end(), index) != worn.end();
}

bool ObjectViewerInfo::canBeHair(const std::vector<CharacterHairSetup*>& setups) {
  if (!forBaby()) return false;
  if (hairAdditive) {
    BabyData* baby = babyRecord();
    return baby && listed(hairList, baby->HairColor());
  }
  // Keeps front() below from reading an empty list.
  if (hairList.empty()) return false;
  // Only the first hair number decides: a hairList of 4 and 7 matches a group holding 4 and 5, but
  // not one holding only 7. Null groups are skipped.
  for (const CharacterHairSetup* setup : setups)
    if (setup && listed(setup->hairColors, hairList.front())) return true;
  return false;
}

}  // namespace game
