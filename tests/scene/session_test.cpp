// The program's default session on the bundled data: it passes through the loader and the nursery into the
// room, moves the clock through a day, a night and two days more, and leaves a valid save in its data folder.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/field_codec.h"
#include "engine/world.h"
#include "host/session.h"
#include "scene/my_scene_manager.h"
#include "state/data.h"
#include "support/world_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledSession : public testing_support::WorldFixture {};

// The bundled route's shape with short waits: the loader, the title and set-up screens (a new baby named by
// typing), the nursery's inputs, then the room entered at
// 07:59, where the baby sleeps, wakes at eight and (with this seed) cries within the ten minutes after; the afternoon,
// the night twelve hours on and two days more.
const std::vector<std::string> kShortRoute = {"clock set 2025-03-03 07:59",
                                              "wait 3",
                                              "scene",
                                              "tap 540 960",
                                              "wait 3",
                                              "tap 540 700",
                                              "wait 3",
                                              "tap 864 200",
                                              "wait 3",
                                              "tap 864 200",
                                              "wait 3",
                                              "tap 864 200",
                                              "wait 3",
                                              "tap 540 1260",
                                              "type Luca",
                                              "tap 540 1060",
                                              "type Anna",
                                              "tap 540 420",
                                              "wait 1",
                                              "tap 540 240",
                                              "wait 3",
                                              "scene",
                                              "look",
                                              "shadows on",
                                              "tap 540 960",
                                              "swipe left",
                                              "swipe 540 600 540 1100",
                                              "pinch 540 960 300 450",
                                              "tilt 0.2 -0.1 -0.97",
                                              "type Anna",
                                              "back",
                                              "drag 200 400 800 400",
                                              "load stanzetta",
                                              "wait 3",
                                              "scene",
                                              "get stanzetta/Baby CharacterBase startDay",
                                              "wait 620",
                                              "clock set 2025-03-03 15:30",
                                              "wait 10",
                                              "clock +12",
                                              "wait 20",
                                              "clock +48",
                                              "wait 2"};
const char* kShortRouteSeed = "23";

// Runs the program's default session on the bundled data along `route`; returns the exit code, the
// transcript in `out`.
int runDefaultSession(const std::filesystem::path& dataDir, bool json, std::string& out,
                      const std::vector<std::string>& route = kShortRoute) {
  game::MySceneManager::resetStatics();
  std::string error;
  std::vector<std::string> args{"--data-root",    GAME_DATA_DIR, "--data-dir",
                                dataDir.string(), "--seed",      kShortRouteSeed};
  if (json) args.push_back("--json");
  auto o = host::parseOptions(args, error);
  EXPECT_TRUE(o) << error;
  if (!o) return -1;
  o->route = route;
  std::istringstream in;
  std::ostringstream text;
  int code = host::run(*o, in, text);
  out = text.str();
  return code;
}

// The game in a data folder's main save, after checking its frame (the byte-order mark, the MD5 line);
// null when the file is missing or broken (a test failure says which).
engine::Json savedGame(const std::filesystem::path& dataDir) {
  std::ifstream file(dataDir / "save0", std::ios::binary);
  EXPECT_TRUE(file) << "no save0 in " << dataDir;
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (text.size() < 3u + 32 + 1 + 2) {
    ADD_FAILURE() << "save0 is too short: " << text.size() << " bytes";
    return nullptr;
  }
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(text[35], '\n');
  std::string json = text.substr(36);
  EXPECT_EQ(text.substr(3, 32), game::Data::md5(json));
  auto parsed = engine::Json::parse(json, nullptr, false);
  EXPECT_TRUE(parsed.is_object()) << json;
  return parsed.is_object() ? parsed : engine::Json(nullptr);
}

TEST_F(BundledSession, defaultRouteGoesThroughTheGameToItsEndAndLeavesAValidSave) {
  std::string t;
  ASSERT_EQ(runDefaultSession(appData, false, t), 0);
  // The scene changes, in order: the loader, the title and set-up screens, the nursery, the room.
  size_t loader = t.find("scene: Loader\n"), nursery = t.find("scene: NewGame -> Nursery\n"),
         room = t.find("scene: Nursery -> stanzetta\n");
  ASSERT_NE(loader, std::string::npos) << t;
  ASSERT_NE(nursery, std::string::npos) << t;
  ASSERT_NE(room, std::string::npos) << t;
  EXPECT_LT(loader, nursery);
  EXPECT_LT(nursery, room);
  EXPECT_THAT(t, HasSubstr("director: start"));  // the demonstration objects live in the nursery
  EXPECT_THAT(t, HasSubstr("cot: tapped"));

  // In the room: asleep before the morning window, awake and crying in it, asleep again at night, then two
  // days on the clock and a growth event.
  const size_t entry = t.find("> load stanzetta");
  ASSERT_LT(entry, room);
  const std::string day = t.substr(entry, t.find("> clock +12") - entry);
  const size_t night = t.find("> clock +12"), later = t.find("> clock +48");
  ASSERT_NE(night, std::string::npos);
  ASSERT_NE(later, std::string::npos);
  EXPECT_THAT(day, HasSubstr("baby: asleep\n"));
  EXPECT_THAT(day, HasSubstr("baby: wakes up\n"));
  EXPECT_THAT(day, HasSubstr("baby: starts crying\n"));
  EXPECT_THAT(day, HasSubstr("room: night\n"));
  EXPECT_THAT(day, HasSubstr("room: day\n"));
  EXPECT_THAT(t.substr(night, later - night), HasSubstr("baby: falls asleep\n"));
  EXPECT_THAT(t.substr(later), HasSubstr("] growth: "));
  EXPECT_THAT(t, HasSubstr("session ended after"));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
  EXPECT_THAT(t, Not(HasSubstr("warning:")));

  engine::Json parsed = savedGame(appData);
  ASSERT_TRUE(parsed.is_object());
  EXPECT_TRUE(parsed.contains("game"));
  EXPECT_TRUE(parsed.contains("babyStatus"));
  EXPECT_EQ(parsed["version"], 1);
  EXPECT_TRUE(parsed["date"].is_string());

  // The same seeded route in JSON: one object a line, the same events with the same texts.
  std::string j;
  ASSERT_EQ(runDefaultSession(appData.parent_path() / "json", true, j), 0);
  std::istringstream textLines(t), jsonLines(j);
  std::string a, b;
  size_t n = 0;
  while (std::getline(textLines, a)) {
    ASSERT_TRUE(std::getline(jsonLines, b)) << "the JSON transcript ends before: " << a;
    auto e = engine::Json::parse(b, nullptr, false);
    ASSERT_TRUE(e.is_object()) << b;
    ASSERT_TRUE(e["text"].is_string()) << b;
    std::string expected = e["text"].get<std::string>();
    if (e["kind"] == "command") expected = "> " + expected;
    if (e["kind"] == "start") continue;  // names its own data folder
    EXPECT_THAT(a, testing::EndsWith(expected)) << "line " << n;
    ++n;
  }
  EXPECT_FALSE(std::getline(jsonLines, b)) << "the JSON transcript goes on: " << b;
  EXPECT_GT(n, 100u);
}

TEST_F(BundledSession, everyBundledServiceResourceCarriesItsService) {
  engine::WorldConfig config;
  config.dataRoot = GAME_DATA_DIR;
  engine::World bundled(registry, config);
  bundled.app().dataFolder = appData.string();
  struct Case {
    const char* resource;
    const char* type;
  } cases[] = {{"data", "Data"},
               {"internationalization", "LanguageSelector"},
               {"waiter", "Wait"},
               {"destroyer", "Destroyer"},
               {"shop", "Shop"},
               {"playGames", "PlayGames"},
               {"backStack", "BackStack"},
               {"input", "InputManager"},
               {"LoadingScreen", "Animator"},
               {"TouchManager", "GestureManager"}};
  for (auto& c : cases) {
    engine::Object* o = bundled.instantiate(c.resource);
    ASSERT_NE(o, nullptr) << c.resource;
    bool found = false;
    for (engine::Component* component : o->components()) found = found || component->typeName() == c.type;
    EXPECT_TRUE(found) << c.resource;
  }
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
}

// The exit status says whether the last save reached the data folder: not when the folder cannot be made
// (a file stands in its place), yes when it can.
TEST_F(BundledSession, aSessionWhoseLastSaveFailedExitsWithItsOwnStatus) {
  const std::vector<std::string> route = {"wait 3", "tap 540 960", "wait 3", "shadows on", "wait 1"};
  const std::filesystem::path blocked = appData.parent_path() / "blocked";
  std::ofstream(blocked) << "not a folder";
  std::string t;
  EXPECT_EQ(runDefaultSession(blocked, false, t, route), host::kExitSaveFailed);
  EXPECT_THAT(t, HasSubstr("the save failed and will be retried"));
  // The console's other players cannot be stored either: one error line, and the game goes on.
  EXPECT_THAT(t, HasSubstr("error: the other players of the game services could not be stored"));
  EXPECT_THAT(t, HasSubstr("error: the last save of the save store \"save\" did not reach the data folder " +
                           blocked.string() + "\n"));

  EXPECT_EQ(runDefaultSession(appData, false, t, route), host::kExitOk);
  EXPECT_THAT(t, HasSubstr("> shadows on"));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
  EXPECT_TRUE(std::filesystem::exists(appData / "save0"));
}

// Saves are written off the frame: quitting in the frame after a change still leaves that change on disk.
TEST_F(BundledSession, quitRightAfterAChangeLeavesTheNewSaveOnDisk) {
  const std::vector<std::string> route = {"load stanzetta", "wait 3", "clock set 2026-06-01 10:00", "step", "quit"};
  std::string t;
  ASSERT_EQ(runDefaultSession(appData, false, t, route), host::kExitOk) << t;
  EXPECT_THAT(t, HasSubstr("growth: weight at day"));  // the clock's jump changed the baby's status
  engine::Json saved = savedGame(appData);
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved["date"], "2026-06-01 10:00:00Z");
  EXPECT_TRUE(saved.contains("babyStatus"));
}

}  // namespace
