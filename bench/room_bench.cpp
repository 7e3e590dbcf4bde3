// Frames of the room scene ("stanzetta") with its baby over a simulated game hour at 60 frames a second, with
// what happens in that hour: the growth pass once a game minute changes the status record and the store saves
// it (its file operations on the store's writer thread, as in the program), rolling saves, the baby's clips.
// Counters: the mean and the slowest frame, and the saves that reached slot 0 during the hour.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/datetime.h"
#include "engine/engine_types.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/world.h"
#include "game.h"
#include "host/host_types.h"
#include "state/data.h"

namespace {
namespace fs = std::filesystem;

constexpr int kFramesPerHour = 60 * 60 * 60;

// The app's data folder on disk, counting the writes of slot 0 (from the writer thread).
class CountingDisk : public engine::DiskFileSystem {
 public:
  using DiskFileSystem::DiskFileSystem;
  void write(const std::string& path, std::string_view bytes) override {
    DiskFileSystem::write(path, bytes);
    if (path == "save0") ++slotWrites;
  }
  std::atomic<int> slotWrites{0};
};

void BM_RoomFrameHour(benchmark::State& state) {
  engine::Log::setEcho(false);
  const fs::path folder = fs::temp_directory_path() / ("room-bench-" + std::to_string(::getpid()));
  engine::Registry registry;
  engine::registerEngineTypes(registry);
  game::registerGameTypes(registry);
  host::registerHostTypes(registry);
  double slowest = 0, total = 0;
  long frames = 0, saves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    engine::WorldConfig config;
    config.dataRoot = GAME_DATA_DIR;
    auto world = std::make_unique<engine::World>(registry, config);
    engine::FakeClock clock;
    clock.setLocal(engine::DateTime::make(2024, 5, 1, 9, 0, 0, 0, engine::DateKind::Local));
    world->setClock(&clock, &clock);
    world->app().dataFolder = folder.string();
    auto disk = std::make_unique<CountingDisk>(folder.string());
    CountingDisk& counted = *disk;
    world->setFileSystem(std::move(disk));
    world->service<game::SaveWriting>().onThread = true;
    if (!world->loadScene("stanzetta")) {
      state.SkipWithError("the room scene did not load");
      break;
    }
    for (int i = 0; i < 60; ++i) world->step();  // the first second: starts and the first save
    for (game::Data* store : world->findObjectsOfType<game::Data>(true)) store->waitForWrites();
    const int savesBefore = counted.slotWrites;
    state.ResumeTiming();
    for (int i = 0; i < kFramesPerHour; ++i) {
      auto start = std::chrono::steady_clock::now();
      world->step();
      double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      slowest = std::max(slowest, us);
      total += us;
    }
    state.PauseTiming();
    for (game::Data* store : world->findObjectsOfType<game::Data>(true)) store->waitForWrites();
    saves += counted.slotWrites - savesBefore;
    frames += kFramesPerHour;
    world.reset();
    fs::remove_all(folder);
    state.ResumeTiming();
  }
  if (frames == 0) return;
  state.counters["mean_us"] = total / static_cast<double>(frames);
  state.counters["slowest_us"] = slowest;
  state.counters["saves"] = static_cast<double>(saves) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoomFrameHour)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
