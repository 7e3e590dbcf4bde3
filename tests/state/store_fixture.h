#pragma once
// Save-store tests: stores made from the game's "data" resource, on an in-memory app data folder that can
// fail or crash at a chosen file operation.
#include <fstream>
#include <sstream>
#include <string>

#include "engine/files.h"
#include "engine/world.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/game_data.h"
#include "state/objects_data.h"
#include "support/world_fixture.h"

namespace statetest {

inline const std::string kBom = "\xEF\xBB\xBF";

// The observable content of a store: one value from each of three sections, to tell a mix of two saves.
struct Content {
  std::string name;
  int happyPoints = 0;
  int winCoins = 0;
  friend bool operator==(const Content&, const Content&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const Content& c) {
  return os << "{" << c.name << ", " << c.happyPoints << ", " << c.winCoins << "}";
}
inline const Content kDefaults{"NAME", 0, 0};

class StoreTest : public testing_support::WorldFixture {
 protected:
  StoreTest() { useShippedResource("data"); }

  // A store from the "data" resource on `fs` (the faulty disk by default), not loaded yet.
  game::Data* makeStore(engine::FileSystem* fs = nullptr) {
    engine::Object* o = world().instantiate("data");
    EXPECT_NE(o, nullptr) << "the data resource did not instantiate";
    auto* store = o ? o->getComponent<game::Data>() : nullptr;
    if (store) store->setFileSystem(fs ? fs : &faulty);
    return store;
  }

  static void fill(game::Data& store, const Content& c, bool account = true) {
    store.getData<game::BabyData>("baby")->name = c.name;
    store.getData<game::BabyStatusData>("babyStatus")->happyPoints = c.happyPoints;
    store.getData<game::ObjectsData>("objects")->winCoins = c.winCoins;
    store.getData<game::GameData>("game")->withAccount = account;
  }
  static Content contentOf(game::Data& store) {
    return {store.getData<game::BabyData>("baby")->name, store.getData<game::BabyStatusData>("babyStatus")->happyPoints,
            store.getData<game::ObjectsData>("objects")->winCoins};
  }

  // The bytes of a save file holding `c`, made by a scratch store.
  std::string saveFile(const Content& c, bool account = true) {
    engine::MemoryFileSystem scratch;
    game::Data* store = makeStore(&scratch);
    fill(*store, c, account);
    std::string bytes = kBom + game::Data::composeData(store->writeString());
    world().destroyImmediate(&store->object());
    return bytes;
  }

  // Loads a fresh store from the disk as it is now and returns its content; the store is dropped
  // afterwards unless `out` takes it.
  Content freshLoad(game::Data** out = nullptr) {
    game::Data* store = makeStore();
    try {
      store->initialize(false);
    } catch (...) {
      world().destroyImmediate(&store->object());
      throw;
    }
    Content c = contentOf(*store);
    if (out) *out = store;
    else world().destroyImmediate(&store->object());
    return c;
  }
  // Replaces everything on the disk with `files`.
  void restore(const std::map<std::string, std::string>& files) {
    disk = engine::MemoryFileSystem();
    for (auto& [name, bytes] : files) disk.write(name, bytes);
  }

  bool has(const std::string& file) const { return disk.files().count(file) > 0; }

  engine::MemoryFileSystem disk;
  engine::FaultyFileSystem faulty{disk};
};

}  // namespace statetest
