// The program's default session on the bundled data: it passes through the loader, changes scene and leaves
// a valid save in its data folder.
#include <gmock/gmock.h>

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

TEST_F(BundledSession, defaultRouteGoesThroughTheLoaderAndLeavesAValidSave) {
  game::MySceneManager::resetStatics();
  std::string error;
  auto o = host::parseOptions({"--data-root", GAME_DATA_DIR, "--data-dir", appData.string(), "--seed", "7"}, error);
  ASSERT_TRUE(o) << error;
  std::istringstream in;
  std::ostringstream out;
  ASSERT_EQ(host::run(*o, in, out), 0);
  std::string t = out.str();
  EXPECT_THAT(t, HasSubstr("scene: Loader\n"));
  EXPECT_THAT(t, HasSubstr("scene: Loader -> Nursery"));
  EXPECT_THAT(t, HasSubstr("director: start"));  // the demonstration objects live in the nursery
  EXPECT_THAT(t, Not(HasSubstr("error:")));

  std::ifstream file(appData / "save0", std::ios::binary);
  ASSERT_TRUE(file) << "no save0 in " << appData;
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GE(text.size(), 3u + 32 + 1 + 2);
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  std::string md5 = text.substr(3, 32);
  EXPECT_EQ(text[35], '\n');
  std::string json = text.substr(36);
  EXPECT_EQ(md5, game::Data::md5(json));
  auto parsed = engine::Json::parse(json, nullptr, false);
  ASSERT_TRUE(parsed.is_object()) << json;
  EXPECT_TRUE(parsed.contains("game"));
  EXPECT_EQ(parsed["version"], 1);
  EXPECT_TRUE(parsed["date"].is_string());
}

TEST_F(BundledSession, everyBundledServiceResourceCarriesItsService) {
  engine::WorldConfig config;
  config.dataRoot = GAME_DATA_DIR;
  engine::World bundled(registry, config);
  bundled.app().dataFolder = appData.string();
  struct Case {
    const char* resource;
    const char* type;
  } cases[] = {{"data", "Data"},           {"internationalization", "LanguageSelector"},
               {"waiter", "Wait"},         {"destroyer", "Destroyer"},
               {"shop", "Shop"},           {"playGames", "PlayGames"},
               {"backStack", "BackStack"}, {"input", "InputManager"},
               {"LoadingScreen", "Animator"}, {"TouchManager", "GestureManager"}};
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

}  // namespace
