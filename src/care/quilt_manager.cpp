/*
 * Shows a numbered quilt pattern and keeps the number in the room record. awake tries to apply the
 * saved one, and start tries once more if the store was not there yet. A try that finds the record
 * ends in setQuilt, which writes the number back and loads the texture. QuiltChanger enters there
 * too, with the number from its item.
 */
#include "care/quilt_manager.h"

#include "engine/component_log.h"
#include "engine/format.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "objects/room_data.h"
#include "objects/slot_positioning.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/data.h"
#include "state/object_viewer_info.h"

namespace game {

// ---- QuiltManager ----

void QuiltManager::describe(engine::TypeBuilder<QuiltManager>& b) {
  b.field("roomDataString", &QuiltManager::roomDataString)
      .field("babyDataString", &QuiltManager::babyDataString)
      .field("formatQuiltString", &QuiltManager::formatQuiltString)
      .method("setQuilt", &QuiltManager::setQuilt);
}

RoomData* QuiltManager::roomData() {
  Data* store = SwapScene::GetData();
  return store ? store->getData<RoomData>(roomDataString) : nullptr;
}

void QuiltManager::awake() { applied_ = applySaved(); }

// The store may come up after this object in the scene: a second try once everything has been created.
void QuiltManager::start() {
  if (applied_) return;
  applied_ = applySaved();
  if (!applied_) engine::logError(*this, "no save store in the scene: the quilt keeps its own texture");
}

bool QuiltManager::applySaved() {
  Data* store = SwapScene::GetData();
  if (!store) return false;
  RoomData* room = store->getData<RoomData>(roomDataString);
  if (!room) {
    engine::logError(*this, "the save store has no room record \"" + roomDataString + "\"");
    // True although nothing was applied: the store is there, so a retry in start would only report
    // the same error again.
    return true;
  }
  int number = room->quiltNumber;
  if (auto* baby = store->getData<BabyData>(babyDataString)) {
    // Only 0 and 1 are swapped: a saved 1 becomes 0 for a boy, while 2 stays for either sex.
    // setQuilt below then saves the swapped number.
    if (baby->male && number == 1) number = 0;
    else if (!baby->male && number == 0) number = 1;
  } else {
    engine::logError(*this, "the save store has no baby record \"" + babyDataString +
                                "\": the default quilt is not matched to the baby");
  }
  setQuilt(number);
  return true;
}

int QuiltManager::quilt() {
  RoomData* room = roomData();
  return room ? room->quiltNumber : 0;
}

void QuiltManager::setQuilt(int number) {
  // Without a record the pattern is still shown but not kept; without a renderer it is kept but
  // not shown.
  if (RoomData* room = roomData()) {
    room->quiltNumber = number;
    room->change();
  }
  auto* renderer = getComponent<engine::Renderer>();
  if (!renderer) return;
  // With the default format, 3 gives quilts/3.
  const std::string name = engine::formatText(formatQuiltString, {number});
  renderer->material()->setMainTexture(world().resources().load<engine::Texture>(name));
}

// ---- QuiltChanger ----

void QuiltChanger::describe(engine::TypeBuilder<QuiltChanger>& b) {
  b.field("quiltManager", &QuiltChanger::quiltManager);
}

void QuiltChanger::start(SlotPositioningGames* slot) {
  if (!info) info = getComponent<ObjectViewerInfo>();
  if (QuiltManager* m = quiltManager.get()) {
    if (ObjectViewerInfo* d = info.get()) m->setQuilt(d->quiltNumber);
    else engine::logError(*this, "no ObjectViewerInfo on the item: the quilt is not changed");
  }
  // Leaves the slot even when no pattern could be set.
  if (slot) slot->removeObject();
}

}  // namespace game
