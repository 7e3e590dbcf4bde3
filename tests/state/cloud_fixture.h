#pragma once
// The cloud copy and the game-services client on a loader scene: the scene manager with its DataSync, a root
// with the bundled save store and the services, and the local game-services backend in the app data folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/field_codec.h"
#include "engine/files.h"
#include "engine/ref.h"
#include "engine/services/game_services.h"
#include "engine/services/service_callbacks.h"
#include "engine/world.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "scene/text_box_shower.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/data_sync.h"
#include "state/game_data.h"
#include "state/play_games.h"
#include "support/world_fixture.h"

namespace statetest {

class CloudTest : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    resetStatics();
    for (auto [name, type] : {std::pair{"destroyer", "Destroyer"},
                              {"backStack", "BackStack"},
                              {"input", "InputManager"},
                              {"internationalization", "LanguageSelector"},
                              {"shop", "Shop"},
                              {"playGames", "PlayGames"}})
      writeResource(
          name, std::string(R"({"object": {"name": ")") + name + R"(", "components": [{"type": ")" + type + "\"}]}}");
    writeResource("waiter", R"({"object": {"name": "waiter", "components": [{"type": "Wait", "enabled": false}]}})");
    useShippedResource("data");
    useShippedResource("easer_data");
  }
  void TearDown() override { resetStatics(); }
  static void resetStatics() {
    game::MySceneManager::resetStatics();
    game::TextBoxShower::resetAll();
    game::DataSync::resetStatics();
    game::PlayGames::resetStatics();
  }

  // The loader with `rootChildren` (JSON objects, comma-led) under its root; started by one frame.
  void start(const std::string& rootChildren = "", const std::string& syncFields = "") {
    writeScene("Loader", R"({"objects": [{"name": "SceneManager", "tag": "DontDestroy", "components": [
        {"type": "MySceneManager", "firstScene": "Loader", "dataSync": "SceneManager"},
        {"type": "DataSync")" +
                             syncFields + R"(}]},
        {"name": "Loader", "components": [{"type": "SwapScene", "sceneName": "Loader"}],
         "children": [{"name": "Inputs", "components": [{"type": "InputStack"}]})" +
                             rootChildren + "]}]}");
    ASSERT_TRUE(world().loadScene("Loader"));
    steps(2);
    ASSERT_NE(store(), nullptr);
  }

  game::SwapScene* root() { return game::MySceneManager::getCurrent(); }
  // The save store, which outlives the scene roots (kept once found: between two scenes there is no root).
  game::Data* store() {
    if (!store_ && root()) store_ = root()->data();
    return store_.get();
  }
  game::DataSync* sync() { return game::MySceneManager::getManager()->dataSync.get(); }
  game::PlayGames* playGames() {
    if (!playGames_ && root()) playGames_ = root()->playGames();
    return playGames_.get();
  }
  engine::GameServices& services() { return world().service<engine::GameServices>(); }
  game::DataSync::DataSyncData* local() { return store()->getData<game::DataSync::DataSyncData>("sync"); }
  game::BabyData* baby() { return store()->getData<game::BabyData>("baby"); }

  // Frames until every answer of the client has arrived (and a few more for the routines waiting on them).
  void answer() {
    for (int i = 0; i < 50 && world().service<engine::ServiceCallbacks>().pending() > 0; ++i) steps(1);
    steps(3);
  }
  // An interactive sign-in, then the connection taken over as the sign-in toggle does.
  void signIn() {
    game::PlayGames::Authenticate(world(), false);
    answer();
    playGames()->SetConnected(false);
  }

  // A save text of another device: baby `name`, its "sync" record (`sync`, `seed`).
  std::string cloudText(const std::string& name, int64_t syncCounter, int seed) {
    engine::MemoryFileSystem scratch;
    engine::Object* o = world().instantiate("data");
    auto* other = o->getComponent<game::Data>();
    other->setFileSystem(&scratch);
    other->getData<game::BabyData>("baby")->name = name;
    auto* s = other->getData<game::DataSync::DataSyncData>("sync");
    s->sync = syncCounter;
    s->seed = seed;
    std::string text = game::Data::composeData(other->writeString());
    world().destroyImmediate(o);
    return text;
  }
  // Puts bytes as the cloud copy of a second device, saved a minute ago.
  void putCloud(const std::string& bytes) { services().injectConflict("default", bytes, -60); }
  // Signed in with polling stopped, a local baby "Local" changed since its copy 6 and a cloud copy "Cloud" 8 of
  // the same lineage: a load finds them in conflict.
  void makeConflict() {
    signIn();
    sync()->stopDataSync();
    baby()->name = "Local";
    local()->sync = 6;
    local()->seed = 5;
    local()->updated = true;
    putCloud(game::DataSync::encodeUtf16(cloudText("Cloud", 8, 5)));
    sync()->load();
    answer();
  }

  // The newest cloud copy as the client resolves it: its baby name and sync counter, or nothing.
  struct CloudCopy {
    std::string name;
    int64_t sync = -2;
    int seed = 0;
    std::string text;
  };
  CloudCopy cloud() {
    auto& fs = world().files();
    const std::string folder = "services/players/" + services().playerId + "/saves/default";
    std::string newest;
    int64_t at = INT64_MIN;
    for (const auto& f : fs.list(folder)) {
      if (f.size() < 5 || f.substr(f.size() - 5) != ".json") continue;
      auto meta = engine::Json::parse(fs.read(folder + "/" + f));
      if (meta.value("savedAt", int64_t(0)) > at)
        at = meta.value("savedAt", int64_t(0)), newest = f.substr(0, f.size() - 5);
    }
    CloudCopy c;
    if (newest.empty()) return c;
    c.text = game::DataSync::decodeUtf16(fs.read(folder + "/" + newest + ".bin"));
    auto j = engine::Json::parse(game::Data::getData(c.text), nullptr, false);
    if (j.is_discarded()) return c;
    c.name = j["baby"].value("name", std::string());
    c.sync = std::stoll(j["sync"]["sync"].get<std::string>());
    c.seed = std::stoi(j["sync"]["seed"].get<std::string>());
    return c;
  }

 private:
  engine::Ref<game::Data> store_;
  engine::Ref<game::PlayGames> playGames_;
};

}  // namespace statetest
