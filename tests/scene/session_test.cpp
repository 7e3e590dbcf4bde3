// The program's default session on the bundled data: a new player's first three days, from the loader to the
// third night, with the game closed and opened again between the days; and shorter routes through the host.
#include <gmock/gmock.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>
#include <regex>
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

// A short way into the game: the loader, the title and the scenes before the birth, the set-up screens (a new
// baby named by typing, the guide chosen), the nursery's doctor, the room's tutorial, then a night and a day.
const std::vector<std::string> kShortRoute = {"clock set 2025-03-03 07:59",
                                              "wait 3",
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
                                              "tap 410 1370",
                                              "tap 540 240",
                                              "wait 6",
                                              "tap 540 960",
                                              "wait 1",
                                              "tap 540 960",
                                              "wait 1",
                                              "tap 540 960",
                                              "wait 8",
                                              "scene",
                                              "clock +14",
                                              "wait 20",
                                              "clock +12",
                                              "wait 2"};
const char* kSeed = "1";

// Runs the program on the bundled data along `route` (none: the default session of project.json); returns the
// exit code, the transcript in `out`.
int runDefaultSession(const std::filesystem::path& dataDir, bool json, std::string& out,
                      const std::optional<std::vector<std::string>>& route = kShortRoute) {
  game::MySceneManager::resetStatics();
  std::string error;
  std::vector<std::string> args{"--data-root", GAME_DATA_DIR, "--data-dir", dataDir.string(), "--seed", kSeed};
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

// Every number a line of the transcript matches, in order.
std::vector<int> numbers(const std::string& t, const std::string& pattern) {
  std::vector<int> out;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(t.begin(), t.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back(std::stoi((*it)[1]));
  return out;
}

std::vector<std::string> texts(const std::string& t, const std::string& pattern) {
  std::vector<std::string> out;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(t.begin(), t.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

int sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }

// The lines of a transcript that hold a text (a failure shows them, not the whole transcript).
std::vector<std::string> linesWith(const std::string& t, const std::string& what) {
  std::vector<std::string> out;
  std::istringstream lines(t);
  for (std::string line; std::getline(lines, line);)
    if (line.find(what) != std::string::npos) out.push_back(line);
  return out;
}

// The default session is a new player's first three days: the way in through the scenes before the birth, the
// new baby, the nursery and the tutorial; then each day its care to the objectives, a purchase, a gift, a
// mini-game and a pram walk, the night and the next day's draw, and the game closed and opened again in between.
// Day by day the balances follow what was paid and spent, and the counts survive each restart.
TEST_F(BundledSession, theDefaultSessionPlaysANewPlayersFirstThreeDays) {
  std::string t;
  ASSERT_EQ(runDefaultSession(appData, false, t, std::nullopt), 0);
  EXPECT_THAT(linesWith(t, "error:"), testing::IsEmpty());
  EXPECT_THAT(linesWith(t, "warning:"), testing::IsEmpty());

  // The way in, in the order the game opens its scenes.
  size_t at = 0;
  for (const char* change : {"scene: Loader\n", "scene: Loader -> Title\n", "scene: Title -> Echography\n",
                             "scene: Echography -> Feto\n", "scene: Feto -> Foetus\n", "scene: Foetus -> NewGame\n",
                             "scene: NewGame -> Nursery\n", "scene: Nursery -> stanzetta\n"}) {
    const size_t next = t.find(change, at);
    ASSERT_NE(next, std::string::npos) << change;
    at = next;
  }
  EXPECT_THAT(t, HasSubstr("game.withTutorial = true\n"));
  EXPECT_THAT(t, HasSubstr("script: tutorial over\n"));
  EXPECT_THAT(t.substr(t.find("script: tutorial over")), HasSubstr("game.withTutorial = false\n"));

  struct Day {
    std::vector<std::string> done, failed, bought, unwrapped;
    int growthDay;
  };
  const Day expected[] = {
      {{"diaperMorning", "hug", "feed", "diaperAfternoon", "wash", "all"}, {"highChair"}, {"pacifier"}, {"bib"}, 0},
      {{"diaperMorning", "feed", "diaperAfternoon", "wash", "all"}, {"highChair"}, {"teddy"}, {"ducks"}, 1},
      {{"diaperMorning", "feed", "diaperAfternoon", "wash"}, {"highChair"}, {"teddy"}, {"hat"}, 2}};
  int coins = 200, points = 0;  // a new game's balance
  size_t from = t.find("# Day 1.\n");
  ASSERT_NE(from, std::string::npos);
  for (int d = 0; d < 3; ++d) {
    SCOPED_TRACE("day " + std::to_string(d + 1));
    const size_t to = d < 2 ? t.find("# Day " + std::to_string(d + 2) + ".\n", from) : t.size();
    ASSERT_NE(to, std::string::npos);
    const std::string day = t.substr(from, to - from);
    from = to;
    const Day& e = expected[d];
    EXPECT_EQ(texts(day, R"re(objectives: (\w+) done)re"), e.done);
    EXPECT_EQ(texts(day, R"re(objectives: failed: (.*)\n)re"), e.failed);
    EXPECT_EQ(texts(day, R"re(shop: "(\w+)" owned)re"), e.bought);
    EXPECT_EQ(texts(day, R"re(gift button: "(\w+)" unwrapped)re"), e.unwrapped);
    EXPECT_EQ(texts(day, R"re(objectives: day \d+: (.*)\n)re").size(), 1u);  // the next day's draw, at 04:00
    EXPECT_THAT(day, HasSubstr("baby: falls asleep\n"));
    // The baby's age: one growth day a day.
    std::vector<int> growth = numbers(day, R"re(growth: weight at day (\d+))re");
    ASSERT_FALSE(growth.empty());
    for (int g : growth) EXPECT_EQ(g, e.growthDay);

    // Coins: what objectives, walks and mini-games paid, less the shop's prices; parent points: every payment,
    // with the hug's points paid while it is rocked.
    int spent = 0;
    for (const std::string& item : e.bought) {
      std::string name = item;
      name[0] = static_cast<char>(std::toupper(name[0]));
      std::vector<int> price = numbers(day, "shop: \"" + name + "\" for (\\d+) coins");
      ASSERT_FALSE(price.empty()) << item;
      spent += price.back();
    }
    coins += sum(numbers(day, R"re(\+(\d+) coins)re")) - spent;
    const std::string games = day.substr(0, day.find("# The evening"));
    std::vector<int> chair = numbers(games, R"re(rocking chair: coins (\d+) of)re");
    std::vector<int> carpet = numbers(games, R"re(carpet: coins (\d+) of)re");
    coins += (chair.empty() ? 0 : chair.back()) + (carpet.empty() ? 0 : carpet.back());
    points +=
        sum(numbers(day, R"re(\+(\d+) parent points)re")) + sum(numbers(day, R"re(ObjectiveHug._param = "(\d+)")re"));
    const std::string evening = day.substr(day.find("# The evening"));
    std::vector<int> balance = numbers(evening, R"re(objects.unusedCoins = (\d+))re");
    std::vector<int> parent = numbers(evening, R"re(babyStatus.parentPoints = "(\d+)")re");
    ASSERT_FALSE(balance.empty());
    ASSERT_FALSE(parent.empty());
    EXPECT_EQ(balance.front(), coins);
    EXPECT_EQ(parent.front(), points);
    // Closed and opened again: the same balances, read from the save.
    if (d < 2) {
      const std::string after = evening.substr(evening.find("the game is closed and started again"));
      EXPECT_EQ(numbers(after, R"re(objects.unusedCoins = (\d+))re").front(), coins);
      EXPECT_EQ(numbers(after, R"re(babyStatus.parentPoints = "(\d+)")re").front(), points);
    }
  }
  EXPECT_EQ(texts(t, "(the game is closed and started again)").size(), 2u);

  engine::Json parsed = savedGame(appData);
  ASSERT_TRUE(parsed.is_object());
  EXPECT_EQ(parsed["version"], 1);
  EXPECT_EQ(parsed["date"], "2025-03-06 04:00:00Z");
  // The items the three days brought: the gifts owned, the purchases bought, the coins spent on them.
  const engine::Json& objects = parsed["objects"];
  for (const char* gift : {"bib", "ducks", "hat"}) EXPECT_EQ(objects["owned"][gift], 1) << gift;
  EXPECT_EQ(objects["buyed"]["pacifier"], 1);
  EXPECT_EQ(objects["buyed"]["teddy"], 2);
  EXPECT_EQ(objects["usedCoins"], "250");
  EXPECT_EQ(parsed["dressed"]["dresses"], engine::Json::array({"hat"}));
}

// A short route through the way in, then a night: its readable and its JSON transcripts tell the same events
// with the same texts, one JSON object a line.
TEST_F(BundledSession, theJsonTranscriptTellsWhatTheReadableOneTells) {
  std::string t, j;
  ASSERT_EQ(runDefaultSession(appData, false, t), 0);
  EXPECT_THAT(t, HasSubstr("scene: Nursery -> stanzetta\n"));
  EXPECT_THAT(t, HasSubstr("room: night\n"));
  EXPECT_THAT(t, HasSubstr("] growth: "));
  EXPECT_THAT(linesWith(t, "error:"), testing::IsEmpty());
  EXPECT_THAT(linesWith(t, "warning:"), testing::IsEmpty());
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
