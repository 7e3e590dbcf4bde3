// Cost of the objectives engine over a table of 200 objectives (20 fixed, 180 drawn by weight, every tenth
// never drawn): the day's draw and one completion, each against a plain loop over the same table that does
// the same work directly (the resets and their texts, the shuffle by keys, the pick without repeats, the
// names of the day, the table of parameter texts; the completion's gate, payment, all-done scan, text and
// stored parameters). The engine keeps its record in memory (no store), so no disk is measured.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "baby/generate_children.h"
#include "care/objective.h"
#include "care/objective_manager.h"
#include "engine/engine_types.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/world.h"
#include "game.h"
#include "state/base_data.h"

namespace {
namespace fs = std::filesystem;

constexpr int kObjectives = 200, kFixed = 20, kDrawn = 2;

bool fixedAt(int i) { return i < kFixed; }
bool unselectableAt(int i) { return !fixedAt(i) && i % 10 == 0; }
std::string nameAt(int i) { return "objective" + std::to_string(i); }

// A world holding the engine over the table, loaded and with its first day drawn.
struct Room {
  Room() {
    engine::Log::setEcho(false);
    folder = fs::temp_directory_path() / ("objective-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "scenes");
    fs::create_directories(folder / "resources");
    std::string children;
    for (int i = 0; i < kObjectives; ++i)
      children += std::string(i ? ", " : "") + R"({"name": ")" + nameAt(i) +
                  R"(", "components": [{"type": "ObjectiveSimple", "alwaysActive": true, "objectiveName": ")" +
                  nameAt(i) + "\"" + (fixedAt(i) ? R"(, "baseObjective": true)" : "") +
                  (unselectableAt(i) ? R"(, "unselectable": true)" : "") + "}]}";
    std::ofstream(folder / "scenes" / "Bench.json")
        << R"({"objects": [{"name": "Objectives", "components": [{"type": "ObjectiveManager", "dynamicNumber": )" +
               std::to_string(kDrawn) + R"(}], "children": [)" + children + "]}]}";
    engine::registerEngineTypes(registry);
    game::registerGameTypes(registry);
    engine::WorldConfig config;
    config.dataRoot = folder.string();
    world = std::make_unique<engine::World>(registry, config);
    clock.setLocal(engine::DateTime::make(2024, 5, 1, 10, 0, 0, 0, engine::DateKind::Local));
    world->setClock(&clock, &clock);
    world->app().dataFolder = (folder / "app").string();
    world->loadScene("Bench");
    manager = world->find("Objectives")->getComponent<game::ObjectiveManager>();
    manager->initialize();
  }
  ~Room() {
    world.reset();
    fs::remove_all(folder);
  }
  fs::path folder;
  engine::Registry registry;
  engine::FakeClock clock;
  std::unique_ptr<engine::World> world;
  game::ObjectiveManager* manager = nullptr;
};

// The same table as plain data.
struct Plain {
  std::string name;
  bool base = false, unselectable = false, alwaysActive = true;
  bool active = false, done = false;
  int startTime = 0, stopTime = 0;
  std::string param;
};
struct PlainDay {
  PlainDay() {
    for (int i = 0; i < kObjectives; ++i) {
      Plain p;
      p.name = nameAt(i);
      p.base = fixedAt(i);
      p.unselectable = unselectableAt(i);
      table.push_back(p);
    }
  }
  std::vector<Plain> table;
  std::vector<Plain*> current, drawn;
  std::vector<std::string> currentNames, failed;
  game::StringDictionary parameters;
  int currentDay = 0, extraPointsState = 0, parentPoints = 0, happyPoints = 0;

  void storeParameters() {
    game::StringDictionary fresh;
    for (const Plain& p : table) fresh[p.name] = p.param;
    parameters = std::move(fresh);
  }
  void draw(int days) {
    engine::Random random = engine::Random::fromClock();
    current.clear();
    drawn.clear();
    failed.clear();
    std::vector<Plain*> pool;
    for (Plain& p : table)
      if (!p.base) {
        p.active = false;
        p.done = false;
        p.param = "0";
        pool.push_back(&p);
      }
    for (Plain& p : table)
      if (p.base) {
        p.active = true;
        current.push_back(&p);
        p.done = false;
        p.param = "0";
      }
    std::vector<std::pair<int, size_t>> keys;
    keys.reserve(pool.size());
    for (size_t i = 0; i < pool.size(); ++i) keys.emplace_back(random.next(), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int n = kDrawn;
    for (const auto& [key, i] : keys) {
      Plain* p = pool[i];
      if (p->active || p->unselectable || std::find(drawn.begin(), drawn.end(), p) != drawn.end()) continue;
      current.push_back(p);
      drawn.push_back(p);
      p->active = true;
      if (--n <= 0) break;
    }
    currentNames.clear();
    for (Plain* p : current) currentNames.push_back(p->name);
    currentDay = days;
    storeParameters();
    extraPointsState = 1;
  }
  // One completion of `p`: the gate, the payment with its all-done scan, the done text and the stored texts.
  void complete(Plain& p, float seconds) {
    const bool inWindow =
        game::GenerateChildren::inSpan(seconds, static_cast<float>(p.startTime), static_cast<float>(p.stopTime));
    if (!(p.base || p.active) || !(p.alwaysActive || inWindow) || p.done) return;
    p.done = true;
    parentPoints += 100;
    happyPoints += 50;
    bool finished = true;
    for (Plain* o : current)
      if (!o->done) {
        finished = false;
        break;
      }
    if (finished && extraPointsState != 2) {
      parentPoints += 200;
      happyPoints += 100;
      extraPointsState = 2;
    }
    p.param = "1";
    storeParameters();
  }
};

void BM_ObjectiveDraw(benchmark::State& state) {
  Room room;
  int day = 1;
  for (auto _ : state) room.manager->generate(day++);
  state.counters["drawn"] = static_cast<double>(room.manager->currentDynamicObjectives.size());
}
BENCHMARK(BM_ObjectiveDraw);

void BM_ObjectiveDrawPlainLoop(benchmark::State& state) {
  PlainDay day;
  int days = 1;
  for (auto _ : state) day.draw(days++);
  state.counters["drawn"] = static_cast<double>(day.drawn.size());
}
BENCHMARK(BM_ObjectiveDrawPlainLoop);

void BM_ObjectiveCompletion(benchmark::State& state) {
  Room room;
  game::Objective* first = room.manager->currentObjectives.front().get();
  for (auto _ : state) {
    first->tryDone();
    first->_done = false;  // open again for the next round, in both loops
    first->_param = "0";
  }
}
BENCHMARK(BM_ObjectiveCompletion);

void BM_ObjectiveCompletionPlainLoop(benchmark::State& state) {
  PlainDay day;
  day.draw(1);
  Plain& first = *day.current.front();
  for (auto _ : state) {
    day.complete(first, 36000);
    first.done = false;
    first.param = "0";
  }
}
BENCHMARK(BM_ObjectiveCompletionPlainLoop);

}  // namespace
