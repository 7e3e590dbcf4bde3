// The shipped baby template and room scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "baby_fixture.h"
#include "baby/character.h"
#include "engine/log.h"

namespace babytest {
namespace {
using game::CharacterBase;

class ShippedRoomTest : public BabyTest {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::path shipped(GAME_DATA_DIR);
    fs::copy(shipped / "resources", root / "resources", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy_file(shipped / "scenes" / "stanzetta.json", root / "scenes" / "stanzetta.json",
                  fs::copy_options::overwrite_existing);
  }
  int errors() const { return log.count(engine::LogLevel::Error); }
};

TEST_F(ShippedRoomTest, roomBabySleepsOnTheClockAndShowsItInTheInterface) {
  setLocal(22);
  ASSERT_TRUE(world().loadScene("stanzetta"));
  engine::Object* babyObject = world().find("stanzetta/Baby");
  ASSERT_NE(babyObject, nullptr);
  baby = babyObject->getComponent<CharacterBase>();
  gui = world().find("stanzetta")->getComponent<game::GUIInfo>();
  quilt = world().find("stanzetta/Cot")->getComponent<game::QuiltState>();
  ASSERT_TRUE(baby && gui && quilt);
  EXPECT_NE(baby->generateChildren.get(), nullptr);
  world().step(1);  // the baby's character starts and links the behaviour
  ASSERT_TRUE(baby->initialized());
  auto* character = babyObject->getComponent<game::Character>();
  ASSERT_EQ(baby->character.get(), character);
  EXPECT_EQ(character->animations.size(), 2u) << "the body and the bonnet";
  EXPECT_EQ(character->currentAnimation().rfind("sleeping", 0), 0u) << character->currentAnimation();
  bool logged = false;
  for (const auto& l : log.lines()) logged = logged || l.text.rfind("baby: clip sleeping", 0) == 0;
  EXPECT_TRUE(logged) << "the transcript shows the clip";
  EXPECT_TRUE(baby->state().sleeping);
  EXPECT_TRUE(gui->sleeping);
  EXPECT_TRUE(quilt->sleeping());
  EXPECT_EQ(quilt->characterBase.get(), baby);
  // Morning comes.
  clock.setLocal(engine::DateTime::make(2024, 5, 2, 7, 59, 0, 0, engine::DateKind::Local));
  for (int t = 0; t < 60 + 301; ++t) world().step(1);
  EXPECT_FALSE(baby->state().sleeping);
  EXPECT_FALSE(gui->sleeping);
  const std::string awakeClip = character->currentAnimation();
  EXPECT_TRUE(awakeClip == "idle" || awakeClip == "look" || awakeClip == "crying") << awakeClip;
  EXPECT_EQ(errors(), 0) << (log.lines().empty() ? "" : log.lines().back().text);
}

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
  EXPECT_LT(fromTemplate->startDay, fromTemplate->stopDay);
  EXPECT_LT(fromTemplate->stopDay, fromTemplate->startNight);
  EXPECT_LT(fromTemplate->startNight, fromTemplate->stopNight);
  EXPECT_FLOAT_EQ(fromTemplate->defaultImmediateCry, inRoom->defaultImmediateCry);
  EXPECT_FLOAT_EQ(fromTemplate->defaultMaxWaitCry, inRoom->defaultMaxWaitCry);
  EXPECT_FLOAT_EQ(fromTemplate->defaultMaxCry, inRoom->defaultMaxCry);
  EXPECT_FLOAT_EQ(fromTemplate->currentDaySleepingMax, inRoom->currentDaySleepingMax);
  EXPECT_EQ(errors(), 0);
}

}  // namespace
}  // namespace babytest
