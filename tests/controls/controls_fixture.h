#pragma once
// Shared set-up of the controls tests: the world fixture plus the resources the game ships.
#include <fstream>
#include <sstream>
#include <string>

#include "probe.h"
#include "support/world_fixture.h"

namespace controlstest {

class ControlsTest : public testing_support::WorldFixture {
 protected:
  ControlsTest() { heard().clear(); }
  void registerTestTypes(engine::Registry& r) override { r.add<Probe, engine::Behaviour>("Probe"); }
  // Copies data/resources/NAME.json of the game into the test's data root.
  void useShippedResource(const std::string& name) { useShippedFile(name + ".json"); }
  // Copies data/resources/FILE of the game (any file) into the test's data root.
  void useShippedFile(const std::string& file) {
    std::ifstream in(std::string(GAME_DATA_DIR) + "/resources/" + file, std::ios::binary);
    ASSERT_TRUE(in) << "shipped resource file " << file << " is missing";
    std::stringstream text;
    text << in.rdbuf();
    writeFile(std::filesystem::path("resources") / file, text.str());
  }
};

}  // namespace controlstest
