/*
 * Gives a test its own temporary tree, with a data root and an app folder, and a world built over
 * it on first use. The constructor fixes the clock and the random seed, registers the engine, game
 * and host types and writes one resource, all before a world exists. The first call of world()
 * adds the test's own types and builds the world. Scenes and resources reach the tree through
 * writeFile, while stepping, dragging and loading go through world(), so they may be the call that
 * makes it. The destructor ends the world before it deletes the tree, then releases the seed and
 * the log echo.
 */
#include "support/world_fixture.h"

#include <atomic>
#include <fstream>
#include <iterator>

#include "engine/device/input.h"
#include "engine/engine_types.h"
#include "engine/random.h"
#include "game.h"
#include "host/host_types.h"

namespace testing_support {
namespace {
// The process id keeps test processes running side by side apart, and the counter separates
// fixtures within one process: process 4321 gets engine-test-4321-0, then engine-test-4321-1. A
// folder left by an earlier process with the same id is removed first.
std::filesystem::path makeTempRoot() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path() /
              ("engine-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base / "data" / "scenes");
  std::filesystem::create_directories(base / "data" / "resources");
  std::filesystem::create_directories(base / "app");
  return base;
}
}  // namespace

WorldFixture::WorldFixture() {
  engine::Log::setEcho(false);
  auto base = makeTempRoot();
  root = base / "data";
  appData = base / "app";
  clock.setLocal(engine::DateTime::make(2024, 5, 1, 10, 0, 0, 0, engine::DateKind::Local));
  engine::SeedSource::fix(12345);
  engine::registerEngineTypes(registry);
  game::registerGameTypes(registry);
  host::registerHostTypes(registry);
  // Every scene root makes its touch manager from this template, which it cannot do without: an inert one
  // here (tests of touches write their own or take the bundled one).
  writeResource("TouchManager", R"({"object": {"name": "TouchManager"}})");
}

WorldFixture::~WorldFixture() {
  // Left to the member's own destruction, the world would end only after this body, with its
  // folders already gone.
  world_.reset();
  engine::SeedSource::unfix();
  // The overload taking an error code does not throw; an exception leaving a destructor would end
  // the whole test program.
  std::error_code ec;
  std::filesystem::remove_all(root.parent_path(), ec);
  engine::Log::setEcho(true);
}

// registerTestTypes is virtual, and a call from the constructor would not reach a subclass's
// override, so it waits until here. After restartWorld it runs again on the same registry.
engine::World& WorldFixture::world() {
  if (!world_) {
    registerTestTypes(registry);
    engine::WorldConfig config;
    config.dataRoot = root.string();
    world_ = std::make_unique<engine::World>(registry, config);
    world_->setClock(&clock, &clock);
    world_->app().dataFolder = appData.string();
  }
  return *world_;
}

void WorldFixture::writeFile(const std::filesystem::path& relative, std::string_view text) {
  auto path = root / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

void WorldFixture::writeScene(std::string_view name, std::string_view json) {
  writeFile(std::filesystem::path("scenes") / (std::string(name) + ".json"), json);
}

void WorldFixture::writeResource(std::string_view name, std::string_view json) {
  writeFile(std::filesystem::path("resources") / (std::string(name) + ".json"), json);
}

void WorldFixture::loadScene(std::string_view json, std::string_view name) {
  writeScene(name, json);
  // ASSERT_TRUE leaves only this helper, so the calling test goes on after a failed load.
  ASSERT_TRUE(world().loadScene(name)) << "scene failed to load";
}

void WorldFixture::steps(int n) {
  for (int i = 0; i < n; ++i) world().step();
}

// The first root with the matching name decides: for "Root/Child" a second object named "Root" is
// not searched, even when the first has no such child.
engine::Object* objectAt(engine::World& world, std::string_view path) {
  const size_t slash = path.find('/');
  for (engine::Object* r : world.rootObjects())
    if (r->name() == path.substr(0, slash))
      return slash == std::string_view::npos ? r : r->findPath(path.substr(slash + 1));
  return nullptr;
}

void WorldFixture::fingerDrag(engine::Vec2 from, engine::Vec2 to, int frames, bool lift) {
  engine::Input& device = world().service<engine::Input>();
  device.touchDown(1, from);
  steps(1);
  for (int i = 1; i <= frames; ++i) {
    // With 10 frames the factor runs 0.1, 0.2 up to 1, so the last move ends on the target. With 0
    // frames the loop is skipped and nothing is divided.
    device.touchMove(1, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    steps(1);
  }
  if (!lift) return;
  device.touchUp(1);
  steps(2);
}

void WorldFixture::useShippedFile(const std::string& file) {
  std::ifstream in(std::filesystem::path(GAME_DATA_DIR) / "resources" / file, std::ios::binary);
  ASSERT_TRUE(in) << "shipped resource file " << file << " is missing";
  writeFile(std::filesystem::path("resources") / file,
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

void WorldFixture::useShippedScene(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path shipped(GAME_DATA_DIR);
  // Overwriting is needed because the constructor has already written a TouchManager resource; a
  // plain copy throws when the target exists.
  fs::copy(shipped / "resources", root / "resources",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy_file(shipped / "scenes" / (name + ".json"), root / "scenes" / (name + ".json"),
                fs::copy_options::overwrite_existing);
}

std::string WorldFixture::errorLines(std::initializer_list<std::string_view> skipped) const {
  std::string all;
  for (const auto& l : log.lines()) {
    if (l.level != engine::LogLevel::Error) continue;
    bool skip = false;
    for (std::string_view prefix : skipped) skip = skip || std::string_view(l.text).substr(0, prefix.size()) == prefix;
    if (!skip) all += l.text + "\n";
  }
  return all;
}

}  // namespace testing_support
