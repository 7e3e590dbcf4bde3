// The first-steps walk: a game won by walking the whole time (one run on the objective, the sub-game's bit
// set), lost when the lives run out, the walking time frozen while a sub-game runs and taken back by a
// failure, the baby kept inside the play area, the end of a game, and the day's record deciding what comes.
#include "minigames/first_steps_fixture.h"

namespace {

using firststeps::FirstStepsRoom;
using game::FirstStepsMinigameArrows;
using game::FirstStepsMinigamePoints;
using ::testing::ElementsAre;

class FirstStepsWalk : public FirstStepsRoom {
 protected:
  // Touches every point of the running touch-in-order sub-game once they are all placed.
  void solvePoints(FirstStepsMinigamePoints* points, int expected) {
    ASSERT_TRUE(runUntil([&] { return static_cast<int>(points->currentPlacements.size()) == expected; }, 3));
    for (int i = 0; i < expected; ++i) points->PointClicked();
  }
  engine::Object* walker() { return world().find("Room/Start/Walker"); }
};

TEST_F(FirstStepsWalk, walkingTheWholeTimeWinsOneRunAndTheSubGamesBit) {
  load(points(), R"(, "minigamesTotalTime": 3, "minigamesToDo": 2, "minigamesStartingTime": 0.5,
      "minigamesMinimumDistance": 0.25, "extraTimeWin": 1)");
  auto* sub = kind<FirstStepsMinigamePoints>("Points");
  auto* counter = world().find("Room/Canvas/Counter");
  startWalking();
  ASSERT_NE(walker(), nullptr) << "the baby is made under its starting point";
  EXPECT_EQ(world().find("Room/Canvas/Lives")->childCount(), 3);
  EXPECT_EQ(counter->getComponent<engine::RichText>()->text, "0 / 2");

  // The first interruption: the walk's time stands still while the sub-game runs.
  ASSERT_TRUE(runUntil([&] { return game->inMinigame; }, 3));
  EXPECT_TRUE(sub->enabled());
  EXPECT_GE(game->minigamesTime, 0.5f);
  EXPECT_EQ(babyAnimator()->getInteger("Minigame"), 3);
  const float frozen = game->minigamesTime;
  solvePoints(sub, 3);
  EXPECT_FLOAT_EQ(game->minigamesTime, frozen);
  EXPECT_EQ(game->minigamesDone, 1);
  EXPECT_EQ(game->Difficulty(), 1);
  EXPECT_EQ(babyAnimator()->getInteger("Minigame"), -1);
  EXPECT_EQ(counter->getComponent<engine::RichText>()->text, "1 / 2");
  EXPECT_EQ(counter->getComponent<engine::Animator>()->getInteger("Counter"), 1);
  EXPECT_TRUE(counter->getComponent<engine::Animator>()->getBool("ChangeCounter"));
  run(0.2);
  EXPECT_GT(game->minigamesTime, frozen) << "the walk goes on after a solved sub-game";

  // The second comes harder: the next difficulty entry has two points.
  ASSERT_TRUE(runUntil([&] { return game->inMinigame; }, 3));
  solvePoints(sub, 2);
  EXPECT_EQ(game->minigamesDone, 2);
  EXPECT_EQ(objective->timesInTheDay, 0) << "no run before the walking time is up";

  ASSERT_TRUE(runUntil([&] { return journal->count("win") == 1; }, 4));
  EXPECT_GE(game->minigamesTime, 3.0f);
  EXPECT_EQ(objective->timesInTheDay, 1);
  EXPECT_EQ(objective->extraParam, 1 << 3) << "the touch-in-order kind's bit";
  run(1.2);
  run(3);
  EXPECT_THAT(journal->seen, ElementsAre("begin", "solved", "solved", "win", "over"));
  EXPECT_EQ(objective->timesInTheDay, 1) << "the win counts once";
  EXPECT_FALSE(sub->enabled());
}

TEST_F(FirstStepsWalk, failuresTakeTimeBackAndTheLastLifeLoses) {
  load(arrows(), R"(, "numberOfMaxLives": 2, "minigamesTotalTime": 3, "minigamesStartingTime": 0.5,
      "minigamesMinimumDistance": 0.25, "additionalIncrementOnFailure": 1, "extraTimeLose": 1)");
  auto* sub = kind<FirstStepsMinigameArrows>("Arrows");
  startWalking();
  auto icons = world().find("Room/Canvas/Lives")->children();
  ASSERT_EQ(icons.size(), 2u);

  // Nobody pushes: the balance point runs away and the baby falls.
  ASSERT_TRUE(runUntil([&] { return game->inMinigame; }, 3));
  const float before = game->minigamesTime;
  ASSERT_TRUE(runUntil([&] { return journal->count("failed") == 1; }, 3));
  EXPECT_EQ(game->Lives(), 1);
  EXPECT_TRUE(babyAnimator()->getBool("FirstSteps/Down"));
  EXPECT_TRUE(icons[1]->getComponent<engine::Animator>()->getBool("Hide"));
  EXPECT_FALSE(icons[0]->getComponent<engine::Animator>()->getBool("Hide"));
  EXPECT_FLOAT_EQ(game->minigamesTime, before - 1.25f) << "one second and the distance taken back";
  // The fallen baby is still in the sub-game until it walks normally again; its time stands still meanwhile.
  run(0.5);
  EXPECT_FALSE(sub->enabled()) << "the sub-game switched itself off";
  EXPECT_TRUE(game->inMinigame);
  EXPECT_FLOAT_EQ(game->minigamesTime, before - 1.25f);
  game->FirstStepsWalkingNormal();
  EXPECT_FALSE(game->inMinigame);

  ASSERT_TRUE(runUntil([&] { return journal->count("failed") == 2; }, 6));
  EXPECT_EQ(game->Lives(), 0);
  EXPECT_TRUE(icons[0]->getComponent<engine::Animator>()->getBool("Hide"));
  game->FirstStepsWalkingNormal();
  run(1.2);
  // The last life's loss is heard before the sub-game's own failure event.
  EXPECT_THAT(journal->seen, ElementsAre("begin", "failed", "lose", "failed", "over"));
  // After the loss no sub-game comes and no win can happen, however long the baby walks.
  run(5);
  EXPECT_GE(game->minigamesTime, 3.0f);
  EXPECT_FALSE(sub->enabled());
  EXPECT_EQ(journal->seen.size(), 5u);
  EXPECT_EQ(objective->timesInTheDay, 0);
}

TEST_F(FirstStepsWalk, aSubGameDueAgainRightAfterItsResultWaitsUntilItHasSwitchedOff) {
  load(points(R"(, "endWaitSuccess": 0.5)"), R"(, "minigamesTotalTime": 3, "minigamesToDo": 3,
      "minigamesStartingTime": 0.1)");
  auto* sub = kind<FirstStepsMinigamePoints>("Points");
  startWalking();
  ASSERT_TRUE(runUntil([&] { return game->inMinigame; }, 4));
  solvePoints(sub, 3);
  // No walking time is left for the others: the next is due at once, while this one still shows its result.
  game->FirstStepsNotWalkingNormal();
  game->minigamesTime = 2.99f;
  steps(1);
  EXPECT_FALSE(game->inMinigame);
  EXPECT_TRUE(sub->enabled());
  ASSERT_TRUE(runUntil([&] { return game->inMinigame; }, 2));
  EXPECT_TRUE(sub->enabled());
  EXPECT_FALSE(sub->ended) << "a new run, not the old one";
  solvePoints(sub, 2);
  EXPECT_EQ(game->minigamesDone, 2);
  game->FirstStepsWalkingNormal();
  ASSERT_TRUE(runUntil([&] { return journal->count("win") == 1; }, 3));
}

struct Stray {
  engine::Vec3 at;        // where the baby has got to, in the play area (6 x 4 about the origin)
  engine::Vec3 expected;  // where it is put back: its circle (radius 0.5) on the wall
};

class FirstStepsInside : public FirstStepsWalk, public ::testing::WithParamInterface<Stray> {};

TEST_P(FirstStepsInside, theBabysCircleIsPutBackOnTheWallTheSameFrame) {
  load("", R"(, "minigamesStartingTime": 1000)");
  startWalking();
  steps(1);
  engine::Transform& rig = babyAnimator()->transform();
  rig.setPosition(GetParam().at);
  steps(1);
  const engine::Vec3 p = rig.position();
  EXPECT_NEAR(p.x, GetParam().expected.x, 1e-4);
  EXPECT_NEAR(p.y, 0.5, 1e-4) << "at the starting point's height";
  EXPECT_NEAR(p.z, GetParam().expected.z, 1e-4);
  EXPECT_NEAR(walker()->transform().position().y, 0.5, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Walls, FirstStepsInside,
                         ::testing::Values(Stray{{-5, 0.5f, 0}, {-2.5f, 0.5f, 0}}, Stray{{5, 2, 1}, {2.5f, 0.5f, 1}},
                                           Stray{{0, 0.5f, -4}, {0, 0.5f, -1.5f}},
                                           Stray{{4, 0.5f, 3}, {2.5f, 0.5f, 1.5f}},
                                           Stray{{1, 0.5f, -1}, {1, 0.5f, -1}}));

TEST_F(FirstStepsWalk, aWallAheadSlowsTheBabyDownAndTurnsItAway) {
  load("", R"(, "minigamesStartingTime": 1000)");
  startWalking();
  steps(1);
  engine::Transform& rig = babyAnimator()->transform();
  rig.setRotation(engine::maths::angleAxis(90, {0, 1, 0}));  // facing the right wall
  run(2);
  const float open = babyAnimator()->getFloat("Forward");
  EXPECT_GT(open, 0.4f) << "in the middle the speed keeps above its least target";
  rig.setPosition({2.4f, 0.5f, 0});  // a tenth of a unit between the baby's circle and the wall
  run(2);
  EXPECT_LT(babyAnimator()->getFloat("Forward"), 0.15f);
  EXPECT_FLOAT_EQ(std::abs(babyAnimator()->getFloat("Side")), 1) << "turning as hard as it can";
  game->FirstStepsNotWalkingNormal();
  run(2);
  EXPECT_LT(babyAnimator()->getFloat("Forward"), 0.01f) << "a baby that does not walk normally stops";
}

TEST_F(FirstStepsWalk, endingTheGameDuringASubGameEndsBothAndTheNextGameStartsAfresh) {
  load(points(), R"(, "minigamesStartingTime": 0.2, "minigamesTotalTime": 10, "minigamesMinimumDistance": 10,
      "minigamesToDo": 1)");
  auto* sub = kind<FirstStepsMinigamePoints>("Points");
  startWalking();
  ASSERT_TRUE(runUntil([&] { return sub->currentPlacements.size() == 3; }, 5));
  const auto placed = objects(sub->currentPlacements);
  EXPECT_TRUE(game->back()) << "the back key closes the game";
  EXPECT_FALSE(game->enabled());
  EXPECT_FALSE(sub->enabled());
  steps(1);
  EXPECT_EQ(walker(), nullptr) << "the baby is destroyed";
  EXPECT_EQ(world().find("Room/Canvas/Lives")->childCount(), 0);
  EXPECT_EQ(world().find("Room/Canvas/Area")->childCount(), 0) << "the points are cleaned up";
  EXPECT_EQ(journal->count("solved") + journal->count("failed"), 0) << "no result";
  EXPECT_EQ(journal->seen.back(), "end");

  game->setEnabled(true);
  EXPECT_NE(walker(), nullptr);
  EXPECT_EQ(game->Lives(), 3);
  EXPECT_FALSE(game->inMinigame);
  EXPECT_EQ(game->minigames.size(), 1u) << "the sub-games are listed once";
  EXPECT_EQ(world().find("Room/Canvas/Lives")->childCount(), 3);
}

TEST_F(FirstStepsWalk, theDaysRecordDecidesWhichSubGamesCome) {
  // Every kind here has won today: the choice falls back to any of them.
  load(points(), R"(, "minigamesStartingTime": 0.2, "minigamesTotalTime": 10, "minigamesMinimumDistance": 10,
      "minigamesToDo": 1)");
  objective->extraParam = 1 << 3;
  startWalking();
  EXPECT_EQ(game->minigame, 0);
  EXPECT_FALSE(game->onlyWalk);
  ASSERT_TRUE(runUntil([&] { return game->inMinigame; }, 5));
  game->setEnabled(false);

  // The day's runs are all made: the baby only walks, and the game never closes itself.
  objective->timesInTheDay = objective->numberOfRunsToCompleteObjective;
  game->minigamesTotalTime = 1;
  startWalking();
  EXPECT_TRUE(game->onlyWalk);
  run(6);
  EXPECT_FALSE(kind<FirstStepsMinigamePoints>("Points")->enabled());
  EXPECT_EQ(journal->count("win"), 1);
  EXPECT_EQ(journal->count("over"), 0);
}

struct Countdown {
  float extraTimeStart;
  int started;  // onGameStarted fired
};

class FirstStepsCountdown : public FirstStepsWalk, public ::testing::WithParamInterface<Countdown> {};

TEST_P(FirstStepsCountdown, theWalkBeginsAfterTheStartCountdown) {
  load("", R"(, "minigamesStartingTime": 1000, "extraTimeStart": )" + std::to_string(GetParam().extraTimeStart));
  startWalking();
  run(0.5);
  EXPECT_EQ(game->minigamesTime > 0, GetParam().extraTimeStart == 0) << "no walking time during the countdown";
  run(1);
  EXPECT_EQ(journal->count("go"), GetParam().started);
  EXPECT_GT(game->minigamesTime, 0);
}

INSTANTIATE_TEST_SUITE_P(Start, FirstStepsCountdown, ::testing::Values(Countdown{0, 0}, Countdown{1, 1}));

}  // namespace

namespace {

// The room's wiring of the game: scene events switch it on and off, and the walk clips of its baby tell it when
// the baby walks normally through the baby's own animator.
class FirstStepsWiring : public FirstStepsRoom {
 protected:
  void SetUp() override {
    FirstStepsRoom::SetUp();
    // A baby whose only clip is a first step: its event says the baby walks normally, its fall says it no longer.
    writeResource("step", R"({"kind": "clip", "length": 1, "events": [{"time": 0.3, "function":
        "FirstStepsWalkingNormal"}, {"time": 0.7, "function": "FirstStepsNotWalkingNormal"}], "curves": []})");
    writeResource("stepping", R"({"kind": "animatorController", "parameters": [
        {"name": "FirstSteps", "type": "Trigger"}, {"name": "Minigame", "type": "Int"}],
      "layers": [{"name": "Base", "stateMachine": {"states": [{"name": "Step", "clip": "step"}]}}]})");
    writeResource("steppingBaby", R"({"object": {"name": "Walker", "components": [
        {"type": "Baby", "baseSkeleton": "Walker/Rig/Body", "setupClothes": false, "enabled": false}],
      "children": [{"name": "Rig", "components": [{"type": "Animator", "controller": "stepping"},
          {"type": "FirstStepsClipEvents"}],
        "children": [{"name": "Body", "components": [{"type": "SkinnedMeshRenderer"}]}]}]}})");
  }
};

TEST_F(FirstStepsWiring, theWalkClipsEventsReachTheGameThroughTheBabysAnimator) {
  // The starting point inside the game's object, as the room has it.
  load(R"({"name": "Start"})", R"(, "babyTemplate": "steppingBaby", "babyStartingPosition": "Room/Game/Start")");
  game->setEnabled(true);
  EXPECT_FALSE(game->isWalkingNormal);
  ASSERT_TRUE(runUntil([&] { return game->isWalkingNormal; }, 0.5)) << "the first step's event";
  ASSERT_TRUE(runUntil([&] { return !game->isWalkingNormal; }, 0.6)) << "the fall's event";
  EXPECT_EQ(errors(), "");
}

TEST_F(FirstStepsWiring, aBabyOutsideTheGameSaysWhereItsClipEventsGoOnce) {
  load("", R"(, "babyTemplate": "steppingBaby")");
  game->setEnabled(true);  // the baby is made under "Room/Start", outside the game's object
  run(2.5);
  EXPECT_FALSE(game->isWalkingNormal);
  EXPECT_THAT(errors(), ::testing::HasSubstr("no FirstSteps above this object"));
  const std::string once = errors();
  EXPECT_EQ(once.find("no FirstSteps above"), once.rfind("no FirstSteps above")) << "reported once";
}

TEST_F(FirstStepsWiring, aSceneEventSwitchesTheGameOnAndOff) {
  load(points());
  engine::Object& gameObject = game->object();
  world().send(&gameObject, "setEnabled", engine::MessageArg(true), true);
  EXPECT_TRUE(game->enabled());
  EXPECT_EQ(journal->count("begin"), 1);
  world().send(&gameObject, "setEnabled", engine::MessageArg(false), true);
  EXPECT_FALSE(game->enabled());
  EXPECT_EQ(journal->count("end"), 1);
  EXPECT_EQ(errors(), "");
}

TEST_F(FirstStepsWiring, aGameInTheSceneDrawsNoSeedUntilItPlays) {
  game::FirstStepsMinigame::random();  // the sub-games' shared generator, made once per process
  engine::SeedSource::fix(42);
  const int first = engine::SeedSource::next();
  engine::SeedSource::fix(42);
  load(points());
  EXPECT_EQ(engine::SeedSource::next(), first) << "loading the game leaves the seeds of the room's timeline alone";
  engine::SeedSource::unfix();
}

}  // namespace
