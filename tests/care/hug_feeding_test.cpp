// The hug, the rocking by tilt, bottle feeding and medicine in a small room of the objectives engine: the
// baby in its cot, the arms, a camera on a pivot, the bottle and the spoon under the baby, the hug with its
// tilt input and its feeding on one object, and feeding, hug and illness objectives that are always open. The
// tilt input's motion measure follows the phone within about half a second (smoothPowerForStop 0.9).
#include <gtest/gtest.h>

#include <string>

#include "baby/character_base.h"
#include "care/feed_milk.h"
#include "care/hug_baby.h"
#include "care/illness_objective.h"
#include "care/input_hug_baby.h"
#include "care/objective_hug.h"
#include "care/objective_recurring.h"
#include "care/sonaglio.h"
#include "controls/gui_info.h"
#include "engine/animation/animation.h"
#include "engine/device/input.h"
#include "input/input_stack.h"
#include "objectives_fixture.h"
#include "objects/drag_animation.h"
#include "scene/back_stack.h"

namespace {

using caretest::objective;
using game::GUIState;

using caretest::kOpen;
constexpr float kFrame = 0.1f;

class HugRoom : public caretest::ObjectivesRoom {
 protected:
  void SetUp() override {
    at(2024, 5, 1, 10);
    writeCareResources();
    writeResource("drink", R"({"kind": "clip", "length": 2})");
    writeResource("spoon", R"({"kind": "clip", "length": 1})");
    writeResource("longDrink", R"({"kind": "clip", "length": 20})");
    writeScene("Room", std::string(kCareRoomOpening) +
                           objective("ObjectiveFeed", "Feed", std::string(kOpen) + R"(, "numberOfRecurrences": 1)") +
                           ", " + objective("ObjectiveHug", "Hug", kOpen) + ", " +
                           objective("IllnessObjective", "Illness",
                                     std::string(kOpen) + R"(, "continuous": true, "patologiesBaseNames": ["cold"])") +
                           R"(]},
          {"name": "Inputs", "components": [{"type": "InputStack"}]},
          {"name": "Camera", "children": [{"name": "Pivot"}]},
          {"name": "Arms", "transform": {"position": [0, 5, 0]}},
          {"name": "Cot", "children": [{"name": "Baby", "components": [{"type": "CharacterBase"}], "children": [
              {"name": "End", "transform": {"position": [0, 2, -3]}, "components": [{"type": "Reference", "reference": 1}]},
              {"name": "Bottle", "active": false, "components": [{"type": "MilkReference"},
                  {"type": "Animation", "clips": ["drink", "longDrink"], "playAutomatically": false}]},
              {"name": "Medicine", "active": false, "components": [
                  {"type": "Animation", "clip": "spoon", "playAutomatically": false}]},
              {"name": "Spoon", "components": [{"type": "Reference", "reference": 2, "referenced": "Room/Cot/Baby/Medicine"}]}]}]},
          {"name": "Rattle", "components": [{"type": "Sonaglio", "characterBase": "Room/Cot/Baby"}]},
          {"name": "Level", "components": [{"type": "DragAnimation"}]},
          {"name": "MedicineItem", "components": [{"type": "IllnessObject", "objective": "Room/Objectives/Illness",
              "feeder": "Room/Hug"}]},
          {"name": "Hug", "components": [
              {"type": "HugBaby", "cameraPosition": "Room/Camera", "rotateCamera": "Room/Camera/Pivot",
               "joint": "Room/Arms", "baby": "Room/Cot/Baby", "baseParent": "Room/Cot", "referenceEnding": 1,
               "guiInfo": "Room", "sonaglio": "Room/Rattle", "minimumStopCrying": 1, "maximumStopCrying": 1},
              {"type": "InputHugBaby", "rotateCamera": "Room/Camera/Pivot", "objectives": ["Room/Objectives/Hug"],
               "smoothPowerForStop": 0.9},
              {"type": "FeedMilk", "child": "Room/Cot/Baby", "milk": "Room/Level", "biberonAnimation": "drink",
               "hugBaby": "Room/Hug", "objectives": ["Room/Objectives/Feed"]},
              {"type": "FeedMedicine", "child": "Room/Cot/Baby", "hugBaby": "Room/Hug",
               "feedTerminator": "Room/MedicineItem", "referenceNumber": 2}]}]}]})");
    enterRoom();
    hug = object("Room/Hug")->getComponent<game::HugBaby>();
    tilt = object("Room/Hug")->getComponent<game::InputHugBaby>();
    feeding = object("Room/Hug")->getComponent<game::FeedMilk>();
    medicine = object("Room/Hug")->getComponent<game::FeedMedicine>();
    baby = object("Room/Cot/Baby")->getComponent<game::CharacterBase>();
    level = object("Room/Level")->getComponent<game::DragAnimation>();
    gui = object("Room")->getComponent<game::GUIInfo>();
    stack = game::BackStack::getBackStack();
    ASSERT_TRUE(hug && tilt && feeding && medicine && baby && level && gui && stack);
    baby->initialize(nullptr);
  }
  engine::Object* object(const char* path) { return current().find(path); }
  game::ObjectiveFeed* feed() { return goal<game::ObjectiveFeed>("Feed"); }
  game::IllnessObjective* illness() { return goal<game::IllnessObjective>("Illness"); }

  void run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) current().step(kFrame);
  }
  void cry() {
    game::CharacterBase::State s = baby->state();
    s.crying = true;
    baby->setState(s);
  }
  // The hug from the drop to the baby held in the arms (legs of 2 s and 1 s).
  void hugged() {
    hug->act();
    run(3.5f);
    ASSERT_FALSE(hug->inAnimation);
    ASSERT_EQ(gui->place, GUIState::Place::Hug);
  }
  // The phone tilted sideways and swung to and fro by `swing` every half second, one reading a frame; a swing
  // of 0 holds it still at the tilt.
  void rock(float seconds, float swing = 0.5f) {
    auto& in = current().service<engine::Input>();
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame + 0.5f); ++frame) {
      const bool left = (frame / 5) % 2 == 0;
      in.setAcceleration({0.4f + (left ? swing : -swing), 0.2f, -0.9f});
      current().step(kFrame);
    }
  }
  // The back key's action.
  void backKey() { stack->goBack(); }
  // Runs until the hug has ended (the legs back, 3 s).
  void ended() {
    run(4);
    ASSERT_FALSE(hug->inAnimation);
    ASSERT_FALSE(gui->inHugAction);
  }

  game::HugBaby* hug = nullptr;
  game::InputHugBaby* tilt = nullptr;
  game::FeedMilk* feeding = nullptr;
  game::FeedMedicine* medicine = nullptr;
  game::CharacterBase* baby = nullptr;
  game::DragAnimation* level = nullptr;
  game::GUIInfo* gui = nullptr;
  game::BackStack* stack = nullptr;
};

// ---- Hug and rocking ----

TEST_F(HugRoom, theHugTakesTheBabyIntoTheArmsAndHandsOverToTheTiltInput) {
  EXPECT_FALSE(tilt->enabled());  // the scene's own enabling switched it off
  hug->act();
  run(1);
  EXPECT_TRUE(hug->inAnimation);
  EXPECT_FALSE(tilt->enabled());
  EXPECT_FALSE(hug->back());  // back during the entering legs does nothing
  run(2.5f);
  EXPECT_EQ(baby->object().transform().parent(), &object("Room/Arms")->transform());
  EXPECT_TRUE(tilt->enabled());
  EXPECT_TRUE(baby->state().hugging);
  EXPECT_EQ(gui->place, GUIState::Place::Hug);
  EXPECT_EQ(object("Room/Camera")->transform().position(), baby->object().findPath("End")->transform().position());
}

TEST_F(HugRoom, aCryingBabyRockedLongEnoughCalmsOnceAndTheHugObjectiveCollectsTheTime) {
  cry();
  hugged();
  rock(8);  // the gauge fills by 0.1 a second and calms at 0.9
  EXPECT_EQ(baby->stopCryNumber, 0);
  EXPECT_TRUE(tilt->crying);
  rock(2);
  EXPECT_FALSE(tilt->crying);
  EXPECT_EQ(baby->stopCryNumber, 1);
  EXPECT_TRUE(baby->state().crying);  // the calming comes after its delay (1 s here)
  rock(1.5f);
  EXPECT_FALSE(baby->state().crying);
  rock(10);  // rocking on in the same hug does not ask again
  EXPECT_EQ(baby->stopCryNumber, 1);
  EXPECT_GT(goal<game::ObjectiveHug>("Hug")->currentTime, 15);
}

TEST_F(HugRoom, aBabyHeldStillRockedTooBrieflyOrRockedWhileDrinkingIsNotCalmed) {
  struct Case {
    const char* what;
    float swing, first, pause, second;
    bool drinking;
  } cases[] = {
      {"held still at a tilt", 0, 12, 0, 0, false},
      {"rocked in two short goes", 0.5f, 6, 8, 6, false},
      {"rocked while drinking", 0.5f, 12, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cry();
    hugged();
    if (c.drinking) tilt->canStopCrying = false;  // what the feeding start does
    rock(c.first, c.swing);
    rock(c.pause, 0);
    rock(c.second, c.swing);
    EXPECT_TRUE(tilt->crying);
    EXPECT_EQ(baby->stopCryNumber, 0);
    EXPECT_TRUE(baby->state().crying);
    // The view turns within its limits: 30 degrees sideways and 10 forward or back.
    EXPECT_LE(glm::degrees(glm::angle(object("Room/Camera/Pivot")->transform().localRotation())), 31.7f);
    backKey();
    ended();
    tilt->canStopCrying = true;
  }
}

TEST_F(HugRoom, aHugEndedByTheBackKeyReleasesOnlyTheCalmingItTook) {
  // Not calmed: the hug (and the rattle it stops) took nothing and gives nothing back.
  hugged();
  backKey();
  EXPECT_TRUE(hug->stopping);
  ended();
  EXPECT_EQ(baby->stopCryNumber, 0);
  EXPECT_EQ(baby->object().transform().parent(), &object("Room/Cot")->transform());

  // Calmed, then backed out: the one request is released and the baby may cry again.
  cry();
  hugged();
  rock(10);
  ASSERT_EQ(baby->stopCryNumber, 1);
  run(1.5f);
  EXPECT_FALSE(baby->canCry());
  backKey();
  ended();
  EXPECT_EQ(baby->stopCryNumber, 0);
  EXPECT_TRUE(baby->canCry());
  EXPECT_FALSE(hug->holdsCalming());
}

TEST_F(HugRoom, theEndedHugGivesBackThePlaceItStartedFrom) {
  for (GUIState::Place from : {GUIState::Place::Room, GUIState::Place::Bed}) {
    SCOPED_TRACE(static_cast<int>(from));
    gui->place = from;
    hugged();
    backKey();
    run(1);
    EXPECT_EQ(gui->place, GUIState::Place::Bed);  // the way back runs in the cot view
    ended();
    EXPECT_EQ(gui->place, from);
  }
}

TEST_F(HugRoom, withSleepTheCalmedBabyFallsIntoAForcedNapAndHoldsNoCalming) {
  hug->sleep = true;
  cry();
  hugged();
  rock(10);
  EXPECT_TRUE(baby->sleepNowActived);
  EXPECT_EQ(baby->stopCryNumber, 0);
  backKey();
  ended();
  EXPECT_EQ(baby->stopCryNumber, 0);
}

// ---- Bottle feeding ----

TEST_F(HugRoom, aFeedCountsWhenTheLevelIsWithinTheToleranceOfTheLimit) {
  const float limit = feed()->calculatedMaxValue();
  ASSERT_FLOAT_EQ(limit, 0.75f);
  struct Case {
    const char* what;
    float level;
    bool counts;
  } cases[] = {
      {"at the limit", limit, true},
      {"at the limit and the tolerance", limit + feeding->tollerance, true},
      {"beyond the tolerance", limit + feeding->tollerance + 0.01f, false},
      {"an empty bottle", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    feed()->setDone(false);
    feed()->setParameter("0 0 0");
    const int points = status()->parentPoints;
    hugged();
    level->realPosition = c.level;
    feeding->act();
    EXPECT_TRUE(feeding->isFeeding);
    EXPECT_TRUE(baby->state().feeding);
    EXPECT_TRUE(hug->lockedWithAction);
    EXPECT_FALSE(hug->back());  // the hug cannot be backed out while the baby drinks
    EXPECT_FALSE(tilt->canStopCrying);
    run((1 - c.level) * 2 + 0.2f);
    EXPECT_FALSE(feeding->isFeeding);
    EXPECT_FALSE(baby->state().feeding);
    EXPECT_EQ(feed()->done(), c.counts);
    EXPECT_EQ(status()->parentPoints > points, c.counts);
    EXPECT_TRUE(hug->stopping);  // the feed closes the hug
    ended();
    EXPECT_TRUE(tilt->canStopCrying);   // given back by the end of the hug
    EXPECT_EQ(baby->stopCryNumber, 0);  // a feeding hug took no calming and gives none back
  }
}

TEST_F(HugRoom, aBottleOrASpoonfulOutsideAHeldHugIsIgnoredAndLeavesTheCameraAlone) {
  object("Room/Camera")->transform().setPosition({1, 2, -9});
  level->realPosition = 0.7f;
  feeding->act();  // the baby in the cot
  medicine->act();
  EXPECT_FALSE(feeding->isFeeding);
  EXPECT_FALSE(medicine->giving());
  hug->act();
  run(1);
  feeding->act();  // entering
  EXPECT_FALSE(feeding->isFeeding);
  run(2.5f);
  backKey();
  feeding->act();  // leaving
  EXPECT_FALSE(feeding->isFeeding);
  ended();
  run(2);
  EXPECT_EQ(object("Room/Camera")->transform().position(), engine::Vec3(1, 2, -9));
  EXPECT_FALSE(feed()->done());
}

TEST_F(HugRoom, aSecondFeedDoesNotCountACompletedObjectiveAgain) {
  hugged();
  level->realPosition = 0.7f;
  feeding->act();
  feeding->act();  // a second drop while feeding is ignored
  run(1);
  ended();
  ASSERT_TRUE(feed()->done());
  const int points = status()->parentPoints;
  const std::string text = feed()->parameter();
  hugged();
  feeding->act();
  run(1);
  ended();
  EXPECT_EQ(status()->parentPoints, points);
  EXPECT_EQ(feed()->parameter(), text);
}

TEST_F(HugRoom, theBackKeyWhileFeedingCountsNothingAndEndsTheHugInTheSamePress) {
  hugged();
  level->realPosition = 0.7f;
  feeding->act();
  run(0.2f);
  backKey();
  EXPECT_FALSE(feeding->isFeeding);
  EXPECT_TRUE(hug->stopping);
  EXPECT_FALSE(baby->state().feeding);
  ended();
  EXPECT_FALSE(feed()->done());
  EXPECT_EQ(baby->object().transform().parent(), &object("Room/Cot")->transform());
}

TEST_F(HugRoom, aFeedBackedOutDoesNotCutALaterFeedShort) {
  feeding->biberonAnimation = "longDrink";  // 20 s from a full bottle
  hugged();
  level->realPosition = 0;
  feeding->act();
  run(1);
  backKey();
  ended();
  hugged();
  feeding->act();
  run(13);  // the first feed's 20 s have passed; the second runs 20 s from its own start
  EXPECT_TRUE(feeding->isFeeding);
  EXPECT_FALSE(hug->stopping);
  run(8);
  EXPECT_FALSE(feeding->isFeeding);
  EXPECT_TRUE(feed()->done());
}

// ---- Medicine ----

TEST_F(HugRoom, medicineCuresOnlyWhileTheIllnessObjectiveIsCurrent) {
  struct Case {
    const char* what;
    int daysToIllness;
    bool cures;
    bool loopingClip;  // a spoon clip that starts again at its end still ends the spoonful after its length
  } cases[] = {{"ill today", 0, true, false}, {"healthy", 3, false, false}, {"ill, looping spoon", 0, true, true}};
  engine::Object* model = object("Room/Cot/Baby")->findPath("Medicine");
  auto* spoon = model ? model->getComponent<engine::Animation>() : nullptr;
  ASSERT_TRUE(spoon && spoon->defaultClip());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.loopingClip) {
      engine::AnimationState* st = spoon->state(spoon->defaultClip()->clipName());
      ASSERT_TRUE(st);
      st->wrapMode = engine::WrapMode::Loop;
    }
    illness()->setParam(c.daysToIllness, 0, -1, true, 0);
    ASSERT_EQ(illness()->current(), c.cures);
    hugged();
    medicine->act();
    EXPECT_TRUE(baby->state().curingSneeze);
    EXPECT_FALSE(stack->backWithBack);
    EXPECT_FALSE(current().find("Room/Inputs")->getComponent<game::InputStack>()->isInBasecondition());
    run(1.5f);
    EXPECT_FALSE(baby->state().curingSneeze);
    EXPECT_TRUE(stack->backWithBack);
    EXPECT_EQ(illness()->healtyAtTicks() >= 0, c.cures);
    EXPECT_EQ(illness()->daysToIllness(), c.daysToIllness);
    EXPECT_TRUE(hug->stopping);
    ended();
  }
}

}  // namespace
