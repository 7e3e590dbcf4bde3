// The nursery: newborns that change their clips by themselves (calm ones after a random duration, restless
// ones clip after clip), the controller that fills the cots and gives the other newborns their looks, the
// outdoor controller, and the tap on the baby in the room.
#include <gmock/gmock.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "baby/character.h"
#include "baby/character_base.h"
#include "baby/character_generate_child.h"
#include "baby/character_nursery_movements.h"
#include "baby/generate_children_nursery.h"
#include "baby_fixture.h"
#include "engine/object.h"
#include "engine/render/renderer.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/data.h"

namespace {

using game::CharacterNurseryMovements;

struct Played {
  double at;         // world time of the change
  std::string name;  // the clip
  float start;       // the time in the clip it was queued to start from
};

class NurseryMovements : public testing_support::WorldFixture {
 protected:
  // clips/NAME of `length` seconds that move the model's x.
  void writeClip(const std::string& name, float length, const std::string& wrap = "Once") {
    const std::string l = std::to_string(length);
    writeResource("clips/" + name,
                  R"({"kind": "clip", "length": )" + l + R"(, "wrapMode": ")" + wrap +
                      R"(", "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 0, 1, 1], [)" + l +
                      ", " + l + R"(, 1, 1]]}]})");
  }
  // One newborn; `movements` are the plug-in's fields, `extra` more components (each with a leading comma).
  void load(const std::string& movements, const std::string& extra = "") {
    for (const char* c : {"calm1", "calm2", "calm3"}) writeClip(c, 150);  // longer than any calm duration
    writeClip("kick", 3);
    writeClip("stretch", 2);
    writeClip("rest", 1, "Loop");
    loadScene(R"({"objects": [{"name": "Seeds", "components": [{"type": "SeedGenerator"}]},
      {"name": "Newborn", "components": [
        {"type": "Character", "animationBaby": "Newborn/Body"},
        {"type": "CharacterAddModel", "model": "Newborn/Body", "priority": 2},
        {"type": "CharacterNurseryMovements", "seedGenerator": "Seeds", "priority": 1,
         "quietAnimations": ["calm1", "calm2", "calm3"], "activeAnimations": ["kick", "stretch"])" +
              movements + "}" + extra + R"(],
       "children": [{"name": "Body", "components": [{"type": "Animation", "playAutomatically": false,
         "clip": "clips/rest", "clips": ["clips/calm1", "clips/calm2", "clips/calm3", "clips/kick", "clips/stretch"]},
         {"type": "RouteStopAnimation", "character": "Newborn"}]}]}]})");
    engine::Object* newborn = world().find("Newborn");
    character = newborn->getComponent<game::Character>();
    movementsOf = newborn->getComponent<CharacterNurseryMovements>();
    // The default clip shows between two clips that end and start in one frame: only the chosen ones count.
    character->animationStarted.add([this](const std::string& name) {
      if (name != "rest" && !name.empty())
        played.push_back({world().time(), name, character->animationTimesQueue.front()});
    });
  }
  void run(double seconds) {
    for (double t = 0; t < seconds; t += kDt) world().step(kDt);
  }
  static constexpr double kDt = 0.05;
  game::Character* character = nullptr;
  CharacterNurseryMovements* movementsOf = nullptr;
  std::vector<Played> played;
};

TEST_F(NurseryMovements, theCalmDurationFollowsTheMixOfANormalAndAUniformDraw) {
  CharacterNurseryMovements m;  // the defaults
  struct Case {
    double u1, u2, u3;
    float expected;
  };
  // z = sqrt(-2 ln u1) sin(2 pi u2); d = 0.7 (20 + 10 z) + 0.3 (2 + 18 u3), within 2..100.
  const double z = std::sqrt(-2.0 * std::log(0.5));
  const Case cases[] = {
      {0.5, 0.0, 0.0, 14.6f},                                         // z = 0
      {0.5, 0.25, 1.0, static_cast<float>(0.7 * (20 + 10 * z) + 6)},  // z above 0, the uniform part at its top
      {0.5, 0.75, 0.5, static_cast<float>(0.7 * (20 - 10 * z) + 3.3)},
      {1e-300, 0.25, 0.0, 100.0f},  // far into the tail: the longest
      {1e-300, 0.75, 0.0, 2.0f},    // far into the other tail: the shortest
      {0.0, 0.0, 0.0, 2.0f},        // infinity times zero: the shortest, never NaN
  };
  for (const Case& c : cases) EXPECT_NEAR(m.quietDuration(c.u1, c.u2, c.u3), c.expected, 1e-3) << c.u1 << " " << c.u2;
}

TEST_F(NurseryMovements, aCalmNewbornChangesItsClipAfterACalmDurationAndNeverRepeatsOne) {
  load(R"(, "isQuiet": true)");
  run(600);
  ASSERT_GE(played.size(), 6u);
  EXPECT_LE(played[0].at, 2 * kDt);  // the first clip when the character starts
  for (size_t i = 1; i < played.size(); ++i) {
    EXPECT_NE(played[i].name, played[i - 1].name) << i;
    const double waited = played[i].at - played[i - 1].at;
    EXPECT_GE(waited, 2 - 1e-6) << i;
    EXPECT_LE(waited, 100 + kDt + 1e-6) << i;
    EXPECT_EQ(played[i].start, 0) << i;
  }
  EXPECT_THAT(log.lines().back().text, testing::HasSubstr("nursery: Newborn plays \""));
}

TEST_F(NurseryMovements, aRestlessNewbornStartsItsFirstClipAnywhereAndTheNextWhenThatOneWouldEnd) {
  load(R"(, "isQuiet": false)");
  run(30);
  ASSERT_GE(played.size(), 5u);
  const auto length = [](const std::string& n) { return n == "kick" ? 3.0 : 2.0; };
  EXPECT_GE(played[0].start, 0);
  EXPECT_LE(played[0].start, length(played[0].name));
  // The second clip comes when the first would end, from its random start.
  EXPECT_NEAR(played[1].at - played[0].at, length(played[0].name) - played[0].start, kDt + 1e-6);
  for (size_t i = 1; i < played.size(); ++i) {
    EXPECT_EQ(played[i].start, 0) << i;
    if (i + 1 < played.size()) {
      EXPECT_NEAR(played[i + 1].at - played[i].at, length(played[i].name), kDt + 1e-6) << i;
    }
  }
}

TEST_F(NurseryMovements, theBehaviourTakingOverEndsTheMovementsAndTheyNeedASeedGenerator) {
  load(R"(, "isQuiet": false)", R"(, {"type": "CharacterBase", "enabled": false})");
  run(10);
  const size_t before = played.size();
  ASSERT_GE(before, 2u);
  world().find("Newborn")->getComponent<game::CharacterBase>()->setEnabled(true);
  const int lines = log.count(engine::LogLevel::Info, "nursery: Newborn plays");
  run(30);
  EXPECT_EQ(log.count(engine::LogLevel::Info, "nursery: Newborn plays"), lines);

  movementsOf->stop();
  EXPECT_TRUE(movementsOf->stopped);
  movementsOf->stopped = false;
  movementsOf->seedGenerator = nullptr;
  movementsOf->initialize(character);  // without a seed generator nothing starts
  run(10);
  EXPECT_EQ(log.count(engine::LogLevel::Info, "nursery: Newborn plays"), lines);
}

TEST_F(NurseryMovements, theBabysBehaviourStopsTheMovementsForGoodWhenItInitialises) {
  load(R"(, "isQuiet": true)", R"(, {"type": "CharacterBase", "nurseryMovements": "Newborn", "priority": 3})");
  run(200);
  EXPECT_TRUE(movementsOf->stopped);
  EXPECT_EQ(log.count(engine::LogLevel::Info, "nursery: Newborn plays"), 0);
}

// ---- The tap on the baby in the room ----

class BabyTap : public babytest::BabyTest {};

TEST_F(BabyTap, aTapMarksTheRecordForTwoClipsAndIsIgnoredWhileItsReactionRunsOrDuringAForcedNap) {
  setLocal(9);
  loadRoom("", true, R"(, {"type": "BabyTouched"})");
  initialize();
  steps(1);
  auto* touched = baby->getComponent<game::BabyTouched>();
  ASSERT_NE(touched, nullptr);
  ASSERT_EQ(touched->characterBase.get(), baby);
  ASSERT_EQ(state().touched, 0);
  touched->act();
  EXPECT_EQ(state().touched, 2);
  touched->act();  // the reaction is still to be shown
  EXPECT_EQ(state().touched, 2);
  baby->updateState(false);  // the next two clip choices see it and lower it
  EXPECT_EQ(state().touched, 1);
  touched->act();
  EXPECT_EQ(state().touched, 1);
  baby->updateState(false);
  EXPECT_EQ(state().touched, 0);
  baby->sleepNow();
  touched->act();
  EXPECT_EQ(state().touched, 0);
  baby->sleepNowActived = false;  // the nap is over
  touched->act();
  EXPECT_EQ(state().touched, 2);
}

}  // namespace
