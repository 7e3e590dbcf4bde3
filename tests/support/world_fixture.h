#pragma once
// The shared test fixture: a world with a fake clock, a temporary data folder, every type registered,
// and helpers to write small scenes and resources from inline JSON and to step frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/datetime.h"
#include "engine/log.h"
#include "engine/maths.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace testing_support {

// The object at a path from a root object ("Root/Child/Leaf", or a root's own name), active or not.
engine::Object* objectAt(engine::World& world, std::string_view path);

class WorldFixture : public ::testing::Test {
 protected:
  WorldFixture();
  ~WorldFixture() override;
  // Override to register classes that exist only in the tests; called before the world is made.
  virtual void registerTestTypes(engine::Registry&) {}
  // Makes the world (done lazily by world() so subclasses can register types first).
  engine::World& world();

  // data/scenes/NAME.json and data/resources/NAME.json in the temporary data root.
  void writeScene(std::string_view name, std::string_view json);
  void writeResource(std::string_view name, std::string_view json);
  void writeFile(const std::filesystem::path& relative, std::string_view text);
  // Ends the world as closing the program does; the next world() starts a new one over the same data root
  // and app data folder.
  void restartWorld() { world_.reset(); }
  // Writes the scene and loads it at once; fails the test when the load fails.
  void loadScene(std::string_view json, std::string_view name = "Inline");
  void steps(int n);
  // Finger 1 from `from` to `to` in `frames` even frames after one frame down, then lifted (two frames to settle)
  // unless told otherwise.
  void fingerDrag(engine::Vec2 from, engine::Vec2 to, int frames = 10, bool lift = true);
  // Frames of 50 ms until `done` holds, at most `seconds`; false when it never held.
  template <class F>
  bool runUntil(F done, double seconds) {
    for (double t = 0; t < seconds; t += 0.05) {
      if (done()) return true;
      world().step(0.05);
    }
    return done();
  }

  // The game's bundled data/resources/FILE (any file below resources/), copied into the test's data root.
  void useShippedFile(const std::string& file);
  // The bundled resource NAME (data/resources/NAME.json).
  void useShippedResource(const std::string& name) { useShippedFile(name + ".json"); }
  // Every bundled resource and the bundled scene NAME.
  void useShippedScene(const std::string& name);
  // The error lines logged so far, one a line, leaving out those that start with one of `skipped`.
  std::string errorLines(std::initializer_list<std::string_view> skipped = {}) const;

  engine::Registry registry;
  engine::FakeClock clock;
  std::filesystem::path root;     // the data root: scenes/ and resources/
  std::filesystem::path appData;  // the app's data folder
  engine::LogCapture log;

 private:
  std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
