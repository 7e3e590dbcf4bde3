// In-scene sprite buttons: hint sprites placed over their objects, shown for a while, tapped to run an
// action; the manager that wakes them on its second enabling and hides them when a bar is used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/trigger_action_sprite.h"
#include "controls_fixture.h"
#include "engine/render/renderer.h"
#include "engine/ui/text/rich_text.h"

using namespace engine;
using game::ManageSpriteInScene;
using game::TouchSpriteManager;
using game::TriggerActionSprite;
using testing_support::objectAt;

namespace {

// What a tapped sprite runs: counts its runs.
class CountingAct : public Behaviour, public TriggerActionSprite::Act {
 public:
  using Base = Behaviour;
  int runs = 0;
  void act() override { ++runs; }
};

// An orthographic camera at one unit a pixel (the screen's middle at the origin, 10 units in front of it);
// a manager over a table with two sprites: Lamp (over the table, runs the lamp's action) and Gift (placed by
// a screen-space picture, synchronised with a control that does not match).
class SpriteTest : public controlstest::ControlsTest {
 protected:
  void registerTestTypes(Registry& r) override {
    ControlsTest::registerTestTypes(r);
    r.add<CountingAct>("CountingAct");
  }
  void load(const std::string& managerFields = "", const std::string& lampFields = "") {
    loadScene(R"({"objects": [
      {"name": "Lens", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera",
        "orthographic": true, "orthographicSize": 960}]},
      {"name": "Light", "components": [{"type": "CountingAct"}]},
      {"name": "Control", "components": [{"type": "GUISync"}]},
      {"name": "Corner", "position": [0.25, 0.75, 0], "components": [{"type": "ScreenPicture"}]},
      {"name": "Hints", "components": [{"type": "TouchSpriteManager")" +
              managerFields + R"(}], "children": [
        {"name": "Table", "position": [200, 300, 5], "children": [
          {"name": "Lamp", "components": [{"type": "SpriteRenderer"},
            {"type": "ManageSpriteInScene", "depth": 10)" +
              lampFields + R"(}, {"type": "TriggerActionSprite", "obj": "Light"}],
            "children": [{"name": "Caption", "components": [{"type": "RichText", "text": "Light"},
              {"type": "ManageTextWithSprite", "delta": [0, 40]}]}]},
          {"name": "Gift", "components": [{"type": "SpriteRenderer"},
            {"type": "ManageSpriteInScene", "depth": 4, "reference": "Corner", "sync": "Control"},
            {"type": "TriggerActionSprite", "obj": "Light"}]}]}]}]})");
    ASSERT_EQ(errorLines(), "");
    manager = world().find("Hints")->getComponent<TouchSpriteManager>();
    lamp = sprite("Hints/Table/Lamp");
    gift = sprite("Hints/Table/Gift");
    light = world().find("Light")->getComponent<CountingAct>();
  }
  ManageSpriteInScene* sprite(const char* path) { return objectAt(world(), path)->getComponent<ManageSpriteInScene>(); }
  static bool drawn(const ManageSpriteInScene* s) { return s->getComponent<Renderer>()->enabled(); }
  // The manager's first enabling puts it to sleep; the second wakes the group after firstWait.
  void wake() {
    world().step(0.1);
    ASSERT_FALSE(manager->object().activeSelf());
    manager->object().setActive(true);
    world().step(0.1);
  }
  TouchSpriteManager* manager = nullptr;
  ManageSpriteInScene* lamp = nullptr;
  ManageSpriteInScene* gift = nullptr;
  CountingAct* light = nullptr;
};

TEST_F(SpriteTest, spritesArePlacedOverTheirObjectOrTheirPicture) {
  load();
  // Over the table's screen point, 10 units in front of the camera.
  const Vec3 p = lamp->object().transform().position();
  EXPECT_NEAR(p.x, 200, 1e-3);
  EXPECT_NEAR(p.y, 300, 1e-3);
  EXPECT_NEAR(p.z, 0, 1e-3);
  // The picture's viewport point in pixels, at the sprite's depth.
  const Vec3 g = gift->object().transform().position();
  EXPECT_NEAR(g.x, 270, 1e-3);
  EXPECT_NEAR(g.y, 1440, 1e-3);
  EXPECT_NEAR(g.z, 4, 1e-3);
  // The caption sits by its sprite.
  const Vec3 c = objectAt(world(), "Hints/Table/Lamp/Caption")->transform().position();
  EXPECT_NEAR(c.x, 200, 1e-3);
  EXPECT_NEAR(c.y, 340, 1e-3);
}

TEST_F(SpriteTest, theManagerSleepsAtFirstAndWakesItsGroupOnTheSecondEnabling) {
  load(R"(, "firstWait": 1)");
  world().step(0.1);
  EXPECT_FALSE(manager->object().activeSelf());
  EXPECT_FALSE(lamp->enabled());
  EXPECT_FALSE(gift->enabled());
  manager->setup(true);  // an item bar's call while the manager sleeps
  EXPECT_FALSE(lamp->enabled());
  manager->object().setActive(true);
  world().step(0.5);
  EXPECT_FALSE(lamp->enabled());
  world().step(0.6);
  EXPECT_TRUE(lamp->enabled());
  EXPECT_TRUE(drawn(lamp));
  EXPECT_TRUE(manager->completed);
  // Enabled, but its control does not match: nothing shows.
  EXPECT_TRUE(gift->enabled());
  EXPECT_FALSE(drawn(gift));
  // An item bar used: the group hides; a tap on the manager's own area shows it again.
  manager->setup(false);
  EXPECT_FALSE(lamp->enabled());
  EXPECT_FALSE(drawn(lamp));
  manager->act();
  EXPECT_TRUE(drawn(lamp));
}

TEST_F(SpriteTest, aTapHidesTheGroupAndRunsTheActionOnlyWhenTheSpriteIsActived) {
  load();
  wake();
  ASSERT_TRUE(lamp->enabled());
  gift->getComponent<TriggerActionSprite>()->act();  // its control does not match
  EXPECT_EQ(light->runs, 0);
  EXPECT_FALSE(lamp->enabled());
  manager->act();
  lamp->getComponent<TriggerActionSprite>()->act();
  EXPECT_EQ(light->runs, 1);
  EXPECT_FALSE(lamp->enabled());
  EXPECT_FALSE(gift->enabled());
}

TEST_F(SpriteTest, aTimedSpriteSwitchesItselfOffAndLaterShowingsLastNextTime) {
  load(R"(, "startAsSecondTime": true)", R"(, "time": 2, "nextTime": 1)");
  world().step(0.1);
  ASSERT_TRUE(lamp->enabled());
  world().step(1.5);
  EXPECT_TRUE(lamp->enabled());
  world().step(0.6);
  EXPECT_FALSE(lamp->enabled());
  EXPECT_FALSE(drawn(lamp));
  lamp->setEnabled(true);
  world().step(0.6);
  EXPECT_TRUE(lamp->enabled());
  world().step(0.5);
  EXPECT_FALSE(lamp->enabled());
}

TEST_F(SpriteTest, aSpriteEnabledWhileItsControlDoesNotMatchShowsNothingAndKeepsNoTimer) {
  load(R"(, "startAsSecondTime": true)");
  gift->time = 0.5f;
  world().step(0.1);
  gift->setEnabled(false);
  gift->setEnabled(true);
  ASSERT_TRUE(gift->enabled());
  world().step(1);
  EXPECT_TRUE(gift->enabled());  // no timer ran
  EXPECT_FALSE(drawn(gift));
}

TEST_F(SpriteTest, theCaptionTiltsThreeTimesClockwiseAndTwiceBackThenPauses) {
  load(R"(, "startAsSecondTime": true)");
  auto* caption = objectAt(world(), "Hints/Table/Lamp/Caption")->getComponent<game::ManageTextWithSprite>();
  world().step(0.02);
  ASSERT_TRUE(caption->getComponent<RichText>()->enabled());
  // Frames of 20 ms: one degree a frame. Each tilt is a run of frames on one side of upright.
  auto tilts = [&](double seconds) {
    std::string out;
    char last = '0';
    for (double t = 0; t < seconds; t += 0.02) {
      world().step(0.02);
      const float r = caption->currentRotation;
      EXPECT_LE(std::abs(r), 3.0f);
      const char side = r < 0 ? '-' : r > 0 ? '+' : '0';
      if (side != '0' && side != last) out += side;
      last = side;
    }
    return out;
  };
  EXPECT_EQ(tilts(0.45), "");  // the initial wait
  EXPECT_EQ(tilts(0.5), "-+-+-");
  EXPECT_EQ(tilts(0.3), "");  // the pause between rounds
  EXPECT_EQ(tilts(0.6).substr(0, 1), "-");
  // Hidden with its sprite.
  lamp->setEnabled(false);
  EXPECT_FALSE(caption->getComponent<RichText>()->enabled());
  EXPECT_FALSE(caption->enabled());
}

}  // namespace
