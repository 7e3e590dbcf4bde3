// Every bundled scene started on its own, on a fresh data folder, runs a few seconds of game time without an
// error line, and without a warning but the few that loading the scene out of the game's route has reason to give.
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bundled_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// A warning a scene gives when it is started on its own, out of the route that leads to it in the game.
struct ExpectedWarning {
  const char* scene;
  const char* text;    // the line after "warning: "
  const char* reason;  // why the scene has reason to give it
};

const ExpectedWarning kExpectedWarnings[] = {
    {"strada", "GeneratePram on \"strada/Street\": no pram has been chosen; the walk has no pram",
     "the pram is chosen on \"sceltaPasseggino\", which the game always shows before the street"},
};

// The bundled scenes, read from the folder when the tests start, so a new scene is covered as it is added.
std::vector<std::string> bundledScenes() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(GAME_DATA_DIR) / "scenes", ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The text after `marker` on each line of the transcript that holds it.
std::vector<std::string> linesAfter(const std::string& transcript, const std::string& marker) {
  std::vector<std::string> found;
  std::istringstream in(transcript);
  for (std::string line; std::getline(in, line);)
    if (auto at = line.find(marker); at != std::string::npos) found.push_back(line.substr(at + marker.size()));
  return found;
}

TEST(BundledSceneList, holdsTheGamesScenesAndEveryExpectedWarningNamesOneOfThem) {
  const auto scenes = bundledScenes();
  for (const char* scene : {"Boot", "Loader", "Title", "Nursery", "stanzetta"})
    EXPECT_THAT(scenes, testing::Contains(scene)) << "the scenes folder of " << GAME_DATA_DIR;
  for (const auto& w : kExpectedWarnings) EXPECT_THAT(scenes, testing::Contains(w.scene)) << w.reason;
}

class BundledScene : public testing_support::BundledGame, public testing::WithParamInterface<std::string> {
 protected:
  // Starts the host on the scene with a fresh data folder and waits; returns the transcript.
  std::string start(const std::string& scene, int seconds) {
    const fs::path data = appData / ("scene-" + scene);
    fs::create_directories(data);
    std::string error;
    auto o =
        host::parseOptions({"--data-dir", data.string(), "--seed", seed, "--interactive", "--scene", scene}, error);
    EXPECT_TRUE(o) << error;
    if (!o) return "";
    std::istringstream in("wait " + std::to_string(seconds) + "\nquit\n");
    std::ostringstream out;
    EXPECT_EQ(host::run(*o, in, out), host::kExitOk);
    return out.str();
  }
};

TEST_P(BundledScene, runsAFewSecondsWithoutAnErrorAndWithOnlyTheWarningsItHasReasonToGive) {
  const std::string& scene = GetParam();
  const std::string t = start(scene, 5);
  EXPECT_THAT(t, HasSubstr("scenes loaded: " + scene + " ")) << t;
  EXPECT_THAT(linesAfter(t, "error:"), testing::IsEmpty()) << t;

  std::vector<std::string> expected;
  for (const auto& w : kExpectedWarnings)
    if (scene == w.scene) expected.push_back(w.text);
  EXPECT_THAT(linesAfter(t, "warning: "), testing::UnorderedElementsAreArray(expected)) << t;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BundledScene, testing::ValuesIn(bundledScenes()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;  // test names take letters, digits and underscores
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
