// The shipped baby template and room scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "baby/character.h"
#include "baby/growth_manager.h"
#include "baby_fixture.h"
#include "engine/log.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/data.h"

namespace babytest {
namespace {
using game::CharacterBase;

// Loads the shipped scene resources for each test but leaves the actual loadScene call to the test
// body, because the clock has to be set first for the room to come up in its day or night state.
class ShippedRoomTest : public BabyTest {
 protected:
  void SetUp() override { useShippedScene("stanzetta"); }
  int errors() const { return log.count(engine::LogLevel::Error); }
  // Needs the whole text to be equal. It searches every line held in the log, so a match proves
  // that something was reported, not when or in which order.
  bool logged(const std::string& line) const {
    for (const auto& l : log.lines())
      if (l.text == line) return true;
    return false;
  }
  // Matches the beginning of a line only, for reports whose tail is not pinned: rfind with
  // position 0 can only match at index 0.
  bool loggedStart(const std::string& start) const {
    for (const auto& l : log.lines())
      if (l.text.rfind(start, 0) == 0) return true;
    return false;
  }
};

// Drives one baby from night to morning and checks that its state, the interface and the quilt
// agree at both ends. baby, gui and quilt are fixture members, filled here from the shipped room.
TEST_F(ShippedRoomTest, roomBabySleepsOnTheClockAndShowsItInTheInterface) {
  setLocal(22);
  ASSERT_TRUE(world().loadScene("stanzetta"));
  engine::Object* babyObject = world().find("stanzetta/Baby");
  ASSERT_NE(babyObject, nullptr);
  baby = babyObject->getComponent<CharacterBase>();
  gui = world().find("stanzetta")->getComponent<game::GUIInfo>();
  quilt = world().find("stanzetta/Cot/Quilt")->getComponent<game::QuiltState>();
  ASSERT_TRUE(baby && gui && quilt);
  // This link must already exist after loading, before any frame has run.
  EXPECT_NE(baby->generateChildren.get(), nullptr);
  world().step(1);  // the baby's character starts and links the behaviour
  ASSERT_TRUE(baby->initialized());
  auto* character = babyObject->getComponent<game::Character>();
  ASSERT_EQ(baby->character.get(), character);
  EXPECT_EQ(character->animations.size(), 2u) << "the body and the bonnet";
  // Only the prefix is compared, so any clip whose name begins with "sleeping" passes.
  EXPECT_EQ(character->currentAnimation().rfind("sleeping", 0), 0u) << character->currentAnimation();
  // This local hides the fixture's logged() for the rest of the test, hence the search written out
  // by hand.
  bool logged = false;
  for (const auto& l : log.lines()) logged = logged || l.text == "baby: asleep";
  EXPECT_TRUE(logged) << "the transcript shows the baby asleep";
  EXPECT_TRUE(baby->state().sleeping);
  EXPECT_TRUE(gui->sleeping);
  EXPECT_TRUE(quilt->sleeping());
  EXPECT_EQ(quilt->characterBase.get(), baby);
  // Morning comes.
  clock.setLocal(engine::DateTime::make(2024, 5, 2, 7, 59, 0, 0, engine::DateKind::Local));
  // The clock has jumped to 07:59; 361 one-second steps follow, 60 and then 301 more, so waking
  // need not happen in the first frame.
  for (int t = 0; t < 60 + 301; ++t) world().step(1);
  EXPECT_FALSE(baby->state().sleeping);
  EXPECT_FALSE(gui->sleeping);
  const std::string awakeClip = character->currentAnimation();
  // Which waking clip plays is left open; any of the three is accepted.
  EXPECT_TRUE(awakeClip == "idle" || awakeClip == "look" || awakeClip == "crying") << awakeClip;
  // The message is the last log line of whatever level, which may not be the error itself. The
  // empty check is needed because back() on an empty container is undefined.
  EXPECT_EQ(errors(), 0) << (log.lines().empty() ? "" : log.lines().back().text);
}

// Guards against the template and the baby placed in the room drifting apart, since the settings
// are stored in both. No frame is stepped, so the values compared are those present right after
// creation.
TEST_F(ShippedRoomTest, templateConfiguresTheBabyAsTheRoomDoes) {
  ASSERT_TRUE(world().loadScene("stanzetta"));
  CharacterBase* inRoom = world().find("stanzetta/Baby")->getComponent<CharacterBase>();
  engine::Object* made = world().instantiate("Baby");
  ASSERT_NE(made, nullptr);
  CharacterBase* fromTemplate = made->getComponent<CharacterBase>();
  ASSERT_NE(fromTemplate, nullptr);
  EXPECT_EQ(fromTemplate->startDay, inRoom->startDay);
  EXPECT_EQ(fromTemplate->stopDay, inRoom->stopDay);
  EXPECT_EQ(fromTemplate->startNight, inRoom->startNight);
  EXPECT_EQ(fromTemplate->stopNight, inRoom->stopNight);
  // The four times must rise strictly; equal neighbours fail too. As the room's values were just
  // found equal, the order holds for both babies.
  EXPECT_LT(fromTemplate->startDay, fromTemplate->stopDay);
  EXPECT_LT(fromTemplate->stopDay, fromTemplate->startNight);
  EXPECT_LT(fromTemplate->startNight, fromTemplate->stopNight);
  EXPECT_FLOAT_EQ(fromTemplate->defaultImmediateCry, inRoom->defaultImmediateCry);
  EXPECT_FLOAT_EQ(fromTemplate->defaultMaxWaitCry, inRoom->defaultMaxWaitCry);
  EXPECT_FLOAT_EQ(fromTemplate->defaultMaxCry, inRoom->defaultMaxCry);
  EXPECT_FLOAT_EQ(fromTemplate->currentDaySleepingMax, inRoom->currentDaySleepingMax);
  EXPECT_EQ(errors(), 0);
}

TEST_F(ShippedRoomTest, roomLightFollowsTheDayAndTheLamp) {
  setLocal(22);
  ASSERT_TRUE(world().loadScene("stanzetta"));
  auto* gc = world().find("stanzetta")->getComponent<game::GenerateChildren>();
  auto* sun = world().find("stanzetta/Sun")->getComponent<engine::Light>();
  auto* lamp = world().find("stanzetta/Lamp")->getComponent<engine::Light>();
  auto* wall = world().find("stanzetta/Wall")->getComponent<engine::Renderer>();
  ASSERT_TRUE(gc && sun && lamp && wall);
  // Builds paths such as "stanzetta/<sexPath>/night/wall". The null check matters because two
  // missing textures would compare equal. It is an EXPECT since ASSERT macros cannot be used in a
  // lambda that returns a value.
  auto wallTexture = [&](const std::string& folder) {
    auto t = world().resources().load<engine::Texture>("stanzetta/" + gc->sexPath + "/" + folder + "/wall");
    EXPECT_NE(t, nullptr) << folder;
    return t;
  };
  EXPECT_TRUE(game::GenerateChildren::isNight);
  // At night the day wall stays the main texture; the night wall sits in the second slot with the
  // mix at 1.
  EXPECT_EQ(wall->material()->mainTexture(), wallTexture("day"));
  EXPECT_EQ(wall->material()->getTexture("_SecondTex"), wallTexture("night"));
  EXPECT_FLOAT_EQ(wall->material()->getFloat("_MixFactor"), 1);
  EXPECT_NE(world().find("stanzetta/Floor")->getComponent<engine::Renderer>()->material()->mainTexture(), nullptr);
  EXPECT_FLOAT_EQ(sun->intensity, 0.1f);
  EXPECT_TRUE(sun->enabled());
  EXPECT_FALSE(lamp->enabled());
  EXPECT_TRUE(logged("room: night"));
  EXPECT_TRUE(logged("room: lamp off"));
  // The lamp switched on at night.
  gc->lighted = true;
  // The lamp change is requested together with a forced update, and the next step applies it.
  gc->forceUpdate = true;
  world().step(1);
  EXPECT_EQ(wall->material()->mainTexture(), wallTexture("light"));
  EXPECT_FALSE(sun->enabled());
  EXPECT_TRUE(lamp->enabled());
  // The intensity is checked although the light is now disabled: it still moves from 0.1 to 1.2.
  EXPECT_FLOAT_EQ(sun->intensity, 1.2f);
  EXPECT_TRUE(logged("room: lamp on"));
  gc->lighted = false;
  // Midday.
  clock.setLocal(engine::DateTime::make(2024, 5, 2, 12, 0, 0, 0, engine::DateKind::Local));
  // forceUpdate is not set again here; one step after the clock's jump must bring the day wall
  // back.
  world().step(1);
  EXPECT_FALSE(game::GenerateChildren::isNight);
  EXPECT_TRUE(logged("room: day"));
  EXPECT_EQ(wall->material()->mainTexture(), wallTexture("day"));
  EXPECT_GT(sun->intensity, 1.f);
  EXPECT_EQ(errors(), 0) << (log.lines().empty() ? "" : log.lines().back().text);
}

TEST_F(ShippedRoomTest, babyGrowsAsTheDaysPass) {
  setLocal(10);
  ASSERT_TRUE(world().loadScene("stanzetta"));
  auto* gc = world().find("stanzetta")->getComponent<game::GenerateChildren>();
  ASSERT_NE(gc, nullptr);
  game::GrowthManager* growth = gc->growthManager.get();
  ASSERT_NE(growth, nullptr);
  // Pins the start order: loading alone must not start growth, and the first step must.
  EXPECT_FALSE(growth->initialized);
  world().step(1);
  ASSERT_TRUE(growth->initialized) << "growth starts one frame after the room";
  EXPECT_EQ(growth->events.size(), 2u) << "the first tooth and the daily weight";
  EXPECT_TRUE(logged("growth: weight at day 0 (period 0)"));
  game::Data* store = game::SwapScene::GetData();
  ASSERT_NE(store, nullptr);
  game::BabyData* babyRecord = store->getData<game::BabyData>("baby");
  // Copied before time moves on, because the record is read again through the same pointer for the
  // comparison at the end.
  const float birthWeight = babyRecord->weight;
  engine::Object* tooth = world().find("stanzetta/Growth/Teeth")->findPath("Tooth");
  ASSERT_NE(tooth, nullptr);
  EXPECT_FALSE(tooth->activeSelf());
  // Two days later.
  clock.advance(2 * 86400.0);
  // The clock jumps 172800 seconds at once, so these few frames must catch up with both the tooth
  // and the weight.
  for (int t = 0; t < 10; ++t) world().step(1);
  EXPECT_TRUE(loggedStart("growth: tooth2 at day 2"));
  EXPECT_TRUE(logged("growth: weight at day 2 (period 2)"));
  EXPECT_TRUE(tooth->activeSelf()) << "the first tooth shows";
  EXPECT_GT(babyRecord->weight, birthWeight);
  // After the weight of period 2 the stored day is 3, one past the period just handled.
  EXPECT_EQ(babyRecord->daysForWeight, 3);
  EXPECT_EQ(errors(), 0) << (log.lines().empty() ? "" : log.lines().back().text);
}

}  // namespace
}  // namespace babytest
