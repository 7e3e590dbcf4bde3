// The first-steps sub-games: each kind solved and failed through what the player does (arrow pushes, tilt,
// one drag through the numbers, touches in order), a result reported once, the drag broken off by a number
// out of turn, the touch count of the whole run, the last difficulty entry reused and the radar view.
#include "controls/pointer_click_event.h"
#include "engine/ui/graphic.h"
#include "minigames/first_steps_fixture.h"

namespace {

using firststeps::FirstStepsRoom;
using game::FirstStepsMinigame;
using game::FirstStepsMinigameArrows;
using game::FirstStepsMinigameLines;
using game::FirstStepsMinigamePoints;
using game::FirstStepsMinigameRadar;

// The game's fields that bring the sub-game at once and keep the walk from ending meanwhile.
constexpr const char* kAtOnce = R"(, "minigamesStartingTime": 0, "minigamesTotalTime": 100,
    "minigamesMinimumDistance": 100, "minigamesToDo": 1)";

enum class Kind { Arrows, Radar, Lines, Points };

std::ostream& operator<<(std::ostream& o, Kind k) {
  const char* names[] = {"Arrows", "Radar", "Lines", "Points"};
  return o << names[static_cast<int>(k)];
}

class SubGames : public FirstStepsRoom {
 protected:
  void loadKind(Kind k, const std::string& gameFields = kAtOnce) {
    switch (k) {
      case Kind::Arrows: load(arrows(), gameFields); break;
      case Kind::Radar: load(radar(), gameFields); break;
      case Kind::Lines: load(lines(), gameFields); break;
      case Kind::Points: load(points(), gameFields); break;
    }
    const char* names[] = {"Arrows", "Radar", "Lines", "Points"};
    sub = kind<FirstStepsMinigame>(names[static_cast<int>(k)]);
    ASSERT_NE(sub, nullptr);
  }
  // Starts the game and runs until the sub-game is on.
  void begin() {
    startWalking();
    ASSERT_TRUE(runUntil([&] { return game->inMinigame && sub->enabled(); }, 2));
  }
  bool resultIn() const { return journal->count("solved") + journal->count("failed") > 0; }

  // The push that brings the balance point back to the middle and holds it there.
  static engine::Vec2 holdingPush(const FirstStepsMinigameArrows& b) {
    return -(b.settings.internalForce + 4) * b.currentPosition - 4.0f * b.currentSpeed;
  }
  // Balance kinds: frames of 50 ms with the arrows (or the tilt) pushing `push` until the result is in.
  template <class Push>
  void balance(Push push) {
    auto* b = dynamic_cast<FirstStepsMinigameArrows*>(sub);
    for (int i = 0; i < 200 && !resultIn(); ++i) {
      push(*b);
      world().step(0.05);
      EXPECT_LE(std::abs(babyAnimator()->getFloat("FirstSteps/EquilibriumX")), 1.0f);
      EXPECT_LE(std::abs(babyAnimator()->getFloat("FirstSteps/EquilibriumY")), 1.0f);
    }
  }
  void pushWithArrows(FirstStepsMinigameArrows& b, engine::Vec2 f) {
    b.SetupZeroForce();
    b.SetupHorizontalForceAdditive(f.x);
    b.SetupVerticalForceAdditive(f.y);
  }
  // The tilt that the radar kind turns into `f`.
  void tiltFor(engine::Vec2 f) {
    const engine::Vec3 a = glm::inverse(engine::maths::angleAxis(45, {1, 0, 0})) * engine::Vec3(f.x, f.y, 0);
    world().service<engine::Input>().setAcceleration(a);
  }
  // One finger from point to point of the lines kind, in the given order: a small move on the first to begin
  // the drag, then a jump onto each next one (so the way there passes over no other point), lifted at the end.
  void dragThrough(const std::vector<int>& order, bool lift = true) {
    auto* l = dynamic_cast<FirstStepsMinigameLines*>(sub);
    engine::Input& device = world().service<engine::Input>();
    std::vector<engine::Vec2> at;
    for (int i : order) at.push_back(screenOf(l->CurrentPlacements[static_cast<size_t>(i)]->object()));
    device.touchDown(1, at[0]);
    steps(1);
    device.touchMove(1, at[0] + engine::Vec2(25, 0));
    steps(1);
    for (size_t s = 1; s < at.size(); ++s) {
      device.touchMove(1, at[s]);
      steps(1);
    }
    if (!lift) return;
    device.touchUp(1);
    steps(2);
  }
  // The placed points of the running point kind.
  std::vector<engine::Ref<engine::Animator>>& placed() {
    if (auto* l = dynamic_cast<FirstStepsMinigameLines*>(sub)) return l->CurrentPlacements;
    return dynamic_cast<FirstStepsMinigamePoints*>(sub)->currentPlacements;
  }
  bool allPlaced(int n) {
    return runUntil([&] { return static_cast<int>(placed().size()) == n; }, 3);
  }
  FirstStepsMinigame* sub = nullptr;
};

class EachKind : public SubGames, public ::testing::WithParamInterface<Kind> {
 protected:
  void solve() {
    switch (GetParam()) {
      case Kind::Arrows: balance([&](FirstStepsMinigameArrows& b) { pushWithArrows(b, holdingPush(b)); }); break;
      case Kind::Radar: balance([&](FirstStepsMinigameArrows& b) { tiltFor(holdingPush(b)); }); break;
      case Kind::Lines:
        ASSERT_TRUE(allPlaced(3));
        dragThrough({0, 1, 2});
        break;
      case Kind::Points:
        ASSERT_TRUE(allPlaced(3));
        for (int i = 0; i < 3; ++i) dynamic_cast<FirstStepsMinigamePoints*>(sub)->PointClicked();
        break;
    }
  }
  void fail() {
    switch (GetParam()) {
      case Kind::Arrows: balance([](FirstStepsMinigameArrows&) {}); break;
      case Kind::Radar: balance([&](FirstStepsMinigameArrows&) { tiltFor({0, 0}); }); break;
      case Kind::Lines:
      case Kind::Points:
        ASSERT_TRUE(allPlaced(3));
        // A touch out of order or no drag at all: the time runs out.
        runUntil([&] { return resultIn(); }, 5);
        break;
    }
  }
};

TEST_P(EachKind, solvedKeepsTheBabyOnItsFeetAndSwitchesOffCleanly) {
  loadKind(GetParam());
  begin();
  EXPECT_EQ(babyAnimator()->getInteger("Minigame"), sub->minigameIndex);
  solve();
  EXPECT_EQ(journal->count("solved"), 1);
  EXPECT_EQ(journal->count("failed"), 0);
  EXPECT_TRUE(sub->HasSuccess());
  EXPECT_EQ(game->minigamesDone, 1);
  EXPECT_EQ(game->Lives(), 3);
  EXPECT_FALSE(game->inMinigame);
  EXPECT_FALSE(babyAnimator()->getBool("FirstSteps/Down"));
  EXPECT_EQ(babyAnimator()->getInteger("Minigame"), -1);
  run(0.3);
  EXPECT_FALSE(sub->enabled()) << "switched off a moment after the result";
  EXPECT_EQ(world().find("Room/Canvas/Area")->childCount(), 0) << "points and lines cleaned up";
  EXPECT_EQ(babyAnimator()->getFloat("FirstSteps/EquilibriumX"), 0);
  EXPECT_EQ(babyAnimator()->getFloat("FirstSteps/EquilibriumY"), 0);
}

TEST_P(EachKind, failedMakesTheBabyFallAndCostsALife) {
  loadKind(GetParam());
  begin();
  fail();
  EXPECT_EQ(journal->count("failed"), 1);
  EXPECT_EQ(journal->count("solved"), 0);
  EXPECT_EQ(game->Lives(), 2);
  EXPECT_EQ(game->minigamesDone, 0);
  EXPECT_TRUE(babyAnimator()->getBool("FirstSteps/Down"));
  EXPECT_TRUE(game->inMinigame) << "until the baby walks normally again";
  if (GetParam() == Kind::Arrows || GetParam() == Kind::Radar) {
    auto* b = dynamic_cast<FirstStepsMinigameArrows*>(sub);
    EXPECT_GT(std::max(std::abs(b->currentPosition.x), std::abs(b->currentPosition.y)), b->settings.size)
        << "it fails as the balance point passes the limit";
  } else if (GetParam() == Kind::Points) {
    for (auto& p : placed()) EXPECT_TRUE(p->getBool("Failed"));
  } else {
    EXPECT_EQ(journal->count("numberFailed"), 3) << "every number hears the failure";
  }
  run(0.3);
  EXPECT_FALSE(sub->enabled());
  EXPECT_EQ(world().find("Room/Canvas/Area")->childCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachKind, ::testing::Values(Kind::Arrows, Kind::Radar, Kind::Lines, Kind::Points),
                         [](const ::testing::TestParamInfo<Kind>& i) {
                           std::ostringstream o;
                           o << i.param;
                           return o.str();
                         });

TEST_F(SubGames, aResultReportedTwiceCountsOnce) {
  loadKind(Kind::Points);
  begin();
  auto* p = dynamic_cast<FirstStepsMinigamePoints*>(sub);
  ASSERT_TRUE(allPlaced(3));
  for (int i = 0; i < 3; ++i) p->PointClicked();
  // A second tap on the last point, which still shows for a moment, and a late time-out.
  p->PointClicked();
  p->PointClicked();
  p->Failure();
  EXPECT_EQ(p->currentPoint, 3);
  EXPECT_EQ(journal->count("solved"), 1);
  EXPECT_EQ(journal->count("failed"), 0);
  EXPECT_EQ(game->minigamesDone, 1);
  EXPECT_EQ(game->Lives(), 3);
  run(0.3);
  p->PointClicked();  // after the clean-up
  EXPECT_EQ(game->minigamesDone, 1);
}

TEST_F(SubGames, touchingTheFirstPointBeforeTheNextAppearsIsOneTouchNotTheWholeRun) {
  load(points(R"(, "intermediateWait": 0.5)"), kAtOnce);
  sub = kind<FirstStepsMinigame>("Points");
  begin();
  auto* p = dynamic_cast<FirstStepsMinigamePoints*>(sub);
  ASSERT_TRUE(allPlaced(1));
  EXPECT_TRUE(p->currentPlacements[0]->getBool("Enabled"));
  p->PointClicked();
  EXPECT_FALSE(p->ended);
  ASSERT_TRUE(allPlaced(2));
  EXPECT_TRUE(p->currentPlacements[1]->getBool("Enabled")) << "the point due is enabled when it appears";
  ASSERT_TRUE(allPlaced(3));
  EXPECT_FALSE(p->currentPlacements[2]->getBool("Enabled"));
  EXPECT_TRUE(p->currentPlacements[2]->getBool("IsLast"));
  p->PointClicked();
  EXPECT_TRUE(p->currentPlacements[2]->getBool("Enabled"));
  p->PointClicked();
  EXPECT_EQ(journal->count("solved"), 1);
}

TEST_F(SubGames, aNumberOutOfTurnBreaksTheDragAndTheDrawingStartsAgainFromTheFirst) {
  loadKind(Kind::Lines);
  begin();
  ASSERT_TRUE(allPlaced(3));
  auto* first = placed()[0]->getComponent<game::FirstStepsMinigameLinesRefNumber>();
  // A drag begun on another number draws nothing.
  dragThrough({1, 2}, false);
  EXPECT_TRUE(first->lines.empty());
  EXPECT_EQ(placed()[1]->getComponent<game::FirstStepsMinigameLinesRefNumber>()->lines.size(), 0u);
  world().service<engine::Input>().touchUp(1);
  steps(2);
  // From the first straight to the third while the second is due.
  dragThrough({0, 2}, false);
  EXPECT_EQ(journal->count("wrong"), 3) << "every point hears the broken drag";
  EXPECT_TRUE(first->lines.empty());
  EXPECT_EQ(first->nextNumber, 0);
  EXPECT_EQ(world().find("Room/Canvas/Area")->childCount(), 3) << "only the points remain";
  world().service<engine::Input>().touchUp(1);
  steps(2);
  dragThrough({0, 1, 2});
  EXPECT_EQ(journal->count("solved"), 1);
  EXPECT_EQ(journal->count("right"), 2);
}

TEST_F(SubGames, aDifficultyPastTheLastEntryPlaysTheLastEntry) {
  loadKind(Kind::Points);
  startWalking();
  game->difficulty = 5;
  ASSERT_TRUE(runUntil([&] { return sub->enabled(); }, 2));
  EXPECT_EQ(dynamic_cast<FirstStepsMinigamePoints*>(sub)->settings.numberOfPoints, 2);
  EXPECT_TRUE(allPlaced(2));
  run(0.5);
  EXPECT_EQ(placed().size(), 2u);
}

TEST_F(SubGames, theRadarShowsTheBalancePointInsideTheFallingLimit) {
  loadKind(Kind::Radar);
  begin();
  auto* safe = world().find("Room/Canvas/Radar/Safe")->getComponent<engine::RectTransform>();
  auto* dot = world().find("Room/Canvas/Radar/Dot")->getComponent<engine::RectTransform>();
  EXPECT_EQ(safe->anchorMin(), engine::Vec2(0.25f, 0.25f)) << "a centred square of side 0.5";
  EXPECT_EQ(safe->anchorMax(), engine::Vec2(0.75f, 0.75f));
  tiltFor({0, 0});
  run(0.3);  // the balance point is on its way out
  for (int i = 0; i < 10 && !resultIn(); ++i) {
    // The view draws in the update phase what the balance wrote in the frame before.
    const float x = babyAnimator()->getFloat("FirstSteps/EquilibriumX");
    const float y = babyAnimator()->getFloat("FirstSteps/EquilibriumY");
    steps(1);
    // The limit is half the radar's width: the dot moves over [-50, 50] as the balance goes over [-1, 1].
    EXPECT_NEAR(dot->anchoredPosition().x, -50 + 100 * (x * 0.25f + 0.5f), 1e-3);
    EXPECT_NEAR(dot->anchoredPosition().y, -50 + 100 * (y * 0.25f + 0.5f), 1e-3);
  }
  EXPECT_NE(dot->anchoredPosition(), engine::Vec2(0)) << "the dot has left the middle";
}

}  // namespace

namespace {

// The touch-in-order points as the room makes them: a canvas click on a point touches it, and only the point
// due takes one (its animator shows it enabled).
TEST_F(SubGames, aClickOnThePointDueTouchesItAndAClickOnAnotherCountsNothing) {
  loadKind(Kind::Points);
  engine::Object* sample = testing_support::objectAt(world(), "Room/Canvas/ButtonSample");
  ASSERT_NE(sample, nullptr);
  sample->addComponent<engine::Image>();
  auto* click = sample->addComponent<game::PointerClickEvent>();
  click->requiredBool = "Enabled";
  click->onClick.calls.push_back({engine::Ref<engine::Object>(&sub->object()), "PointClicked", {}});
  begin();
  auto* p = dynamic_cast<FirstStepsMinigamePoints*>(sub);
  ASSERT_TRUE(allPlaced(3));
  engine::Input& device = world().service<engine::Input>();
  auto tap = [&](int i) {
    device.touchDown(1, screenOf(p->currentPlacements[static_cast<size_t>(i)]->object()));
    steps(1);
    device.touchUp(1);
    steps(1);
  };
  tap(1);
  EXPECT_EQ(p->currentPoint, 0) << "the second point is not due yet";
  tap(0);
  EXPECT_EQ(p->currentPoint, 1);
  tap(1);
  tap(2);
  EXPECT_EQ(journal->count("solved"), 1);
  EXPECT_EQ(errors(), "");
}

}  // namespace
