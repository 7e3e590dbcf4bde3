// The baby's state record: the store and write operations and the clip choice every write triggers.
#include <gtest/gtest.h>

#include <functional>

#include "baby/animation_boolean.h"
#include "baby/character_state_viewer.h"
#include "baby_fixture.h"
#include "engine/registry.h"

namespace babytest {
namespace {
using game::CharacterBase;

// Counts the interface context's "updateSync" broadcasts.
class SyncCounter : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // Binds the method to the name "updateSync", by which the broadcast finds it.
  static void describe(engine::TypeBuilder<SyncCounter>& b) { b.method("updateSync", &SyncCounter::updateSync); }
  void updateSync() { ++count; }
  int count = 0;
};

// The counters cover the three effects a write can have besides the store: `selections` for clip
// choices, `sync` for the interface broadcast and `changes` for the stateChanged event.
class BabyStateTest : public BabyTest {
 protected:
  // The scene text names "SyncCounter" as a component type, so the type must be known before SetUp
  // loads the room.
  void registerTestTypes(engine::Registry& r) override { r.add<SyncCounter>("SyncCounter"); }
  // Without the room clock: no timers write the record.
  void SetUp() override {
    loadRoom(R"(, "stateViewer": "Room/Baby")", false,
             R"(, {"type": "CharacterStateViewer"}, {"type": "SyncCounter"})");
    viewer = baby->object().getComponent<game::CharacterStateViewer>();
    sync = baby->object().getComponent<SyncCounter>();
    ASSERT_NE(baby->stateViewer.get(), nullptr);
    // Added before initialize(), and the count is not reset afterwards. The tests that expect
    // exactly one change therefore also rely on initialisation raising no event.
    baby->stateChanged.add([this] { ++changes; });
    initialize();
    // Drops whatever initialisation chose, so each test counts its own choices from zero.
    selections.clear();
  }
  game::CharacterStateViewer* viewer = nullptr;
  SyncCounter* sync = nullptr;
  int changes = 0;
};

TEST_F(BabyStateTest, defaultRecordHasOnlyAwakeAndWalkerForwardSet) {
  CharacterBase::State s;
  CharacterBase::State expected;
  EXPECT_TRUE(s.awake);
  EXPECT_TRUE(s.walkerForward);
  s.awake = s.walkerForward = false;
  CharacterBase::State allFalse{};
  allFalse.awake = allFalse.walkerForward = false;
  EXPECT_EQ(s, allFalse);
  EXPECT_EQ(s.touched + s.rocker + s.currentGame, 0);
  // Initialisation starts from the default record; the first clip is still to be chosen.
  CharacterBase::State now = baby->state();
  EXPECT_TRUE(now.firstAnimation);
  // The flag for the first clip is the one expected difference; with it cleared, the whole record
  // must equal a default one.
  now.firstAnimation = false;
  EXPECT_EQ(now, expected);
}

TEST_F(BabyStateTest, storeClearsTerminatedTakesTheQuiltAndKeepsThePrevious) {
  CharacterBase::State before = baby->state();
  CharacterBase::State s = before;
  s.terminated = true;
  s.quiltUp = true;  // the quilt is folded back (no room record): it does not cover the baby
  s.feeding = true;
  s.rocker = 3;
  baby->setBaseState(s);
  EXPECT_FALSE(baby->state().terminated);
  EXPECT_FALSE(baby->state().quiltUp);
  EXPECT_TRUE(baby->state().feeding);
  // The previous record is kept whole, as it stood before this store, and not merged with the new
  // values.
  EXPECT_EQ(baby->oldState(), before);
  EXPECT_TRUE(viewer->feeding);
  EXPECT_EQ(viewer->rocker, 3);
  EXPECT_FALSE(viewer->quiltUp);
  EXPECT_TRUE(selections.empty()) << "a store alone chooses no clip";
  baby->tryUpdateState();
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_TRUE(selections[0].restart);
}

// The writes build on one another: setBaseState only stores, setFastState also chooses a clip, and
// setState further mirrors the record to the interface, broadcasts and raises stateChanged.
TEST_F(BabyStateTest, theThreeWritesDifferInWhatFollowsTheStore) {
  struct Case {
    const char* name;
    std::function<void(CharacterBase&, const CharacterBase::State&)> write;
    size_t selections;
    bool mirrored;
    int changes;
  };
  const Case cases[] = {
      {"state", [](CharacterBase& b, const CharacterBase::State& s) { b.setState(s); }, 1, true, 1},
      {"fastState", [](CharacterBase& b, const CharacterBase::State& s) { b.setFastState(s); }, 1, false, 0},
      {"baseState", [](CharacterBase& b, const CharacterBase::State& s) { b.setBaseState(s); }, 0, false, 0},
  };
  for (const Case& c : cases) {
    selections.clear();
    changes = 0;
    sync->count = 0;
    // The interface flags start opposite to the record about to be written (sleeping, not awake),
    // so a write that mirrors must flip both and one that does not leaves both as they are.
    gui->sleeping = false;
    gui->awake = true;
    CharacterBase::State s = baby->state();
    s.sleeping = true;
    s.awake = false;
    c.write(*baby, s);
    EXPECT_EQ(selections.size(), c.selections) << c.name;
    EXPECT_EQ(gui->sleeping, c.mirrored) << c.name;
    EXPECT_EQ(gui->awake, !c.mirrored) << c.name;
    EXPECT_EQ(sync->count, c.mirrored ? 1 : 0) << c.name << ": the controls re-evaluate";
    EXPECT_EQ(changes, c.changes) << c.name;
    // Returns to the awake record through the write that has no side effects, so the next case
    // starts from the same state.
    s.sleeping = false;
    s.awake = true;
    baby->setBaseState(s);
  }
}

TEST_F(BabyStateTest, restartClearsTheOneShotFlagsAfterTheClipSawThem) {
  CharacterBase::State s = baby->state();
  s.highChairFeedReady = true;
  s.highChairFeedBall = true;
  s.highChairFeedCar = true;
  s.touched = 2;
  baby->setState(s);
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_TRUE(selections[0].restart);
  // `seen` was copied inside the callback, so it shows the flags as they stood during the choice;
  // the live record read below has them cleared already.
  EXPECT_TRUE(selections[0].seen.highChairFeedBall);
  EXPECT_TRUE(selections[0].seen.highChairFeedCar);
  EXPECT_FALSE(selections[0].seen.firstAnimation) << "only the first choice after initialisation sees it";
  CharacterBase::State after = baby->state();
  EXPECT_FALSE(after.highChairFeedBall);
  EXPECT_FALSE(after.highChairFeedCar);
  // Ready is not a one-shot flag: it describes a lasting condition and survives the restart that
  // clears the ball and the car.
  EXPECT_TRUE(after.highChairFeedReady);
  EXPECT_EQ(after.touched, 2) << "a restart does not count down the tap";
}

TEST_F(BabyStateTest, requestsMarkTheClipEndAndCountDownTheTap) {
  CharacterBase::State s = baby->state();
  s.touched = 2;
  s.highChairFeedWater = true;
  baby->setBaseState(s);
  // Set to 0 so that the check after the loop can tell that a request puts the default transition
  // time back.
  baby->currentTransitionTime = 0;
  // Each request shows the clip choice the current count and lowers it afterwards: starting from
  // 2, the three choices see 2, 1 and 0. The third finds 0 and must leave it there instead of
  // going below.
  for (int expectedSeen : {2, 1, 0}) {
    selections.clear();
    baby->requestAnimation();
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_FALSE(selections[0].restart);
    EXPECT_TRUE(selections[0].seen.terminated);
    EXPECT_EQ(selections[0].seen.touched, expectedSeen);
  }
  EXPECT_EQ(baby->state().touched, 0);
  EXPECT_TRUE(baby->state().highChairFeedWater) << "a request keeps the one-shot flags";
  EXPECT_FLOAT_EQ(baby->currentTransitionTime, baby->defaultTransitionTime);
  // With resetAtNext every choice is a restart.
  baby->resetAtNext = true;
  selections.clear();
  baby->requestAnimation();
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_TRUE(selections[0].restart);
  EXPECT_FALSE(baby->state().highChairFeedWater);
}

// `skipReset` is a condition on the record, here that `talk` is true. While a written record meets
// it, the running clip goes on: no choice is made, so neither the tap count nor the one-shot flags
// are touched, yet stateChanged is still raised. The write with `talk` false no longer meets it
// and chooses a clip again.
TEST_F(BabyStateTest, skipResetKeepsTheClipAndTheFlagsAsWritten) {
  auto* talking = world().addComponent<game::AnimationBoolean>(baby->object());
  talking->talk = game::AnimationBoolean::BooleanValue::True;
  baby->skipReset = talking;
  CharacterBase::State s = baby->state();
  s.talk = true;
  s.touched = 2;
  s.highChairFeedKeys = true;
  baby->setState(s);
  EXPECT_TRUE(selections.empty());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(baby->state().touched, 2);
  EXPECT_TRUE(baby->state().highChairFeedKeys);
  s.talk = false;
  baby->setState(s);
  EXPECT_EQ(selections.size(), 1u);
}

// Both ways to a choice, a write and a request, stay silent while the component is disabled. The
// single selection after enabling shows that the earlier calls were dropped and not saved up.
TEST_F(BabyStateTest, nothingIsChosenWhileDisabled) {
  baby->setEnabled(false);
  baby->setState(baby->state());
  baby->requestAnimation();
  EXPECT_TRUE(selections.empty());
  baby->setEnabled(true);
  baby->setState(baby->state());
  EXPECT_EQ(selections.size(), 1u);
}

TEST_F(BabyStateTest, resetAnimationStateClearsOnlyTheOneShots) {
  CharacterBase::State s = baby->state();
  s.highChairFeedReady = s.highChairFeedAccepted = s.highChairFeedRefused = s.highChairFeedRattle01 = true;
  s.highChairFeedRattle02 = true;
  baby->setBaseState(s);
  // Called directly, outside any clip choice: it clears the one-shot flags in the record, leaves
  // Ready set and must not choose a clip itself.
  baby->resetAnimationState();
  CharacterBase::State r = baby->state();
  EXPECT_TRUE(r.highChairFeedReady);
  EXPECT_FALSE(r.highChairFeedAccepted || r.highChairFeedRefused || r.highChairFeedRattle01 || r.highChairFeedRattle02);
  EXPECT_TRUE(selections.empty());
}

}  // namespace
}  // namespace babytest
