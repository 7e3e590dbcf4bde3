// Looks chosen by the baby's sex: each picks the boy's or the girl's version once, when first shown.
#include <gtest/gtest.h>

#include "controls/sex_looks.h"
#include "controls_fixture.h"
#include "engine/render/screen_picture.h"
#include "engine/ui/graphic.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/data.h"

using namespace engine;

namespace {

// The scene is written once per test and can be loaded repeatedly, so a test changes the record,
// reloads and sees which version each look picks. MaleFemaleEnable sits outside "Later" and
// chooses as soon as the scene runs, while the picture, image and event looks wait until their
// parent is switched on. The Probe beside SexActions logs the calls it receives, and heard()
// returns that log.
class SexLooks : public controlstest::ControlsTest {
 protected:
  void SetUp() override {
    // The scene refers to these pictures by path, so they have to be in place before a test calls
    // load().
    for (const char* name : {"data", "Box/boy", "Box/girl", "Box/boyTexture", "Box/girlTexture"})
      useShippedResource(name);
    useShippedFile("Box/boy.png");
    useShippedFile("Box/girl.png");
  }
  // The looks sit under "Later", which is off until the test switches it on.
  void load(bool bothActive = false) {
    // With the default, Boy and Girl both start inactive, so whichever is active afterwards was
    // switched on by the chooser. The two event lists call different methods on the same object,
    // so the logged method name tells which list ran.
    writeScene("Looks", R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene"}], "children": [
        {"name": "Boy", "active": )" +
                            std::string(bothActive ? "true" : "false") + R"(},
        {"name": "Girl", "active": )" +
                            std::string(bothActive ? "true" : "false") + R"(},
        {"name": "Chooser", "components": [{"type": "MaleFemaleEnable", "maleObject": "Root/Boy",
                                            "femaleObject": "Root/Girl"}]},
        {"name": "Later", "active": false, "children": [
          {"name": "Picture", "components": [{"type": "ScreenPicture"},
              {"type": "ScreenTextureSex", "maleTexture": "Box/boyTexture", "femaleTexture": "Box/girlTexture"}]},
          {"name": "Image", "components": [{"type": "Image"},
              {"type": "UIImageSex", "maleSprite": "Box/boy", "femaleSprite": "Box/girl"}]},
          {"name": "Events", "components": [{"type": "SexActions",
              "whenMale": [{"target": "Root/Later/Events", "method": "clickAction"}],
              "whenFemale": [{"target": "Root/Later/Events", "method": "textChanged"}]},
              {"type": "Probe"}]}]}]}]})");
    world().loadScene("Looks");
    world().step();
  }
  // Loads the scene again: its objects and its store are made anew from the save.
  void reload() {
    world().step();  // the record's change is saved at the end of the frame
    world().loadScene("Looks");
    world().step();
    // "Later" is switched on only after the new scene has run a step, so its looks are first shown
    // with the saved record already loaded.
    at("Root/Later")->setActive(true);
    world().step();
  }
  // Fetched through SwapScene on every call, because a reload replaces the store and a pointer
  // kept from before it would be stale.
  game::BabyData* baby() { return game::SwapScene::GetData()->getData<game::BabyData>("baby"); }
  Object* at(const char* path) { return testing_support::objectAt(world(), path); }
};

TEST_F(SexLooks, aGirlsSaveShowsTheGirlsLooksAndALaterChangeWaitsForTheNextLoad) {
  load();
  // The chooser has already run by now, so only the reload can make it pick the girl.
  baby()->setMale(false);
  reload();
  EXPECT_FALSE(at("Root/Boy")->activeSelf());
  EXPECT_TRUE(at("Root/Girl")->activeSelf());
  auto* picture = at("Root/Later/Picture")->getComponent<ScreenPicture>();
  auto* image = at("Root/Later/Image")->getComponent<Image>();
  const auto girlTexture = at("Root/Later/Picture")->getComponent<game::ScreenTextureSex>()->femaleTexture;
  const auto girlSprite = at("Root/Later/Image")->getComponent<game::UIImageSex>()->femaleSprite;
  // Without these checks the comparisons below would also pass if both sides were null.
  ASSERT_NE(girlTexture, nullptr);
  ASSERT_NE(girlSprite, nullptr);
  EXPECT_EQ(picture->texture, girlTexture);
  EXPECT_EQ(image->sprite, girlSprite);
  // Comparing the whole list proves that the female event fired exactly once and the male one not
  // at all.
  EXPECT_EQ(controlstest::heard(), std::vector<std::string>{"Events:textChanged"});

  baby()->setMale(true);
  // Hiding and showing the same objects must not make them pick again, although the record now
  // says male.
  at("Root/Later")->setActive(false);
  at("Root/Later")->setActive(true);
  world().step();
  EXPECT_EQ(picture->texture, girlTexture) << "picked once, when first shown";
  EXPECT_EQ(image->sprite, girlSprite);

  // Emptied so that the last comparison sees only the calls made after this reload.
  controlstest::heard().clear();
  reload();
  EXPECT_TRUE(at("Root/Boy")->activeSelf());
  // Looked up afresh, since the earlier picture pointer belongs to the scene that was replaced.
  EXPECT_EQ(at("Root/Later/Picture")->getComponent<ScreenPicture>()->texture,
            at("Root/Later/Picture")->getComponent<game::ScreenTextureSex>()->maleTexture);
  EXPECT_EQ(controlstest::heard(), std::vector<std::string>{"Events:clickAction"});
}

TEST_F(SexLooks, bothObjectsActiveInTheSceneStayActive) {
  // Both objects start active here, and the chooser then switches neither off, unlike the default
  // scene where one of the two ends up active.
  load(true);
  EXPECT_TRUE(at("Root/Boy")->activeSelf());
  EXPECT_TRUE(at("Root/Girl")->activeSelf());
}

}  // namespace
