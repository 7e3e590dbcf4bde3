#pragma once
// A one-item scene over the game's save store, for the item descriptor's tests.
#include <string>

#include "objects/room_data.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/object_viewer_info.h"
#include "support/world_fixture.h"

namespace testing_support {

// Counts the saves of the status record (a saved status asks its room controller to credit gifts).
struct SaveCounter : game::GiftsUpdater {
  int saves = 0;
  void updateGifts() override { ++saves; }
};

class ObjectViewerInfoTest : public testing_support::WorldFixture {
 protected:
  // The store's root and one item; `fields` go into its descriptor, `components` (each with a leading comma)
  // follow it on the item, and `objects` (each with a leading comma) follow the item.
  void loadItem(const std::string& fields = "", bool withStore = true, const std::string& components = "",
                const std::string& objects = "") {
    useShippedResource("data");
    std::string rootObject =
        withStore ? R"({"name": "Root", "components": [{"type": "SwapScene", "sceneName": "stanzetta"}]},)" : "";
    loadScene(R"({"objects": [)" + rootObject + R"({"name": "Item", "components": [{"type": "CharacterHairSetup"},
      {"type": "ObjectViewerInfo", "index": "duck")" +
              fields + "}" + components + "]}" + objects + "]}");
    info = world().find("Item")->getComponent<game::ObjectViewerInfo>();
    ASSERT_NE(info, nullptr);
    if (!withStore) return;
    store = game::SwapScene::GetData();
    ASSERT_NE(store, nullptr);
    status = store->getData<game::BabyStatusData>("babyStatus");
    baby = store->getData<game::BabyData>("baby");
    ASSERT_TRUE(status && baby);
    status->generateChildren = &counter;
  }

  // The item for a boy, in a room whose own quilt is number 2.
  void loadItemForABoysRoom() {
    ASSERT_NO_FATAL_FAILURE(loadItem());
    room = store->getData<game::RoomData>("room");
    ASSERT_NE(room, nullptr);
    room->quiltNumber = 2;
    baby->male = true;
  }

  void TearDown() override {
    if (status) status->generateChildren = nullptr;
  }

  game::ObjectViewerInfo* info = nullptr;
  game::Data* store = nullptr;
  game::BabyStatusData* status = nullptr;
  game::BabyData* baby = nullptr;
  game::RoomData* room = nullptr;
  SaveCounter counter;
};

}  // namespace testing_support
