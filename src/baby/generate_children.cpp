/*
 * Builds a baby's room and keeps it running. awake() makes the baby, dresses the room, sets the
 * first light and restores items and gifts, start() brings back placed objects, and update() then
 * repeats light, gift draw and fake clock. Time flows from getSeconds() through getState() into a
 * LightState, which updateLight() turns into textures, lamps and intensities. Gifts flow from
 * parent points through updateGifts() into `extraGifts` of the objects record, and drawGifts()
 * turns that count into entries of `giftList`. The record keeps the same list as keys, and code
 * that alters `giftList` has to write them back.
 */
#include "baby/generate_children.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <numbers>
#include <string>

#include "baby/character.h"
#include "baby/character_base.h"
#include "baby/character_generate_child.h"
#include "baby/character_manage_dresses.h"
#include "baby/gift_action.h"
#include "baby/growth_manager.h"
#include "baby/growth_records.h"
#include "care/quilt_state.h"
#include "controls/gui_info.h"
#include "engine/component_log.h"
#include "engine/configured_check.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "objects/object_owner_collection.h"
#include "objects/object_viewer.h"
#include "objects/open_object_viewer.h"
#include "objects/room_data.h"
#include "objects/slot_positioning.h"
#include "objects/swipe_action.h"
#include "scene/reference.h"
#include "scene/swap_scene.h"
#include "scene/utilities.h"
#include "state/baby_data.h"
#include "state/data.h"
#include "state/data_field.h"
#include "state/object_viewer_info.h"
#include "state/objects_data.h"

namespace game {

// Shared by all rooms, so the last writer wins: update() sets `staticState` each frame, while
// getState() sets `isNight`, except under a forced light state.
GenerateChildren::LightState GenerateChildren::staticState;
bool GenerateChildren::isNight = false;

namespace {
// A time of day folded into [0, 86400), also for negative values; a float that rounds up to a whole day
// reads as midnight.
float wrapDay(double seconds) {
  // fmod keeps the sign of its argument: -3600 stays -3600 and the next line lifts it to 82800,
  // while 90000 becomes 3600.
  double s = std::fmod(seconds, GenerateChildren::kDaySeconds);
  if (s < 0) s += GenerateChildren::kDaySeconds;
  float f = static_cast<float>(s);
  return f >= GenerateChildren::kDaySeconds ? 0.f : f;
}

// Runs one creation step; a failure is reported with the step's name and the others still run.
template <class F>
void creationStep(const GenerateChildren& gc, const char* what, F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    engine::logError(gc, std::string(what) + ": " + e.what());
  }
}
}  // namespace

void GenerateChildren::describe(engine::TypeBuilder<GenerateChildren>& b) {
  using G = GenerateChildren;
  b.field("scene", &G::scene)
      .field("child", &G::child)
      .field("boyObjects", &G::boyObjects)
      .field("girlObjects", &G::girlObjects)
      .field("renderers", &G::renderers)
      .field("textures", &G::textures)
      .field("constantRenderers", &G::constantRenderers)
      .field("constantTextures", &G::constantTextures)
      .field("basePath", &G::basePath)
      .field("malePath", &G::malePath)
      .field("femalePath", &G::femalePath)
      .field("dayPath", &G::dayPath)
      .field("nightPath", &G::nightPath)
      .field("lightPath", &G::lightPath)
      .field("alwaysPath", &G::alwaysPath)
      .field("lights", &G::lights)
      .field("maximumIntensity", &G::maximumIntensity)
      .field("minimumIntensity", &G::minimumIntensity)
      .field("powFactor", &G::powFactor)
      .field("dayNightLights", &G::dayNightLights)
      .field("ligthLights", &G::ligthLights)
      .field("transformingLights", &G::transformingLights)
      .field("transformingLightsPositiveMax", &G::transformingLightsPositiveMax)
      .field("transformingLightsPositiveMin", &G::transformingLightsPositiveMin)
      .field("transformingLightsNegativeMax", &G::transformingLightsNegativeMax)
      .field("transformingLightsNegativeMin", &G::transformingLightsNegativeMin)
      .field("minSeconds", &G::minSeconds)
      .field("maxSeconds", &G::maxSeconds)
      .field("lighted", &G::lighted)
      .field("autolight", &G::autolight)
      .field("autolightMaximumFactor", &G::autolightMaximumFactor)
      .field("turnableStartTime", &G::turnableStartTime)
      .field("turnableStopTime", &G::turnableStopTime)
      .field("areas", &G::areas)
      .field("objectOwnerCollections", &G::objectOwnerCollections)
      .field("objectDataStrings", &G::objectDataStrings)
      .field("dressCathegories", &G::dressCathegories)
      .field("homeCathegories", &G::homeCathegories)
      .field("dressesObjects", &G::dressesObjects)
      .field("homeObjects", &G::homeObjects)
      .field("gamesObjects", &G::gamesObjects)
      .field("otherObjects", &G::otherObjects)
      .field("hairObjects", &G::hairObjects)
      .field("additionalObjects", &G::additionalObjects)
      .field("objectsPerCathegory", &G::objectsPerCathegory)
      .field("objectsDataString", &G::objectsDataString)
      .field("giftAction", &G::giftAction)
      .field("forceGiftGeneration", &G::forceGiftGeneration)
      .field("baseDresses", &G::baseDresses)
      .field("quiltState", &G::quiltState)
      .field("diaperViewer", &G::diaperViewer)
      .field("diaperReference", &G::diaperReference)
      .field("growthManager", &G::growthManager)
      .field("babyStatusDataString", &G::babyStatusDataString)
      .field("giftPoints", &G::giftPoints)
      .field("giftAdded", &G::giftAdded)
      .field("giftMarkers", &G::giftMarkers)
      .field("generateAllTheGifts", &G::generateAllTheGifts)
      .field("forceLightState", &G::forceLightState)
      .field("fakeSeconds", &G::fakeSeconds)
      .field("baseFakeSeconds", &G::baseFakeSeconds)
      .field("speedFakeSeconds", &G::speedFakeSeconds)
      .field("fixedSeconds", &G::fixedSeconds)
      .method("generate", &G::generate)
      .method("updateGifts", &G::updateGifts);
}

void GenerateChildren::resetStatics() {
  staticState = LightState{};
  isNight = false;
}

// ---- Creation ----

void GenerateChildren::awake() {
  // Comes first because `male` and `deltaSeconds` are read by the steps below: the room's folders
  // depend on the one, the time of the first light on the other.
  readClockOffset();
  guiInfo = object().getComponentInParent<GUIInfo>(true);
  creationStep(*this, "the baby", [&] { createBaby(); });
  creationStep(*this, "the room's dressing", [&] { dressRoom(); });
  // Needs the `sexPath` that dressRoom() chose, because passing true loads the main textures.
  creationStep(*this, "the first light", [&] { updateLight(getState(), true); });
  // fillItemList() loads the saved counts that restoreGifts() uses to drop owned items, and
  // giveItems() in turn relies on the gift keys that restoreGifts() tidied, so these three keep
  // their order.
  creationStep(*this, "the item list", [&] { fillItemList(); });
  creationStep(*this, "the pending gifts", [&] { restoreGifts(); });
  creationStep(*this, "the given items", [&] { giveItems(); });
  if (areas) startRoutine("rescanAreas", rescanAreasNextFrame());
  creationStep(*this, "the diaper point", [&] { linkDiaper(); });
  creationStep(*this, "the status record", [&] { registerWithStatus(); });
  startRoutine("startGrowth", startGrowthNextFrame());
}

// Read once: a later change of the record's offset takes effect when the room is next loaded.
void GenerateChildren::readClockOffset() {
  // On an exception both members keep the values they had, so the room still comes up, by local
  // time.
  try {
    if (BabyData* record = DataType<BabyData>()) {
      deltaSeconds = record->deltaSeconds;
      male = record->male;
    }
  } catch (const std::exception& e) {
    engine::logError(*this, std::string("no clock offset, the game clock follows the local time (") + e.what() + ")");
  }
}

// The baby comes from the template; a room without one takes the baby already placed below it.
void GenerateChildren::createBaby() {
  engine::Object* made = nullptr;
  if (child) {
    // The copy is made below the room's object and its local transform is reset, so the baby
    // stands at the room's origin whatever the template's own placement; setActive(true) lets the
    // template itself be inactive.
    made = world().instantiate(*child, &object());
    if (!made) throw std::runtime_error("the template \"" + child->name() + "\" gave no object");
    made->setActive(true);
    made->transform().setLocalPosition(engine::Vec3(0));
    made->transform().setLocalRotation(engine::maths::identity());
    made->transform().setLocalScale(engine::Vec3(1));
  } else if (CharacterBase* placed = object().getComponentInChildren<CharacterBase>(true)) {
    made = &placed->object();
  } else {
    throw std::runtime_error("no baby template (\"child\") and no baby below the room");
  }
  baby = made;
  characterBase = made->getComponent<CharacterBase>();
  if (CharacterBase* cb = characterBase.get()) {
    if (quiltState) cb->quiltState = quiltState;  // else the link the placed baby already has
    cb->updateCollections();
    cb->generateChildren = this;
  }
  auto* looks = made->getComponent<CharacterGenerateChild>();
  if (BabyData* record = DataType<BabyData>()) {
    record->cap = false;
    record->change();
    if (looks) looks->setBabyData(record);
  }
  Character* character = made->getComponent<Character>();
  if (character) character->environment = Character::Environment::Room;
  if (looks) looks->initialize(character);
  engine::Log::info(std::string("room: a ") + (male ? "boy" : "girl") + "'s room");
}

std::shared_ptr<engine::Texture> GenerateChildren::roomTexture(const std::string& lightFolder,
                                                               const std::string& name) {
  // The path has four parts: base "rooms", sex folder "boy", light folder "day" and name "wall"
  // would give rooms/boy/day/wall.
  return requiredResource<engine::Texture>(*this, basePath + "/" + sexPath + "/" + lightFolder + "/" + name, "texture");
}

void GenerateChildren::dressRoom() {
  // Must precede the roomTexture() calls, which build their paths from `sexPath`.
  sexPath = male ? malePath : femalePath;
  for (auto& o : male ? boyObjects : girlObjects)
    if (engine::Object* obj = o.get()) obj->setActive(true);
  size_t constants = std::min(constantRenderers.size(), constantTextures.size());
  for (size_t i = 0; i < constants; ++i)
    if (engine::Renderer* rend = constantRenderers[i].get())
      rend->material()->setMainTexture(roomTexture(alwaysPath, constantTextures[i]));
  size_t mixed = std::min(renderers.size(), textures.size());
  for (size_t i = 0; i < mixed; ++i) {
    engine::Renderer* rend = renderers[i].get();
    if (!rend) continue;
    auto material = rend->material();
    // The night texture is set once; updateLight() later exchanges only the main texture and sets
    // `_MixFactor`. A material without this property is left with its main texture alone.
    if (material->hasProperty("_SecondTex")) material->setTexture("_SecondTex", roomTexture(nightPath, textures[i]));
  }
}

void GenerateChildren::linkDiaper() {
  if (!baby || !diaperViewer) return;
  Reference* point = Reference::find(*baby, diaperReference);
  if (!point) throw std::runtime_error("the baby has no reference " + std::to_string(diaperReference));
  engine::Object* target = point->referenced.get();
  if (!target) return;
  if (auto* open = target->getComponent<OpenObjectViewer>()) open->target = diaperViewer;
  diaperViewer->reference = target->getComponent<engine::SphereCollider>();
}

void GenerateChildren::registerWithStatus() {
  Data* store = data().data.get();
  if (!store) return;
  DataField* field = (*store)[babyStatusDataString];
  if (!field) throw std::runtime_error("the save store has no record \"" + babyStatusDataString + "\"");
  auto* status = field->dataAs<BabyStatusData>();
  if (!status) throw std::runtime_error("the record \"" + babyStatusDataString + "\" is not a status record");
  // Stored only once the record has proved to be of the right type; updateGifts() below finds the
  // status record through this field, so it has to be set first.
  statusField_ = field;
  status->generateChildren = this;
  updateGifts();
}

BabyStatusData* GenerateChildren::babyStatusData() const { return cachedRecord<BabyStatusData>(statusField_); }

void GenerateChildren::updateGifts() {
  // A nested call that arrives while one is running returns at once, so the same points cannot be
  // credited twice.
  if (updating) return;
  updating = true;
  // Clears the flag on each way out, early returns and exceptions included; left set, it would
  // block later updates.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{updating};
  BabyStatusData* status = babyStatusData();
  ObjectsData* objects = namedRecord<ObjectsData>(*this, objectsDataString, objectsField_);
  if (!status || !objects) return;
  const size_t n = std::min(giftPoints.size(), giftAdded.size());
  // The counts come from the scene and the save file: the sums saturate instead of overflowing.
  int64_t total = 0;
  // With 120 points, thresholds {50, 100, 200} and counts {1, 2, 3}, the first two are reached and
  // the total is 3.
  for (size_t i = 0; i < n; ++i) {
    const bool reached = status->parentPoints >= giftPoints[i];
    if (i < giftMarkers.size())
      if (engine::Object* marker = giftMarkers[i].get()) marker->setActive(reached);
    if (reached) total = saturatedInt(total + giftAdded[i]);
  }
  const int sum = saturatedInt(total);
  // `extraGiftsFromPointsGiven` remembers how much was credited, so only the difference is added:
  // a sum of 3 after 1 credits 2 more. If a reset then leaves just the threshold of 50 reached,
  // the sum is 1, the difference -2, and 1 is credited. The subtraction runs in 64 bits because
  // two ints can differ by more than an int holds.
  const int64_t delta = int64_t{sum} - objects->extraGiftsFromPointsGiven;
  objects->extraGiftsFromPointsGiven = sum;
  // Fewer thresholds reached than credited (the points were reset): the reached ones count anew.
  objects->extraGifts = saturatedInt(int64_t{objects->extraGifts} + (delta >= 0 ? delta : sum));
  objects->change();
}

engine::Routine GenerateChildren::rescanAreasNextFrame() {
  co_yield nullptr;
  if (engine::Object* target = areas.get()) world().broadcast(target, "rescanAreas");
}

engine::Routine GenerateChildren::startGrowthNextFrame() {
  co_yield nullptr;
  if (GrowthManager* growth = growthManager.get()) growth->initialize();
}

void GenerateChildren::start() {
  // The slot collections are restored by the room record; nothing of the pairing is lost when a list is
  // shorter than its partner.
  const size_t thresholds = std::min(giftPoints.size(), giftAdded.size());
  if (giftPoints.size() != giftAdded.size() || giftMarkers.size() < thresholds)
    engine::logWarning(*this, std::to_string(giftPoints.size()) + " gift thresholds, " +
                                  std::to_string(giftAdded.size()) + " gift counts and " +
                                  std::to_string(giftMarkers.size()) + " markers: " + std::to_string(thresholds) +
                                  " thresholds count, and those without a marker show none");
  if (objectOwnerCollections.size() != objectDataStrings.size())
    engine::logWarning(*this, std::to_string(objectOwnerCollections.size()) + " slot collections but " +
                                  std::to_string(objectDataStrings.size()) + " record names");
  creationStep(*this, "the placed objects", [&] { restorePlacements(); });
}

// Each slot collection is restored from its record; a pair without a record or a collection is skipped.
void GenerateChildren::restorePlacements() {
  Data* store = data().data.get();
  if (!store) return;
  const size_t pairs = std::min(objectOwnerCollections.size(), objectDataStrings.size());
  for (size_t i = 0; i < pairs; ++i) {
    ObjectOwnerCollection* collection = objectOwnerCollections[i].get();
    RoomData* room = store->getData<RoomData>(objectDataStrings[i]);
    if (!room) {
      engine::logError(*this, "the save store has no room record \"" + objectDataStrings[i] + "\"");
      continue;
    }
    if (collection) room->loadOwners({collection});
  }
}

void GenerateChildren::onDestroy() {
  // Cleared only if the link still points here: another room may have registered itself in the
  // meantime, and its link must stay.
  if (BabyStatusData* status = babyStatusData())
    if (status->generateChildren == this) status->generateChildren = nullptr;
}

// ---- Every frame ----

void GenerateChildren::update() {
  if (firstTime) {
    firstTime = false;
    putOnBaseDresses();
  }
  LightState state = getState();
  staticState = state;
  // The comparison needs the `currentState` of the frame before, which updateLight() overwrites at
  // its end. Textures and lights are exchanged only when the kind of light changes or
  // `forceUpdate` asks for it, while the mix and the intensities follow each frame.
  updateLight(state, state.state != currentState.state || forceUpdate);
  forceUpdate = false;
  drawGifts();
  advanceFakeClock();
}

// The saved garments are matched against the descriptors of the garment holders, inactive ones included.
void GenerateChildren::putOnBaseDresses() {
  engine::Object* b = baby.get();
  if (!b) return;
  auto* dresses = b->getComponent<CharacterManageDresses>();
  if (!dresses) dresses = b->getComponentInChildren<CharacterManageDresses>(true);
  if (!dresses) return;
  std::vector<ObjectViewerInfo*> infos;
  for (const auto& holder : baseDresses)
    if (engine::Object* h = holder.get())
      for (ObjectViewerInfo* info : h->getComponentsInChildren<ObjectViewerInfo>(true)) infos.push_back(info);
  dresses->load(infos, this);
}

// ---- Items ----

std::vector<ObjectViewerInfo*> GenerateChildren::descriptors(const ReorderableListBoxCollider* list) {
  std::vector<ObjectViewerInfo*> out;
  if (!list) return out;
  for (const auto& box : list->list)
    if (engine::BoxCollider* collider = box.get())
      if (auto* info = collider->getComponent<ObjectViewerInfo>()) out.push_back(info);
  return out;
}

ObjectsData* GenerateChildren::objectData() {
  return namedRecord<ObjectsData>(*this, objectsDataString, objectsField_);
}

// For the creation steps, where the exception ends the step and creationStep() logs it;
// drawGifts(), run each frame, takes the null from objectData() and simply returns.
ObjectsData& GenerateChildren::requireObjects() {
  ObjectsData* objects = objectData();
  if (!objects) throw std::runtime_error("the save store has no objects record \"" + objectsDataString + "\"");
  return *objects;
}

// The record's runtime list becomes the room's descriptors, and the saved counts go into them. The list is
// not saved here: a save before the counts are pushed would write the new descriptors' zeros over them.
void GenerateChildren::fillItemList() {
  if (!data().data) return;  // a room without a save store keeps its configured counts
  ObjectsData& objects = requireObjects();
  std::vector<ObjectsData::Item> items;
  // Hair and the additional objects below join the record so that their counts are restored, but
  // the gift code reads only the other four lists.
  for (const auto* list : {&dressesObjects, &homeObjects, &gamesObjects, &otherObjects, &hairObjects}) {
    const ReorderableListBoxCollider* l = list->get();
    if (!l) continue;
    for (const auto& box : l->list) {
      engine::BoxCollider* collider = box.get();
      if (!collider) continue;
      if (auto* info = collider->getComponent<ObjectViewerInfo>()) items.emplace_back(info);
      else engine::logWarning(*this, "the item " + collider->object().path() + " has no ObjectViewerInfo; left out");
    }
  }
  for (const auto& extra : additionalObjects)
    if (ObjectViewerInfo* info = extra.get()) items.emplace_back(info);
  objects.objects = std::move(items);
  objects.loadObjects();
  // The current hair style is always owned.
  for (ObjectViewerInfo* info : descriptors(hairObjects.get()))
    if (!info->hairAdditive && info->hairCurrent()) info->setOwned(true);
}

void GenerateChildren::storePendingGifts(ObjectsData& objects) {
  std::vector<std::string> keys;
  for (const auto& g : giftList)
    if (ObjectViewerInfo* info = g.get()) keys.push_back(info->index);
  objects.gifts = std::move(keys);
  objects.change();
}

// The record's list is written first, so no save holds the draw's count without the gifts it drew.
void GenerateChildren::publishPendingGifts(ObjectsData& objects, bool enable) {
  storePendingGifts(objects);
  if (GiftAction* button = giftAction.get()) button->updateObjects(enable);
}

void GenerateChildren::drawGifts() {
  ObjectsData* objects = objectData();
  if (!objects) return;
  // Newly owed gifts lift `unselectable`, but not `endedGifts`: after a draw has found no
  // candidate, further gifts stay counted in `extraGifts` and are not drawn.
  if (objects->extraGifts >= 1) unselectable = false;
  else if (unselectable) return;
  if ((!generateAllTheGifts && objects->extraGifts == 0) || endedGifts) return;
  // Taken before the loop because the loop lowers `extraGifts`: with 3 owed, comparing `n` against
  // the live value would stop after 2.
  const int count = generateAllTheGifts ? 1 : objects->extraGifts;
  if (count < 1) return;
  std::string drawn;
  int n = 0;
  // With `generateAllTheGifts` the count plays no part: the loop runs until selectObject() finds
  // nothing, which also sets `endedGifts` and thereby keeps the next frames from drawing again.
  while (generateAllTheGifts || n < count) {
    ObjectViewerInfo* chosen = selectObject(giftList);
    if (!chosen) {
      unselectable = endedGifts = true;
      break;
    }
    giftList.emplace_back(chosen);
    drawn += (drawn.empty() ? "\"" : ", \"") + chosen->index + "\"";
    ++n;
    // With `generateAllTheGifts` the loop can draw more than is owed; the test keeps the counter
    // from going below zero.
    if (objects->extraGifts > 0) --objects->extraGifts;
  }
  publishPendingGifts(*objects, false);
  if (n > 0)
    engine::Log::info("room: " + std::string(n == 1 ? "a gift arrives: " : std::to_string(n) + " gifts arrive: ") +
                      drawn + " (" + std::to_string(giftList.size()) + " waiting)");
  if (endedGifts && objects->extraGifts > 0)
    engine::Log::info("room: no item is left to give; " + std::to_string(objects->extraGifts) + " gifts stay owed");
}

// The saved pending gifts that still have a descriptor, suit the baby and are not owned, once each.
void GenerateChildren::restoreGifts() {
  if (!data().data) return;
  ObjectsData& objects = requireObjects();
  std::vector<ObjectViewerInfo*> all;
  for (const auto* list : {&dressesObjects, &homeObjects, &gamesObjects, &otherObjects})
    for (ObjectViewerInfo* info : descriptors(list->get())) all.push_back(info);
  std::vector<ObjectViewerInfo*> found;
  for (const std::string& key : objects.gifts) {
    auto it = std::find_if(all.begin(), all.end(), [&](ObjectViewerInfo* i) { return i->index == key; });
    if (it != all.end() && (*it)->forBaby()) found.push_back(*it);
  }
  // Saved keys {a, a, b} with b already owned leave just a, and the record, going from 3 keys to
  // 1, is marked changed.
  giftList.clear();
  for (ObjectViewerInfo* info : found)
    if (info->totalObjects() == 0 &&
        std::none_of(giftList.begin(), giftList.end(), [&](const auto& g) { return g.get() == info; }))
      giftList.emplace_back(info);
  const size_t before = objects.gifts.size();
  std::vector<std::string> keys;
  for (const auto& g : giftList) keys.push_back(g->index);
  objects.gifts = std::move(keys);
  if (objects.gifts.size() != before) objects.change();
}

// The always-given items, then a new game's starter set.
void GenerateChildren::giveItems() {
  if (!data().data || generateAllTheGifts) return;
  ObjectsData& objects = requireObjects();
  // Fixed before the loop, so that items given during this pass do not turn a new game into a
  // running one.
  const bool newGame = objects.owned.size() == 0;
  for (const auto* list : {&dressesObjects, &homeObjects, &gamesObjects, &otherObjects})
    for (ObjectViewerInfo* info : descriptors(list->get())) {
      if (!info->giveAlways || !info->forBaby() || info->buyed()) continue;
      // In a new game the item is inserted and owned at once, even with `giveAsGift`. In a running
      // game it is considered only while its count is 0, and `giveAsGift` then decides between
      // direct ownership and a place in `giftList`.
      if (newGame) {
        info->insert(false, false);
        info->setOwned(true);
      } else if (info->totalObjects() == 0) {
        if (!info->giveAsGift) {
          info->setOwned(true);
        } else if (std::find(objects.gifts.begin(), objects.gifts.end(), info->index) == objects.gifts.end()) {
          // Queued only if its key is not in the record yet; restoreGifts() wrote those keys from
          // `giftList`, so they name the gifts already waiting.
          giftList.emplace_back(info);
        }
      }
    }
  publishPendingGifts(objects, false);
  if (newGame || forceGiftGeneration) {
    giveStarterSet();
    // Set before publishPendingGifts(), whose change() call then covers the date and the starter
    // set as well.
    objects.date = objects.localNow();
    publishPendingGifts(objects, true);
  }
}

void GenerateChildren::giveStarterSet() {
  engine::checkConfigured(*this, "objectsPerCathegory", objectsPerCathegory, kObjectsPerCathegory, 0,
                          kMaxObjectsPerCathegory);
  // Each category gets up to `objectsPerCathegory` items, fewer when selectObject() runs out. With
  // 2 per category, three dress categories, four home categories and the single games draw, at
  // most 2 * (3 + 4 + 1) = 16 are given.
  auto give = [&](bool dresses, bool home, bool games, const SwipeAction* category) {
    for (int i = 0; i < objectsPerCathegory; ++i)
      if (ObjectViewerInfo* chosen = selectObject(dresses, home, games, false, category, nullptr, false)) {
        chosen->setOwned(true);
        chosen->insert(false, false);
      }
  };
  for (const auto& c : dressCathegories)
    if (const SwipeAction* category = c.get(); category && category->generateObjects)
      give(true, false, false, category);
  for (const auto& c : homeCathegories)
    if (const SwipeAction* category = c.get()) give(false, true, false, category);
  give(false, false, true, nullptr);
}

ObjectViewerInfo* GenerateChildren::selectObject(bool dresses, bool home, bool games, bool other,
                                                 const SwipeAction* category,
                                                 const std::vector<engine::Ref<ObjectViewerInfo>>* skip, bool withAll) {
  std::vector<ObjectViewerInfo*> candidates;
  const std::pair<bool, const engine::Ref<ReorderableListBoxCollider>*> lists[] = {
      {dresses, &dressesObjects}, {home, &homeObjects}, {games, &gamesObjects}, {other, &otherObjects}};
  for (const auto& [wanted, list] : lists) {
    if (!wanted) continue;
    for (ObjectViewerInfo* info : descriptors(list->get())) {
      if (category && info->swipeCathegory != category->cathegory) continue;
      // With `generateAllTheGifts` the `testGift` mark alone decides. Otherwise the item must suit
      // the baby and pass two more tests: `isGeneratedRandom` and `generable` are both needed when
      // `withAll` is false, while `withAll` drops the first and accepts `giveAsGift` in place of
      // the second.
      const bool allowed = generateAllTheGifts ? info->testGift
                                               : (withAll || info->isGeneratedRandom) && info->forBaby() &&
                                                     (info->generable || (withAll && info->giveAsGift));
      if (!allowed) continue;
      // Each entry in `skip` uses up one of the item's places: with a maximum of 3, a count of 1
      // and one entry in `skip`, 1 < 2 keeps it a candidate, and a second entry makes it 1 < 1 and
      // rules it out.
      int64_t skipped = 0;
      if (skip) skipped = std::count_if(skip->begin(), skip->end(), [&](const auto& s) { return s.get() == info; });
      if (int64_t{info->totalObjects()} < int64_t{info->maximumObjects} - skipped) candidates.push_back(info);
    }
  }
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<size_t>(r.next(static_cast<int>(candidates.size())))];
}

void GenerateChildren::advanceFakeClock() {
  double s = baseFakeSeconds;
  if (fakeSeconds) s += static_cast<double>(timeSpeed()) * world().deltaTime();
  baseFakeSeconds = wrapDay(s);
}

float GenerateChildren::timeSpeed() {
  if (!fakeSeconds) return 1;
  engine::checkPeriod(*this, "speedFakeSeconds", speedFakeSeconds, kFakeClockSpeed);
  return speedFakeSeconds;
}

// ---- Clock ----

float GenerateChildren::getSeconds(bool onlyRoom) const {
  // A fixed time is for the room only: callers passing false get the fake or real time. A negative
  // `fixedSeconds` switches it off, and 0 is a valid midnight.
  if (fixedSeconds >= 0 && onlyRoom) return fixedSeconds;
  if (fakeSeconds) return wrapDay(baseFakeSeconds);
  double local = world().clock().localNow().timeOfDay().totalSeconds();
  // The saved offset can carry the time over midnight: 86000 with an offset of 1000 becomes 600.
  return wrapDay(local + deltaSeconds);
}

bool GenerateChildren::inSpan(float s, float start, float stop) {
  if (start < stop) return start <= s && s < stop;
  return s <= start && s > stop;
}

bool GenerateChildren::inTime(float start, float stop, bool onlyInRoom) const {
  return inSpan(getSeconds(onlyInRoom), start, stop);
}

// ---- Light ----

GenerateChildren::LightState GenerateChildren::getState() {
  // A forced state returns before `factor`, `ext` and `isNight` are touched, so these keep their
  // last values.
  if (forceLightState) return *forceLightState;
  float s = getSeconds(true);
  // `t` runs from 0 at `minSeconds` to 1 at `maxSeconds`, and the cosine from 1 through 0 to -1.
  // With 21600 and 79200 as limits, 36000 gives t = 0.25 and a cosine of about 0.707, which a
  // `powFactor` of 2 turns into a factor of 0.5; halfway, at 50400, the factor is 0.
  float t = (s - minSeconds) / (maxSeconds - minSeconds);
  float c = std::cos(t * std::numbers::pi_v<float>);
  factor = std::pow(std::fabs(c), powFactor);
  // True in the first half of the span, false from its middle on; updateLight() picks the pair of
  // light directions by it.
  bool sign = c > 0;
  bool night;
  // Outside the span the curve would fall and rise again, so the factor is pinned to 1, the value
  // it has at both ends.
  if (s < minSeconds || s > maxSeconds) {
    ext = true;
    factor = 1;
    night = true;
  } else {
    ext = false;
    night = t < autolightMaximumFactor;
  }
  isNight = night;
  if (!nightLogged_ || night != lastNight_) {
    nightLogged_ = true;
    lastNight_ = night;
    engine::Log::info(night ? "room: night" : "room: day");
  }
  // Factor 0 makes updateLight() use the maximum intensities and a `_MixFactor` of 0 under the
  // lamp.
  const LightState lamp{0, LightStateEnum::Light, sign};
  const LightState mix{factor, LightStateEnum::DayNight, sign};
  if (night) return lighted || autolight ? lamp : mix;
  // By day `autolight` overrules `lighted`: with a limit of 0.6, a factor of 0.7 gives the lamp
  // and 0.5 the mix, whether or not the lamp was switched on.
  if (autolight) return factor > autolightMaximumFactor ? lamp : mix;
  return lighted ? lamp : mix;
}

void GenerateChildren::updateLight(LightState state, bool all) {
  const bool underLamp = state.state == LightStateEnum::Light;
  // The lamp span: the lamp counts as on and cannot be switched.
  bool flag = inTime(turnableStartTime, turnableStopTime, true);
  GUIInfo* gui = guiInfo.get();
  // Takes effect when the span begins: `turnableLight` is still true then and becomes false below,
  // so `lighted` is cleared once and the switch does not stay on after the span. `state` was
  // computed earlier, so the clearing reaches the light at the next getState().
  if (flag && gui && gui->turnableLight) lighted = false;
  bool lampOn = lighted || autolight || flag;
  // `turnableLight` should equal `!flag`, so equality with `flag` means the GUI record is out of
  // date. Without this test change() would be called each frame.
  if ((gui && gui->turnableLight == flag) || lampOn != oldLight || firstTimeInit) {
    if (lampOn != oldLight || firstTimeInit) engine::Log::info(lampOn ? "room: lamp on" : "room: lamp off");
    oldLight = lampOn;
    if (gui) {
      gui->turnableLight = !flag;
      gui->lighted = lampOn;
      gui->change();
    }
  }

  size_t mixed = std::min(renderers.size(), textures.size());
  for (size_t i = 0; i < mixed; ++i) {
    engine::Renderer* rend = renderers[i].get();
    if (!rend) continue;
    auto material = rend->material();
    if (all) material->setMainTexture(roomTexture(underLamp ? lightPath : dayPath, textures[i]));
    if (material->hasProperty("_MixFactor")) material->setFloat("_MixFactor", state.factor);
  }

  if (all) {
    for (auto& l : dayNightLights)
      if (engine::Light* light = l.get()) light->setEnabled(!underLamp);
    for (auto& l : ligthLights)
      if (engine::Light* light = l.get()) light->setEnabled(underLamp);
  }

  if (!underLamp) {
    // The rotation goes from the Max reference at factor 0 to the Min reference at factor 1.
    // `sign` flips where the factor is 0, so there the light passes from one Max reference to the
    // other and jumps if their rotations differ.
    const auto& maxRefs = state.sign ? transformingLightsPositiveMax : transformingLightsNegativeMax;
    const auto& minRefs = state.sign ? transformingLightsPositiveMin : transformingLightsNegativeMin;
    for (size_t i = 0; i < transformingLights.size() && i < maxRefs.size() && i < minRefs.size(); ++i) {
      engine::Light* light = transformingLights[i].get();
      engine::Object* from = maxRefs[i].get();
      engine::Object* to = minRefs[i].get();
      if (!light || !from || !to) continue;
      light->transform().setLocalRotation(
          engine::maths::slerp(from->transform().rotation(), to->transform().rotation(), state.factor));
    }
  }

  // Linear mix: with a maximum of 2, a minimum of 0.4 and a factor of 0.25 the intensity is 0.75 *
  // 2 + 0.25 * 0.4 = 1.6.
  for (size_t i = 0; i < lights.size() && i < maximumIntensity.size() && i < minimumIntensity.size(); ++i)
    if (engine::Light* light = lights[i].get())
      light->intensity = (1 - state.factor) * maximumIntensity[i] + state.factor * minimumIntensity[i];

  currentState = state;
  // Operations wait for the first completed pass. If something above throws during awake(),
  // `firstTimeInit` stays true and the first update() tries again.
  if (firstTimeInit) {
    runOperations();
    firstTimeInit = false;
  }
}

void GenerateChildren::runOperations() {
  for (GenerateChildrenOperation* op : object().getComponents<GenerateChildrenOperation>())
    world().guarded(op, "operate", [op] { op->operate(); });
}

// ---- Start-up steps ----

void slotPositioningOperation::describe(engine::TypeBuilder<slotPositioningOperation>& b) {
  b.field("viewer", &slotPositioningOperation::viewer).field("reference", &slotPositioningOperation::reference);
}

void slotPositioningOperation::operate() {
  // The operation sits on the room's own object, and by now createBaby() has run, so references on
  // the baby below it can be found too.
  Reference* ref = Reference::find(object(), reference);
  if (!ref) throw std::runtime_error("no reference " + std::to_string(reference) + " below " + object().name());
  engine::Object* target = ref->referenced.get();
  SlotPositioningGames* slot = target ? target->getComponent<SlotPositioningGames>() : nullptr;
  if (!slot) throw std::runtime_error("reference " + std::to_string(reference) + " points at no games slot");
  slot->viewer = viewer;
}

}  // namespace game

namespace engine {
bool readLightState(const Json& j, std::optional<game::GenerateChildren::LightState>& v, LoadContext& ctx) {
  using S = game::GenerateChildren::LightStateEnum;
  // A null clears the override, so getState() goes back to the clock.
  if (j.is_null()) {
    v.reset();
    return true;
  }
  if (!j.is_object()) return ctx.error(std::string("expected a light state object, found ") + jsonTypeName(j)), false;
  // Filled apart from `v`, which is assigned only at the end: after an error the caller's value is
  // unchanged, and keys that are absent keep the defaults of LightState.
  game::GenerateChildren::LightState s;
  if (j.contains("factor")) {
    if (!j["factor"].is_number()) return ctx.error("\"factor\" must be a number"), false;
    s.factor = j["factor"].get<float>();
  }
  if (j.contains("state")) {
    const Json& k = j["state"];
    if (k == "DayNight" || k == 0) s.state = S::DayNight;
    else if (k == "Light" || k == 1) s.state = S::Light;
    else return ctx.error("\"state\" must be \"DayNight\" or \"Light\""), false;
  }
  if (j.contains("sign")) {
    if (!j["sign"].is_boolean()) return ctx.error("\"sign\" must be a boolean"), false;
    s.sign = j["sign"].get<bool>();
  }
  v = s;
  return true;
}
}  // namespace engine
