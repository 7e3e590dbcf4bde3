// The baby's behaviour: crying and calming, sleeping on the awake windows of the game clock, forced naps,
// waking and illness, over simulated time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "baby_fixture.h"

namespace babytest {
namespace {
using game::CharacterBase;

// Runs the baby on simulated time. startAt sets the clock, loads the room and initialises the
// baby, and the tests then step second by second and compare the record with the baby's configured
// ranges.
class BabyBehaviourTest : public BabyTest {
 protected:
  // A baby in the room at `h` o'clock; immediateCry 0 never or 1 always cries at the first decision.
  void startAt(int h, float immediateCry, const std::string& fields = "") {
    // The clock has to be set before initialize(), because the first decision about sleeping is
    // made there from the time of day.
    setLocal(h);
    // The number goes into the JSON as text, and fields is added right after it, so it has to be
    // empty or begin with a comma.
    loadRoom(R"(, "defaultImmediateCry": )" + std::to_string(immediateCry) + fields);
    initialize();
  }
  // Times of day at which `sleeping` changed while running `seconds`.
  std::vector<std::pair<float, bool>> sleepChanges(double seconds) {
    std::vector<std::pair<float, bool>> out;
    bool last = state().sleeping;
    for (double t = 0; t < seconds; t += 1) {
      world().step(1);
      // The assignment inside the call records the new value and also makes it the one to compare
      // with next. Steps last one second, so a recorded time can be up to a second late.
      if (state().sleeping != last) out.emplace_back(now(), last = state().sleeping);
    }
    return out;
  }
  // The hug activity holds the baby before it puts it to sleep.
  void hug() {
    // Copies the whole record, changes one flag and writes it back, so the other fields keep their
    // values.
    CharacterBase::State s = state();
    s.hugging = true;
    baby->setState(s);
  }
};

// ---- Sleeping ----

TEST_F(BabyBehaviourTest, scheduleWantsSleepOutsideBothAwakeWindows) {
  startAt(10, 0);
  struct Case {
    int h, m, s;
    bool sleep;
  };
  // The windows run from 8 to 12 and from 15 to 20. The start belongs to a window and the end does
  // not: 11:59:59 is still awake and 12:00:00 wants sleep.
  const Case cases[] = {{7, 59, 59, true},  {8, 0, 0, false},  {11, 59, 59, false}, {12, 0, 0, true},
                        {14, 59, 59, true}, {15, 0, 0, false}, {19, 59, 59, false}, {20, 0, 0, true},
                        {23, 0, 0, true},   {0, 0, 0, true},   {3, 0, 0, true}};
  for (const Case& c : cases) {
    setLocal(c.h, c.m, c.s);
    EXPECT_EQ(baby->currentSleep(), c.sleep) << c.h << ":" << c.m << ":" << c.s;
  }
  setLocal(23);
  // At 23:00 the schedule wants sleep, so a false answer can come only from the block or, further
  // down, from the permission.
  baby->blockSleep = 1;
  EXPECT_FALSE(baby->currentSleep());
  baby->blockSleep = 0;
  baby->setCanSleep(false);
  EXPECT_FALSE(baby->currentSleep());
}

TEST_F(BabyBehaviourTest, initialisationAppliesTheScheduleAtOnce) {
  for (int h : {10, 22}) {
    // With immediate crying set to 1 the baby cries at 10:00, so the quiet baby at 22:00 shows
    // that sleep comes before crying.
    startAt(h, 1);
    bool night = h == 22;
    EXPECT_EQ(state().sleeping, night) << h;
    EXPECT_EQ(state().crying, !night) << h << ": a sleeping baby never cries";
    EXPECT_FALSE(selections.empty()) << "the first decisions are state writes";
    for (const Selection& s : selections) EXPECT_TRUE(s.restart);
    world().step(1);  // the behaviour's start mirrors the record into the interface context
    EXPECT_EQ(gui->sleeping, night) << h;
    EXPECT_EQ(gui->awake, state().awake) << h;
    EXPECT_EQ(quilt->characterBase.get(), baby) << h << ": the cot follows this baby";
    EXPECT_EQ(quilt->sleeping(), night) << h;
    // The second hour needs a room and a selection list of its own, or the checks would see what
    // the first one left.
    world().destroyImmediate(world().find("Room"));
    selections.clear();
  }
}

// Over three days every change lands within the tolerance after its window edge, and there are exactly
// four a day. A change that stays planned after it ran must not hold later ones back.
TEST_F(BabyBehaviourTest, sleepFollowsTheAwakeWindowsDayAfterDay) {
  // Starting at 06:00 puts the first edge at 08:00, and three full days end again at 06:00, far
  // from any edge. Four edges a day for three days give the 12 changes.
  startAt(6, 0);
  ASSERT_TRUE(state().sleeping);
  auto changes = sleepChanges(3 * 86400.0);
  const std::pair<float, bool> edges[] = {{at(8), false}, {at(12), true}, {at(15), false}, {at(20), true}};
  ASSERT_EQ(changes.size(), 12u);
  for (size_t i = 0; i < changes.size(); ++i) {
    const auto& [edge, sleeping] = edges[i % 4];
    EXPECT_EQ(changes[i].second, sleeping) << i;
    EXPECT_GE(changes[i].first, edge) << i;
    // The extra second covers the step length, since a change is noticed only after the step in
    // which it happens.
    EXPECT_LE(changes[i].first, edge + baby->defaultMaxSleepingTollerance + 1) << "change " << i << " late";
  }
}

TEST_F(BabyBehaviourTest, planAtAWindowKeepsEarlierChangesAndWaitsForTheEdge) {
  startAt(10, 0);
  // Awake at 10:00: the next change is planned for 12:00 plus the tolerance.
  auto changes = sleepChanges(2 * kHour - 1);
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(baby->isInvoking("doChangeSleep"));
  changes = sleepChanges(301);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(changes[0].second);
}

TEST_F(BabyBehaviourTest, blockSleepWakesASleepingBabyWithinTheTolerance) {
  startAt(22, 0);
  ASSERT_TRUE(state().sleeping);
  // Only the field is written and no method is called, so the baby has to notice the block by
  // checking the schedule again on its own.
  baby->blockSleep = 1;
  auto changes = sleepChanges(baby->defaultMaxSleepingTollerance + 2);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FALSE(changes[0].second);
  baby->blockSleep = 0;
  changes = sleepChanges(baby->defaultMaxSleepingTollerance + 2);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(changes[0].second);
}

TEST_F(BabyBehaviourTest, canSleepWriteRedecidesAfterItsPause) {
  startAt(22, 0);
  baby->setCanSleep(false);
  auto changes = sleepChanges(14);
  EXPECT_TRUE(changes.empty()) << "not before the pause";
  // The two runs add up to 31 seconds: nothing may change in the first 14, and the decision has to
  // be made by the end.
  changes = sleepChanges(17);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FALSE(changes[0].second);
}

TEST_F(BabyBehaviourTest, forcedNapSleepsAtOnceAndEndsBySchedule) {
  startAt(10, 1);
  ASSERT_TRUE(state().crying);
  // The baby has to be held first, because a later write that leaves it uncovered would otherwise
  // end the nap.
  hug();
  baby->sleepNow();
  EXPECT_TRUE(state().sleeping);
  EXPECT_FALSE(state().crying);
  EXPECT_FALSE(state().awake);
  EXPECT_TRUE(baby->sleepNowActived);
  EXPECT_TRUE(baby->startedSleepNow);
  EXPECT_TRUE(baby->canSleep()) << "the permission is back as it was";
  // The nap is over after at most currentDaySleepingMax seconds. A single change means that the
  // baby then stays awake, as the window asks.
  auto changes = sleepChanges(baby->currentDaySleepingMax + 1);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FALSE(changes[0].second);
  EXPECT_FALSE(baby->sleepNowActived);
}

// The per-second re-check, which wants the baby awake inside a window, must not cut the nap short.
TEST_F(BabyBehaviourTest, forcedNapLastsItsConfiguredLengthWhateverTheDraw) {
  for (int seed = 1; seed <= 8; ++seed) {
    startAt(10, 0);
    // Set after the start, so that the nap's length is drawn from the seeded sequence. Eight seeds
    // try different draws against the same range.
    baby->random = engine::Random(seed);
    hug();
    baby->sleepNow();
    ASSERT_TRUE(state().sleeping) << seed;
    const float from = now();
    auto changes = sleepChanges(baby->currentDaySleepingMax + 1);
    ASSERT_EQ(changes.size(), 1u) << seed;
    EXPECT_FALSE(changes[0].second) << seed;
    const float length = changes[0].first - from;
    EXPECT_GE(length, baby->currentDaySleepingMin) << "seed " << seed;
    EXPECT_LE(length, baby->currentDaySleepingMax + 1) << "seed " << seed;
    world().destroyImmediate(world().find("Room"));
  }
}

TEST_F(BabyBehaviourTest, sleepingBabyIgnoresAForcedNap) {
  startAt(22, 0);
  selections.clear();
  // The baby already sleeps by schedule, so the call may neither write the record nor raise the
  // nap flags. A raised flag would later end the night's sleep as if it were a nap.
  baby->sleepNow();
  EXPECT_TRUE(selections.empty());
  EXPECT_FALSE(baby->sleepNowActived);
  EXPECT_FALSE(baby->startedSleepNow);
}

// A nap during a sleep block must not leave sleeping forbidden once the block is lifted.
TEST_F(BabyBehaviourTest, forcedNapDuringABlockKeepsThePermission) {
  startAt(10, 0);
  baby->blockSleep = 1;
  hug();
  baby->sleepNow();
  EXPECT_TRUE(state().sleeping);
  // The permission is asked for only after the block is lifted, so that the answer does not depend
  // on the block. The nap went ahead in spite of the block and may not leave the permission
  // switched off.
  baby->blockSleep = 0;
  EXPECT_TRUE(baby->canSleep());
}

// A write that leaves the baby uncovered ends a forced nap, unless the record before it had the baby held.
TEST_F(BabyBehaviourTest, uncoveringWriteEndsTheNapUnlessTheBabyWasHeld) {
  startAt(10, 0);
  hug();
  baby->sleepNow();
  ASSERT_TRUE(baby->sleepNowActived);
  ASSERT_TRUE(baby->startedSleepNow);
  CharacterBase::State s = state();
  s.hugging = false;
  // The first of three writes. The new record is uncovered, but the one it replaces was held, so
  // the nap goes on.
  baby->setState(s);  // putting the baby down
  EXPECT_TRUE(baby->sleepNowActived) << "the record before had the baby held";
  s = state();
  s.quiltUp = true;  // the writer says covered (the store still takes the folded-back quilt)
  // Now the record before is not held either, and only the written quiltUp keeps the nap. The
  // stored value still turns out false, so the nap depends on what the writer passes in.
  baby->setState(s);
  EXPECT_TRUE(baby->sleepNowActived);
  EXPECT_FALSE(state().quiltUp);
  selections.clear();
  // Writing the unchanged record is enough to end the nap: neither held before nor covered now.
  baby->setState(state());
  EXPECT_FALSE(baby->sleepNowActived);
  EXPECT_FALSE(baby->startedSleepNow);
  EXPECT_FALSE(state().sleeping) << "in an awake window the end of the nap wakes the baby";
  EXPECT_EQ(selections.size(), 1u) << "the nap's end changes the record directly";
}

TEST_F(BabyBehaviourTest, goAwakeOpensTheEyesOfASleepingBaby) {
  startAt(22, 0);
  CharacterBase::State s = state();
  s.awake = false;
  baby->setBaseState(s);
  selections.clear();
  CharacterBase::State r = baby->goAwake(true);
  EXPECT_TRUE(r.awake);
  EXPECT_TRUE(state().awake);
  EXPECT_TRUE(selections.empty()) << "fast: no write, no clip change";
  baby->setBaseState(s);
  baby->goAwake(false);
  // One selection in total also shows that setBaseState adds none, or the list would hold two.
  EXPECT_EQ(selections.size(), 1u);
  // A given record replaces the current one.
  CharacterBase::State given = state();
  given.duck = true;
  given.sleeping = false;
  EXPECT_TRUE(baby->goAwake(true, given).duck);
  EXPECT_TRUE(state().duck);
}

// ---- Crying ----

TEST_F(BabyBehaviourTest, firstQuietPeriodIsArmedAndEndsInACry) {
  startAt(9, 0);
  EXPECT_FALSE(state().crying);
  EXPECT_TRUE(baby->isInvoking("doChangeCry")) << "the first decision arms the quiet period";
  bool cried = false;
  // Steps until the first cry, with a small margin over the longest quiet period. Without that
  // limit a baby that stays quiet would keep the test running.
  for (int t = 0; t <= baby->defaultMaxWaitCry + 1 && !cried; ++t) {
    world().step(1);
    cried = state().crying;
  }
  EXPECT_TRUE(cried);
}

TEST_F(BabyBehaviourTest, cryAndQuietPeriodsAlternateWithinTheirRanges) {
  startAt(8, 1);
  ASSERT_TRUE(state().crying);
  // The windows hold from 08:00 to 12:00: long enough for several periods.
  std::vector<std::pair<double, bool>> changes;
  bool last = true;
  // Ends at 11:50, ten minutes before the window closes, so that falling asleep cannot cut a
  // period short.
  for (int t = 1; t < 4 * kHour - 600; ++t) {
    world().step(1);
    if (state().crying != last) changes.emplace_back(t, last = state().crying);
  }
  ASSERT_GE(changes.size(), 3u);
  // The baby cries from the start, so the first length is measured from 0 and is a cry. Three
  // changes are the fewest that cover a cry, a quiet period and another cry.
  double since = 0;
  for (auto& [t, crying] : changes) {
    double length = t - since;
    // The new value tells which period has just ended: a change to crying closes a quiet one, and
    // a change to quiet closes a cry.
    if (crying) {
      // A quiet period, then the decision's own pause.
      EXPECT_GE(length, baby->defaultMinWaitCry) << t;
      EXPECT_LE(length, baby->defaultMaxWaitCry + baby->defaultMaxCryAfterPause + 1) << t;
    } else {
      EXPECT_GE(length, baby->defaultMinCry) << t;
      EXPECT_LE(length, baby->defaultMaxCry + baby->defaultMaxCryAfterPause + 1) << t;
    }
    since = t;
  }
}

TEST_F(BabyBehaviourTest, noAutomaticDecisionsWhenSwitchedOff) {
  startAt(9, 0);
  baby->canChangeCryAutomatically = false;
  // The start has already armed the timer, and switching the flag alone may not take it back. With
  // the chance set to 1 below, only the switch is left to keep the baby quiet.
  baby->cancelInvoke("doChangeCry");
  baby->defaultImmediateCry = baby->currentImmediateCry = 1;
  baby->canCryNow();
  run(2 * baby->defaultMaxWaitCry);
  EXPECT_FALSE(state().crying);
  EXPECT_FALSE(baby->isInvoking("doChangeCry"));
}

TEST_F(BabyBehaviourTest, immediateCryOnlyWhenTheBabyMayCry) {
  startAt(9, 0);
  baby->defaultImmediateCry = baby->currentImmediateCry = 1;
  baby->blockCry = 1;
  baby->canCryNow();
  EXPECT_FALSE(state().crying);
  baby->blockCry = 0;
  // The same call as before with only the block lifted, and the cry starts within the call,
  // without waiting for a timer.
  baby->canCryNow();
  EXPECT_TRUE(state().crying);
}

TEST_F(BabyBehaviourTest, fallingAsleepStopsACry) {
  // A cry of 7200 seconds from 11:00 would last until 13:00 or later. The run ends soon after
  // noon, so only falling asleep can have stopped it.
  startAt(11, 1, R"(, "defaultMinCry": 7200, "defaultMaxCry": 7200)");
  ASSERT_TRUE(state().crying);
  auto changes = sleepChanges(kHour + baby->defaultMaxSleepingTollerance + 1);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(state().sleeping);
  EXPECT_FALSE(state().crying);
}

// Rescheduling a named timer replaces the pending one: the earlier time never fires.
TEST_F(BabyBehaviourTest, eachTimerIsPendingOnceAtMost) {
  // The long rescan time keeps the regular check from planning a sleep change of its own between
  // the ones set below.
  startAt(10, 0, R"(, "setupSleepRescanTime": 100000)");
  // The cry decision: the quiet period was armed to end in a cry.
  baby->changeCry(100);
  baby->changeCry(200);
  // At 150 seconds the first timer, set for 100, would have fired. The next 60 seconds pass the
  // second one at 200. The sleep change below uses the same times.
  run(150);
  EXPECT_FALSE(state().crying);
  run(60);
  EXPECT_TRUE(state().crying);
  // The sleep change: at 13:00 the schedule wants sleep.
  setLocal(13);
  baby->changeSleep(100, true);
  baby->changeSleep(200, true);
  run(150);
  EXPECT_FALSE(state().sleeping);
  run(60);
  EXPECT_TRUE(state().sleeping);
}

// ---- Calming requests ----

TEST_F(BabyBehaviourTest, nestedCalmingRequestsCountAndCallBack) {
  startAt(9, 1);
  ASSERT_TRUE(state().crying);
  int first = 0, second = 0;
  baby->stopCry(5, 10, [&] { ++first; });
  // The first request is still waiting out its 5 to 10 seconds when this one arrives. It is
  // counted and its callback runs at once, although the baby is still crying.
  baby->stopCry(5, 10, [&] { ++second; });
  EXPECT_EQ(second, 1) << "a nested request calls back at once";
  EXPECT_EQ(first, 0);
  EXPECT_TRUE(state().crying);
  run(11);
  EXPECT_EQ(first, 1);
  EXPECT_FALSE(state().crying);
  EXPECT_FALSE(baby->canCry());
  // Two requests need two releases. The first release changes only the count, so crying stays
  // forbidden.
  baby->canStartCry();
  run(3);
  EXPECT_FALSE(baby->canCry()) << "one request is still in force";
  baby->canStartCry();
  EXPECT_FALSE(baby->canCry()) << "not in the frame of the release";
  world().step(1);
  EXPECT_TRUE(baby->canCry());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(BabyBehaviourTest, requestRightAfterAReleaseKeepsCryingForbidden) {
  startAt(9, 1);
  baby->stopCry();
  EXPECT_FALSE(state().crying);
  baby->canStartCry();
  // Comes in the same frame as the release, before the release has taken effect. The count goes 1,
  // 0, 1, and the delayed permission may not come through afterwards.
  baby->stopCry();
  run(5);
  EXPECT_FALSE(baby->canCry());
  EXPECT_EQ(baby->stopCryNumber, 1);
}

TEST_F(BabyBehaviourTest, releaseWhileCryingCancelsTheCalming) {
  startAt(9, 1);
  int called = 0;
  // Both limits are 100, so the delay is exactly 100 seconds. The run of 150 goes well past it and
  // shows that neither the calming nor its callback is still pending.
  baby->stopCry(100, 100, [&] { ++called; });
  baby->canStartCry();
  run(150);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(state().crying);
  EXPECT_TRUE(baby->canCry());
}

TEST_F(BabyBehaviourTest, cancelStopCryDropsOnlyTheScheduledCalming) {
  startAt(9, 1);
  int called = 0;
  baby->stopCry(10, 10, [&] { ++called; });
  baby->cancelStopCry();
  run(20);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(state().crying);
  // Cancelling leaves the request in force, so the caller still owes a canStartCry().
  EXPECT_EQ(baby->stopCryNumber, 1) << "the request stays counted";
}

TEST_F(BabyBehaviourTest, secondFirstRequestReplacesThePendingCalming) {
  startAt(9, 1);
  baby->canStartCry();  // a release without a request: the count goes below zero
  EXPECT_EQ(baby->stopCryNumber, -1);
  baby->stopCry(10, 10, nullptr);
  int called = 0;
  // From -1 the two requests bring the count to 0 and then 1, so this one counts as a first
  // request and not a nested one. After 15 seconds the replaced delay of 10 has passed without
  // effect, and after 25 the delay of 20 has run out.
  baby->stopCry(20, 20, [&] { ++called; });
  run(15);
  EXPECT_TRUE(state().crying);
  EXPECT_EQ(called, 0);
  run(10);
  EXPECT_FALSE(state().crying);
  EXPECT_EQ(called, 1);
}

TEST_F(BabyBehaviourTest, unbalancedReleaseKeepsTheCryConditionFalse) {
  startAt(9, 0);
  baby->canStartCry();
  baby->defaultImmediateCry = baby->currentImmediateCry = 1;
  // With a chance of 1 and twice the longest quiet period, a baby that was allowed to cry would
  // have done so. Only the count of -1 prevents it.
  run(2 * baby->defaultMaxWaitCry);
  EXPECT_FALSE(state().crying);
  // A matched request and release lead from -1 to 0 and back to -1, so the count does not return
  // to zero by itself.
  baby->stopCry();
  baby->canStartCry();
  EXPECT_EQ(baby->stopCryNumber, -1);
}

// ---- Illness ----

TEST_F(BabyBehaviourTest, illnessLevelsMapToTheirFlags) {
  startAt(9, 0);
  struct Case {
    int level;
    bool ill, kind1, kind2, kind3;
  };
  // Levels 0 to 2 each set one kind. A level outside that range, below or above, means healthy.
  const Case cases[] = {{0, true, true, false, false},
                        {1, true, false, true, false},
                        {2, true, false, false, true},
                        {-1, false, false, false, false},
                        {5, false, false, false, false}};
  for (const Case& c : cases) {
    // Each case starts from level 1 with the cure under way. Going to level 1 is then no change
    // and keeps the cure, while any other level clears it.
    baby->setupIllness(1);
    CharacterBase::State s = state();
    s.curingIllness = true;
    baby->setBaseState(s);
    baby->setupIllness(c.level);
    CharacterBase::State r = state();
    EXPECT_EQ(r.illness, c.ill) << c.level;
    EXPECT_EQ(r.illness1, c.kind1) << c.level;
    EXPECT_EQ(r.illness2, c.kind2) << c.level;
    EXPECT_EQ(r.illness3, c.kind3) << c.level;
    EXPECT_EQ(r.curingIllness, c.level == 1) << c.level << ": cleared only when the illness changes";
  }
}

TEST_F(BabyBehaviourTest, illnessWritesOnlyOnChange) {
  startAt(9, 0);
  selections.clear();
  baby->setupIllness(5);
  EXPECT_TRUE(selections.empty()) << "healthy stays healthy";
  // Two calls with the same level make one write, so the method can be called again and again
  // without restarting the baby's clip.
  baby->setupIllness(1);
  baby->setupIllness(1);
  EXPECT_EQ(selections.size(), 1u);
  baby->setupIllness(5);
  EXPECT_EQ(selections.size(), 2u);
  EXPECT_FALSE(state().illness || state().illness2);
}

// ---- Without a room ----

TEST_F(BabyBehaviourTest, withoutTheRoomClockTheBabyNeitherCriesNorSleepsByItself) {
  setLocal(23);
  // With the clock, 23:00 would put the baby to sleep and a chance of 1 would make it cry when
  // awake. Neither may happen here, and no timer may be armed either.
  loadRoom(R"(, "defaultImmediateCry": 1)", false);
  initialize();
  run(kHour);
  EXPECT_FALSE(state().sleeping);
  EXPECT_FALSE(state().crying);
  EXPECT_FALSE(baby->isInvoking("doChangeCry"));
  EXPECT_FALSE(baby->isInvoking("doChangeSleep"));
  CharacterBase::State s = state();
  // Sleep written from outside has to last, because without the clock there is no schedule that
  // could wake the baby.
  s.sleeping = true;
  baby->setState(s);
  run(kHour);
  EXPECT_TRUE(state().sleeping) << "it keeps what others write";
}

}  // namespace
}  // namespace babytest
