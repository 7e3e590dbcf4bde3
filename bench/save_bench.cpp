// Cost of saving and loading a full save store (every section filled, as after months of play) against
// (a) writing the same bytes with the same sequence of file operations and the same flushes directly,
// (b) the durable write of the same bytes as one row of an SQLite database (WAL, synchronous=FULL),
// and a load against the least a load of this format does: reading the same files, checking their MD5 line
// and parsing their JSON with the same library. The saves: the unchanged store and a changed one, with
// flushes (the changed one on the store's writer thread, timed until its file operations are done), and
// both without any flush.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "baby/character_manage_dresses.h"
#include "care/objective_manager.h"
#include "engine/engine_types.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/world.h"
#include "game.h"
#include "objects/room_data.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/data_sync.h"
#include "state/game_data.h"
#include "state/objects_data.h"
#include "state/play_games.h"
#include "state/save_text.h"
#include "text/language.h"

namespace {
namespace fs = std::filesystem;

std::string tempFolder(const std::string& name) {
  auto path = fs::temp_directory_path() / ("save-bench-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(path);
  fs::create_directories(path);
  return path.string();
}

std::string key(const char* prefix, int i) { return std::string(prefix) + "_" + std::to_string(i) + "_Reg"; }

void fill(game::Data& store) {
  auto* room = store.getData<game::RoomData>("room");
  for (int i = 0; i < 60; ++i) room->dict[key("slot", i)] = key("furniture", i);
  room->quiltNumber = 3;
  auto* baby = store.getData<game::BabyData>("baby");
  baby->name = "Francesca";
  baby->generateChildren(1, 2, 1, false);
  baby->teethNextCouples = {1, 0, 1, 1, 0, 1, 0, 0, 1, 1};
  baby->weight = 7.4321f;
  store.getData<game::Language::LanguageData>("language")->lang = "Italian";
  auto* settings = store.getData<game::GameData>("game");
  settings->withAccount = true;
  auto* objectives = store.getData<game::ObjectiveManager::ObjectiveData>("objectives");
  for (int i = 0; i < 40; ++i) objectives->objectives[key("objective", i)] = "1 " + std::to_string(120 + i);
  objectives->currentObjectives = {"hug", "feed", "wash", "sleep", "play"};
  objectives->failedObjectives = {"feed", "wash"};
  objectives->currentDay = 180;
  auto* status = store.getData<game::BabyStatusData>("babyStatus");
  status->happyPoints = 123456;
  status->parentPoints = 654321;
  auto* objects = store.getData<game::ObjectsData>("objects");
  std::vector<game::ObjectsData::Item> items;
  for (int i = 0; i < 300; ++i) {
    game::ItemCounts c;
    c.index = key("item", i);
    c.consumable = i % 10 == 0;
    c.coinReceived = i % 7;
    c.ownedObjects = i % 3;
    c.buyedObjects = i % 4;
    c.insertedObjects = i % 2;
    items.emplace_back(c);
    if (c.consumable) objects->consumeObjects[c.index] = i % 5;
  }
  objects->objects = std::move(items);
  for (int i = 0; i < 20; ++i) objects->gifts.push_back(key("gift", i));
  objects->winCoins = 4200;
  objects->usedCoins = 3100;
  auto* dressed = store.getData<game::CharacterManageDresses::DressingData>("dressed");
  for (int i = 0; i < 8; ++i) dressed->dresses.push_back(key("dress", i));
  store.getData<game::PlayGames::PlayGamesData>("playGames")->connected = false;
  auto* sync = store.getData<game::DataSync::DataSyncData>("sync");
  sync->sync = 4711;
  sync->seed = 123456789;
}

struct Setup {
  engine::Registry registry;
  std::unique_ptr<engine::World> world;
  std::string storeFolder = tempFolder("store");
  std::unique_ptr<engine::DiskFileSystem> disk = std::make_unique<engine::DiskFileSystem>(storeFolder);
  game::Data* store = nullptr;
  std::string bytes;  // the bytes of one slot file

  Setup() {
    engine::Log::setEcho(false);
    engine::registerEngineTypes(registry);
    game::registerGameTypes(registry);
    engine::WorldConfig config;
    config.dataRoot = GAME_DATA_DIR;
    world = std::make_unique<engine::World>(registry, config);
    store = makeStore(*disk);
    store->initialize(false);
    fill(*store);
    store->save();
    bytes = disk->read("save0");
  }
  ~Setup() {
    world.reset();
    fs::remove_all(storeFolder);
  }
  // A store of the "data" resource on `files`, without backups and rolling saves: one store's own files.
  game::Data* makeStore(engine::FileSystem& files) {
    engine::Object* o = world->instantiate("data");
    auto* s = o->getComponent<game::Data>();
    s->setFileSystem(&files);
    s->instantiateBackups = false;
    s->progressiveSaves.clear();
    return s;
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_SaveStore(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) benchmark::DoNotOptimize(s.store->save());
  state.counters["bytes"] = static_cast<double>(s.bytes.size());
}

// A changed store (a coin won, the change a save of the game follows) saved with its flushes on the store's
// writer thread, each timed until its file operations are done; `handoff_us` is the part the frame pays:
// building the text and handing it over.
void BM_SaveStoreChanged(benchmark::State& state) {
  Setup& s = setup();
  auto& writing = s.world->service<game::SaveWriting>();
  writing.onThread = true;
  auto* objects = s.store->getData<game::ObjectsData>("objects");
  double handoff = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    ++objects->winCoins;
    objects->change();  // the record's own save request, as in the game
    handoff += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    s.store->waitForWrites();
    if (s.store->pendingSave) state.SkipWithError("the save failed");
  }
  writing.onThread = false;
  state.counters["handoff_us"] = benchmark::Counter(handoff, benchmark::Counter::kAvgIterations);
}

// The same file operations, bytes and flushes as a save, without the store.
void directWrites(engine::FileSystem& files, const std::string& bytes) {
  files.writeUnsynced("save2", {});
  files.removeUnsynced("save1");
  files.write("save1", bytes);
  files.removeUnsynced("save2");
  files.removeUnsynced("save0");
  files.write("save0", bytes);
  files.removeUnsynced("save1");
}

void BM_DirectWrites(benchmark::State& state) {
  Setup& s = setup();
  std::string folder = tempFolder("direct");
  engine::DiskFileSystem files(folder);
  for (auto _ : state) directWrites(files, s.bytes);
  fs::remove_all(folder);
}

void BM_SqliteRow(benchmark::State& state) {
  Setup& s = setup();
  std::string folder = tempFolder("sqlite");
  sqlite3* db = nullptr;
  sqlite3_open((folder + "/save.db").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
               "CREATE TABLE save (id INTEGER PRIMARY KEY, body BLOB);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO save (id, body) VALUES (0, ?)", -1, &insert, nullptr);
  for (auto _ : state) {
    sqlite3_bind_blob(insert, 1, s.bytes.data(), static_cast<int>(s.bytes.size()), SQLITE_STATIC);
    if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("sqlite write failed");
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  fs::remove_all(folder);
}

void BM_SaveStoreNoFlush(benchmark::State& state) {
  Setup& s = setup();
  std::string folder = tempFolder("noflush");
  engine::DiskFileSystem files(folder);
  files.setSyncing(false);
  s.store->setFileSystem(&files);
  for (auto _ : state) benchmark::DoNotOptimize(s.store->save());
  s.store->setFileSystem(s.disk.get());
  fs::remove_all(folder);
}

// The same with one value of the largest record changed before each save (a coin won), as most saves
// are: that section's text and the digest are made again.
void BM_SaveStoreNoFlushChanged(benchmark::State& state) {
  Setup& s = setup();
  std::string folder = tempFolder("noflushchanged");
  engine::DiskFileSystem files(folder);
  files.setSyncing(false);
  s.store->setFileSystem(&files);
  auto* objects = s.store->getData<game::ObjectsData>("objects");
  for (auto _ : state) {
    ++objects->winCoins;
    benchmark::DoNotOptimize(s.store->save());
  }
  s.store->setFileSystem(s.disk.get());
  fs::remove_all(folder);
}

void BM_DirectWritesNoFlush(benchmark::State& state) {
  Setup& s = setup();
  std::string folder = tempFolder("directnoflush");
  engine::DiskFileSystem files(folder);
  files.setSyncing(false);
  for (auto _ : state) directWrites(files, s.bytes);
  fs::remove_all(folder);
}

void BM_LoadStore(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    state.PauseTiming();
    game::Data* fresh = s.makeStore(*s.disk);
    state.ResumeTiming();
    fresh->initialize(false);
    state.PauseTiming();
    s.world->destroyImmediate(&fresh->object());
    state.ResumeTiming();
  }
}

// The same lookups and reads as a load.
void BM_DirectReads(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    for (const char* f : {"save0", "save1", "save2"}) benchmark::DoNotOptimize(s.disk->exists(f));
    benchmark::DoNotOptimize(s.disk->readText("save0"));
  }
}

// Reading the files a load looks at, the MD5 check of slot 0 and the parse of its JSON into the library's
// own tree.
void BM_ReadVerifyParse(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    for (const char* f : {"save0", "save1", "save2"}) benchmark::DoNotOptimize(s.disk->exists(f));
    std::string text = s.disk->readText("save0");
    size_t lf = text.find('\n');
    std::string_view json = std::string_view(text).substr(lf + 1);
    if (game::save_text::md5Hex(json) != std::string_view(text).substr(0, lf)) state.SkipWithError("MD5 check failed");
    engine::Json root = engine::Json::parse(json);
    benchmark::DoNotOptimize(root);
  }
}

BENCHMARK(BM_SaveStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveStoreChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectWrites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveStoreNoFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveStoreNoFlushChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectWritesNoFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectReads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadVerifyParse)->Unit(benchmark::kMicrosecond);

}  // namespace
