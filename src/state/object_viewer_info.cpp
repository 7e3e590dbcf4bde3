#include "state/object_viewer_info.h"

#include <algorithm>
#include <stdexcept>

#include "baby/character_generate_child.h"
#include "baby/character_hair_setup.h"
#include "objects/room_data.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/data_field.h"

namespace game {

void ObjectViewerInfo::describe(engine::TypeBuilder<ObjectViewerInfo>& b) {
  using I = ObjectViewerInfo;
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
  if (!cache)
    if (Data* store = owner.data().data.get())
      if (DataField* field = (*store)[name]) cache = field;
  DataField* field = cache.get();
  T* record = field ? field->dataAs<T>() : nullptr;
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

BabyData* ObjectViewerInfo::babyRecord() {
  try {
    return DataType<BabyData>();
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

// ---- Counts ----

int ObjectViewerInfo::totalObjects() const { return saturatedInt(int64_t{ownedObjects} + buyedObjects); }

int ObjectViewerInfo::clampCount(int n) const { return consumable ? n : std::clamp(n, 0, std::max(maximumObjects, 0)); }

void ObjectViewerInfo::setOwned(bool value) {
  ownedObjects = clampCount(saturatedInt(int64_t{ownedObjects} + (value ? 1 : -1)));
}

bool ObjectViewerInfo::selected() {
  if (quiltMode) return roomRecord().quiltNumber == quiltNumber;
  return selectedObjects >= totalObjects();
}

void ObjectViewerInfo::setSelected(bool value) {
  selectedObjects = clampCount(saturatedInt(int64_t{selectedObjects} + (value ? 1 : -1)));
}

void ObjectViewerInfo::insert(bool addPoints, bool skipSave) {
  if (insertedObjects >= totalObjects()) return;
  // The record is found before anything changes: without it the counts stay as they are.
  BabyStatusData* status = addPoints || !skipSave ? &statusRecord() : nullptr;
  ++insertedObjects;
  if (addPoints) status->parentPoints = saturatedInt(int64_t{status->parentPoints} + parentPoints);
  if (!skipSave) status->change();
}

void ObjectViewerInfo::tryInsert(bool skipIfConsumable, bool skipSave) {
  if (consumable && !skipIfConsumable) {
    BabyStatusData& status = statusRecord();
    status.parentPoints = saturatedInt(int64_t{status.parentPoints} + parentPoints);
    status.change();
    return;
  }
  insert(true, skipSave);
}

// ---- The baby ----

bool ObjectViewerInfo::forBaby() {
  BabyData* baby = babyRecord();
  if (hairAdditive) {
    if (!baby || !listed(hairList, baby->HairColor())) return false;
  } else if (CharacterHairSetup* setup = hairSetup.get()) {
    if (!baby || !listed(setup->hairColors, CharacterGenerateChild::normalizedHairNumber(*baby))) return false;
  }
  if (sex == Sex::Both) return true;
  const bool male = !baby || baby->male;
  return sex == (male ? Sex::Male : Sex::Female);
}

bool ObjectViewerInfo::hairCurrent() {
  if (!forBaby()) return false;
  BabyData* baby = babyRecord();
  if (!baby) return false;
  return listed(hairList, hairAdditive ? baby->HairColor() : CharacterGenerateChild::normalizedHairNumber(*baby));
}

}  // namespace game
