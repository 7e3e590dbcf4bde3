// Every kind of objective, completed by its event, in a room of the objectives engine: the recurring care
// objectives, the event and composite ones, the run counts and the illness.
#include <gmock/gmock.h>

#include "care/diaper_check.h"
#include "care/illness_objective.h"
#include "care/objective_crawling.h"
#include "care/objective_cry.h"
#include "care/objective_group.h"
#include "care/objective_hug.h"
#include "care/objective_recurring.h"
#include "care/objective_simple.h"
#include "minigames/buggy_mover.h"
#include "objectives_fixture.h"
#include "state/object_viewer_info.h"
#include "text/internationalization_named_parameter.h"

namespace {

using caretest::objective;
using caretest::ObjectivesRoom;

constexpr const char* kFixedOpen = caretest::kOpen;
// Adds the comma itself, so the extra fields are passed without a leading one.
std::string fixedOpen(const std::string& more) { return std::string(kFixedOpen) + ", " + more; }

// A room holding one fixed objective (always in its window) plus `others`.
class Kinds : public ObjectivesRoom {
 protected:
  // The objective under test is named "Goal", which goalOf() relies on. The comma is added only
  // when there are other objects, since a trailing one would spoil the JSON list.
  void room(const std::string& type, const std::string& fields = kFixedOpen, const std::string& others = "") {
    writeRoom(objective(type, "Goal", fields) + (others.empty() ? "" : ", " + others));
    enterRoom();
  }
  template <class T>
  T* goalOf() {
    // Looks the objective up anew on each call. After leaveRoom() and enterRoom() an earlier
    // pointer belongs to the old room and must be fetched again.
    return goal<T>("Goal");
  }
  // A baby `days` old.
  void babyAge(int days) {
    // Moves the birth back and leaves the clock alone, so the baby's age changes without starting
    // a new day for the objectives.
    status()->creationTime = current().clock().localNow() - engine::TimeSpan::make(days, 0, 0, 0);
  }
};

TEST_F(Kinds, aSimpleObjectiveIsDoneByItsActionAndKeepsItsFlagInItsText) {
  at(2024, 5, 1, 10);
  room("ObjectiveSimple");
  auto* g = goalOf<game::ObjectiveSimple>();
  EXPECT_EQ(g->parameter(), "0");
  g->tryDone();
  EXPECT_TRUE(g->done());
  EXPECT_EQ(g->parameter(), "1");
  // Goal is the only objective of the day, so completing it also completes the day and brings the
  // 200 bonus. Tests that want the bare reward add an "Other" objective that stays open.
  EXPECT_EQ(status()->parentPoints, 100 + 200);  // its reward and the day's bonus
}

TEST_F(Kinds, anObjectiveForAnOlderBabyIsInactiveAndPublishesTheDaysLeft) {
  game::InternationalizationNamedParameter::resetValues();
  at(2024, 5, 1, 10);
  room("ObjectiveSimple", fixedOpen(R"("activeAfterDays": 3)"));
  babyAge(2);
  auto* g = goalOf<game::ObjectiveSimple>();
  EXPECT_TRUE(g->inactive());
  EXPECT_FALSE(g->current());
  // An inactive objective ignores its action, so the call leaves it undone.
  g->tryDone();
  EXPECT_FALSE(g->done());
  // Active from day 3 with a baby of 2 days leaves 3 - 2 = 1 day.
  EXPECT_EQ(g->missingDays(), 1);
  g->pubblicateMissingDay();  // the answer to the engine's "pubblicateMissingDay"
  EXPECT_EQ(game::InternationalizationNamedParameter::getValue("objectiveGoalMissingDays"), "1");
  // The limit itself counts: at exactly 3 days the objective is active.
  babyAge(3);
  g->tryDone();
  EXPECT_TRUE(g->done());
  game::InternationalizationNamedParameter::resetValues();
}

TEST_F(Kinds, recurringCareObjectivesCountUntilDoneAndShowTheirCountdown) {
  at(2024, 5, 1, 10);
  room("ObjectiveWash", fixedOpen(R"("withPreciseTime": false)"));
  auto* wash = goalOf<game::ObjectiveWash>();
  // The text holds the done flag, the time of the last bath and the count, in that order.
  EXPECT_EQ(wash->parameter(), "0 0 0");
  EXPECT_TRUE(wash->current());  // never washed: due at once
  wash->tryDone();
  const int64_t first = wash->lastTime;
  EXPECT_EQ(wash->parameter(), "0 " + std::to_string(first) + " 1");
  EXPECT_FALSE(wash->current());  // the next bath is due six hours later
  at(2024, 5, 1, 13);
  // The bath at 10:00 makes the next one due at 16:00, and at 13:00 three hours are left. Index 0
  // gives this countdown and index 1 the count.
  EXPECT_EQ(wash->ToString(0), "3:00:00");
  EXPECT_EQ(wash->ToString(1), "1");
  at(2024, 5, 1, 16, 1);
  EXPECT_TRUE(wash->current());
  wash->tryDone();
  EXPECT_TRUE(wash->done());
  EXPECT_EQ(wash->parameter(), "1 " + std::to_string(wash->lastTime) + " 2");
  // 100 for the objective and 200 for the day. The first of the two baths paid nothing, as no
  // partial share is set.
  EXPECT_EQ(status()->parentPoints, 300);

  // Unreadable fields stop the reading; too few fields start afresh.
  wash->setParameter("0 55 x");
  // 55 was read before the bad "x", so it is kept, while the count stays at the 2 it had before
  // the call.
  EXPECT_EQ(wash->lastTime, 55);
  EXPECT_EQ(wash->currentRecurrences, 2);
  wash->setParameter("1 2");
  // Two fields are too few, so even the readable done flag of 1 is dropped and all three values
  // return to zero.
  EXPECT_EQ(wash->parameter(), "0 0 0");
  EXPECT_EQ(wash->lastTime, 0);
}

TEST_F(Kinds, theFeedsAmountGrowsWithTheBabysDays) {
  at(2024, 5, 1, 10);
  room("ObjectiveFeed");
  auto* feed = goalOf<game::ObjectiveFeed>();
  // The amount is 60 plus 30 for each full increment, at most 240, and the level is 1 - amount /
  // 240. For 13 days at 7 per increment, 13 / 7 = 1 gives 90 and 0.625. For 60 days, 8 increments
  // would give 300, cut to 240. With 0 days per increment there is no growth, and -1 gives 60 - 30
  // = 30.
  struct Case {
    int extraDays, perIncrement;
    const char* amount;
    float level;
  } cases[] = {{0, 7, "60", 0.75f},  {6, 7, "60", 0.75f},  {7, 7, "90", 0.625f}, {13, 7, "90", 0.625f},
               {42, 7, "240", 0.0f}, {60, 7, "240", 0.0f}, {30, 0, "60", 0.75f}, {1, -1, "30", 0.875f}};
  for (const Case& c : cases) {
    status()->extraDays = c.extraDays;
    feed->daysPerIncrement = c.perIncrement;
    EXPECT_EQ(feed->ToString(), c.amount) << c.extraDays << " / " << c.perIncrement;
    EXPECT_FLOAT_EQ(feed->calculatedMaxValue(), c.level) << c.extraDays << " / " << c.perIncrement;
  }
  feed->tryDone();  // one feed is enough
  EXPECT_TRUE(feed->done());
}

TEST_F(Kinds, aHighChairMealCountsFromTheFifteenthDayAndAMealAfterDoneOnlyMovesTheTime) {
  at(2024, 5, 1, 10);
  room("ObjectiveHighChair", fixedOpen(R"("partialRecurrencePoints": 0.25)"));
  auto* chair = goalOf<game::ObjectiveHighChair>();
  babyAge(14);
  EXPECT_TRUE(chair->inactive());
  // The meal starts counting at 15 days, so at 14 days index 3 shows one day left.
  EXPECT_EQ(chair->ToString(3), "1");
  babyAge(15);
  EXPECT_FALSE(chair->inactive());
  chair->tryDone();
  // A quarter of the objective's 100 points, for the first of the two meals it needs.
  EXPECT_EQ(status()->parentPoints, 25);  // a partial share
  chair->tryDone();
  EXPECT_TRUE(chair->done());
  EXPECT_EQ(status()->parentPoints, 25 + 100 + 200);  // the completing meal pays no partial share
  const std::string text = chair->parameter();
  at(2024, 5, 1, 11);
  // A third meal, after completion: neither the saved text nor the points may change.
  chair->tryDone();
  EXPECT_EQ(chair->parameter(), text);
  EXPECT_GT(chair->lastTime, 0);
  EXPECT_EQ(chair->ToString(0), "");  // count at the limit
  EXPECT_EQ(status()->parentPoints, 325);
}

TEST_F(Kinds, aCryWindowIsDrawnInItsRangeAndSurvivesAReload) {
  at(2024, 5, 1, 9);
  room("ObjectiveCry", R"("baseObjective": true, "startInitTime": 36000, "stopInitTime": 43200, "duration": 3600)");
  auto* cry = goalOf<game::ObjectiveCry>();
  const int drawnTime = cry->currentTime;
  // The range is 10:00 to 12:00 in seconds of the day, with the upper end left out. A draw of
  // 39600 would give a window from 11:00 to 12:00 and the text "0 39600".
  ASSERT_GE(drawnTime, 36000);
  ASSERT_LT(drawnTime, 43200);
  EXPECT_EQ(cry->startTime, drawnTime);
  EXPECT_EQ(cry->stopTime, drawnTime + 3600);
  EXPECT_EQ(cry->parameter(), "0 " + std::to_string(drawnTime));
  // The reload must take the start from the saved text. A new draw would move a window the player
  // may already have seen.
  leaveRoom();
  enterRoom();
  cry = goalOf<game::ObjectiveCry>();
  EXPECT_EQ(cry->startTime, drawnTime);
  EXPECT_EQ(cry->stopTime, drawnTime + 3600);
  cry->calm(1);  // before its window
  EXPECT_FALSE(cry->done());
  // The minute is rounded down from the drawn second, so one is added to keep the clock from
  // landing before the window. A draw of 38459 is 10:40:59 and gives 10:41.
  at(2024, 5, 1, drawnTime / 3600, drawnTime % 3600 / 60 + 1);
  cry->calm(1);
  EXPECT_TRUE(cry->done());
  EXPECT_EQ(status()->parentPoints, 300);
}

TEST_F(Kinds, aDiaperChainHandsTheTurnOnAndAChangedDiaperNeverFails) {
  at(2024, 5, 1, 7);
  writeRoom(objective("ObjectiveDiaper", "A",
                      R"("baseObjective": true, "startTime": 28800, "stopTime": 43200, "startInitTime": 29000,
                         "stopInitTime": 29001, "duration": 7200, "nextDiaper": "Room/Objectives/B",
                         "diaperCheck": "Room/Objectives/Check")") +
            ", " +
            objective("ObjectiveDiaper", "B",
                      R"("baseObjective": true, "startTime": 39600, "stopTime": 50400, "stopInitTime": 45000,
                         "diaperCheck": "Room/Objectives/Check")") +
            R"(, {"name": "Check", "components": [{"type": "DiaperCheck"}]})");
  enterRoom();
  auto* a = goal<game::ObjectiveDiaper>("A");
  auto* b = goal<game::ObjectiveDiaper>("B");
  // The range 29000 to 29001 leaves out its upper end, so only 29000, which is 8:03:20, can be
  // drawn. That makes the later times in the chain predictable.
  EXPECT_EQ(a->currentTime, 29000);
  // B's JSON gives no startInitTime. It comes from A's drawn time plus A's duration, 36200 or
  // 10:03:20, so B cannot be dirty before A has had its turn.
  EXPECT_EQ(b->startInitTime, 29000 + 7200);  // the chain's next earliest dirty time
  EXPECT_GE(b->currentTime, 36200);
  at(2024, 5, 1, 8, 10);  // 29400: A dirty, its turn
  EXPECT_TRUE(a->inTime());
  EXPECT_FALSE(b->inTime());
  // 10:30 is already past A's time plus its duration, yet A stays current, because the turn passes
  // only at B's startTime, 39600 or 11:00.
  at(2024, 5, 1, 10, 30);  // before B's start: A stays current
  EXPECT_TRUE(a->current());
  at(2024, 5, 1, 11, 1);  // B's window has begun: A has failed
  EXPECT_FALSE(a->current());
  // A's own stopTime is noon, so it is B's start that ends A here and not A's own window.
  EXPECT_TRUE(a->failed());
  EXPECT_FALSE(a->inTime());

  // A changed diaper does not fail when the next one's window begins.
  at(2024, 5, 2, 8, 10);
  step();
  // The objective is fetched again for the new day, after the step has let the room run on the
  // changed clock.
  a = goal<game::ObjectiveDiaper>("A");
  a->setDone(true);
  ASSERT_TRUE(a->done());
  EXPECT_EQ(a->parameter(), "1 0");
  EXPECT_TRUE(store()->dataType<game::GameData>()->diaperHelpDone);
  at(2024, 5, 2, 11, 1);
  EXPECT_FALSE(a->failed());
}

TEST_F(Kinds, hugTimePaysInStepsAndFinishesOnce) {
  at(2024, 5, 1, 10);
  room("ObjectiveHug", fixedOpen(R"("partialPoints": 2, "coins": 3)"));
  auto* hug = goalOf<game::ObjectiveHug>();
  // The time is fed second by second so that the steps are crossed one at a time. After 150 s half
  // of the hug's 200 points are paid, and the text reads 2:30. The other half follows by 300 s,
  // when the hug is done.
  for (int i = 0; i < 150; ++i) hug->addTime(1);
  EXPECT_EQ(status()->parentPoints, 100);
  EXPECT_EQ(hug->ToString(), "2:30");
  EXPECT_FALSE(hug->done());
  for (int i = 0; i < 150; ++i) hug->addTime(1);
  EXPECT_TRUE(hug->done());
  EXPECT_EQ(status()->parentPoints, 200 + 200);  // the hug's points, then the day's bonus
  EXPECT_EQ(status()->happyPoints, 50 + 100);
  EXPECT_EQ(objects()->winCoins, 3);
  hug->addTime(10);
  // Time added after completion pays nothing more.
  EXPECT_EQ(status()->parentPoints, 400);
}

TEST_F(Kinds, aHugCompletedThroughDoneStaysDoneAndIsPaidOnce) {
  at(2024, 5, 1, 10);
  // The open "Other" objective holds back the day's bonus, so the total is the bare 100 and a
  // second payment would show at once.
  room("ObjectiveHug", kFixedOpen, objective("ObjectiveSimple", "Other", kFixedOpen));
  auto* hug = goalOf<game::ObjectiveHug>();
  hug->tryDone();
  EXPECT_TRUE(hug->done());
  hug->tryDone();
  EXPECT_EQ(status()->parentPoints, 100);
  leaveRoom();
  enterRoom();
  EXPECT_TRUE(goalOf<game::ObjectiveHug>()->done());
  // The done flag came back with the reload, so this call must not pay again either.
  goalOf<game::ObjectiveHug>()->tryDone();
  EXPECT_EQ(status()->parentPoints, 100);
}

TEST_F(Kinds, aGroupFinishesWithItsLastMemberAndPaysTheGroupsCoins) {
  at(2024, 5, 1, 10);
  // The members carry 99 coins each so that a wrong payment would stand out: the final count must
  // be the group's 7 alone.
  const std::string member = R"("baseObjective": true, "alwaysActive": true, "endObjective": false, "coins": 99,
      "group": "Room/Objectives/Goal")";
  room("ObjectiveGroup", R"("unselectable": true, "coins": 7, "objectives": ["Room/Objectives/Rattle",
      "Room/Objectives/Duck"])",
       objective("ObjectiveSimple", "Rattle", member) + ", " + objective("ObjectiveSimple", "Duck", member));
  auto* group = goalOf<game::ObjectiveGroup>();
  EXPECT_TRUE(group->current());
  goal("Rattle")->tryDone();
  EXPECT_EQ(status()->parentPoints, 100);  // parent points only
  EXPECT_EQ(status()->happyPoints, 0);
  EXPECT_FALSE(group->done());
  goal("Duck")->tryDone();
  EXPECT_TRUE(group->done());
  // 50 for the group and 100 from the day's bonus. The members added no happy points.
  EXPECT_EQ(status()->happyPoints, 50 + 100);
  EXPECT_EQ(objects()->winCoins, 7);
}

TEST_F(Kinds, aRandomObjectiveAnswersForTheMemberItDrewAndKeepsItAcrossAReload) {
  at(2024, 5, 1, 10);
  // The members are unselectable, so the day's draw can pick only Goal, which then picks one of
  // them.
  room("ObjectiveRandom", R"("randomObjectives": ["Room/Objectives/Sing", "Room/Objectives/Read"])",
       objective("ObjectiveSimple", "Sing", R"("unselectable": true, "alwaysActive": true)") + ", " +
           objective("ObjectiveSimple", "Read", R"("unselectable": true, "alwaysActive": true)"));
  auto* pick = goalOf<game::ObjectiveRandom>();
  ASSERT_TRUE(pick->currentObjective);
  const std::string member = pick->currentObjective->name();
  // The text is the member's index in randomObjectives: 0 for Sing and 1 for Read.
  EXPECT_EQ(pick->parameter(), member == "Sing" ? "0" : "1");
  EXPECT_EQ(drawn(), std::vector<std::string>{"Goal"});
  EXPECT_TRUE(pick->actived());  // through its member
  EXPECT_TRUE(pick->current());
  leaveRoom();
  enterRoom();
  pick = goalOf<game::ObjectiveRandom>();
  EXPECT_EQ(pick->currentObjective->name(), member);
  goal(member)->tryDone();
  EXPECT_TRUE(pick->done());
  pick->setParameter("7");  // no such member: the drawn one stays
  EXPECT_EQ(pick->currentObjective->name(), member);
}

TEST_F(Kinds, aPlaceObjectiveDrawsAnItemThatSuitsTheBabyAndIsDoneWhenItIsPlaced) {
  at(2024, 5, 1, 10);
  room("ObjectivePlaceObject",
       fixedOpen(
           R"("objects": ["Room/Objectives/Items/Duck", "Room/Objectives/Items/Doll", "Room/Objectives/Items/Bow"])"),
       R"({"name": "Items", "children": [
          {"name": "Duck", "components": [{"type": "ObjectViewerInfo", "index": "duck", "placeIndex": "shelf"}]},
          {"name": "Doll", "components": [{"type": "ObjectViewerInfo", "index": "doll", "placeIndex": "cot"}]},
          {"name": "Bow", "components": [{"type": "ObjectViewerInfo", "index": "bow", "sex": 1}]}]})");
  auto* place = goalOf<game::ObjectivePlaceObject>();
  // The weight is the number of items that suit this baby: three are offered and the bow drops
  // out.
  EXPECT_EQ(place->weight(), 2);  // the bow suits a girl only
  ASSERT_TRUE(place->obj);
  const std::string item = place->obj->index;
  EXPECT_NE(item, "bow");
  // The text is the item's index followed by the done flag.
  EXPECT_EQ(place->parameter(), item + " 0");
  EXPECT_EQ(place->obj->objective.get(), place);  // the item knows its objective
  place->obj->objective->tryDone();               // what the room slot does when the item arrives
  EXPECT_TRUE(place->done());
  EXPECT_EQ(place->parameter(), item + " 1");
  place->setParameter("teddy 1");  // an item no longer offered
  // The text says 1, but without its item the objective cannot count as done.
  EXPECT_FALSE(place->done());
  EXPECT_FALSE(place->obj);
  EXPECT_EQ(place->ToString(0), "");
}

TEST_F(Kinds, aStoreObjectiveIsDoneOnceEveryViewerIsEmpty) {
  at(2024, 5, 1, 10);
  room("ObjectiveStore", fixedOpen(R"("viewers": ["Room/Objectives/Viewer"])"),
       R"({"name": "Viewer", "components": [{"type": "ReorderableListBoxCollider"}, {"type": "ObjectViewer"}]})");
  auto* store = goalOf<game::ObjectiveStore>();
  // The only viewer holds nothing, so the objective completes on entering the room, without a
  // tryDone() call.
  EXPECT_TRUE(store->done());
  EXPECT_TRUE(store->goDone);
}

TEST_F(Kinds, theRunThatReachesTheLimitCompletesAndPaysARunCount) {
  at(2024, 5, 1, 10);
  room("ObjectiveCrawling", fixedOpen(R"("partialRecurrencePoints": 0.25)"),
       objective("ObjectiveSimple", "Other", kFixedOpen));
  auto* crawl = goalOf<game::ObjectiveCrawling>();
  crawl->tryDone();
  EXPECT_FALSE(crawl->done());
  EXPECT_TRUE(crawl->IsNotCompleted());
  // The first of the two runs needed pays nothing, even though a partial share is set.
  EXPECT_EQ(status()->parentPoints, 0);
  crawl->tryDone();
  EXPECT_TRUE(crawl->done());
  EXPECT_EQ(status()->parentPoints, 100 + 25);  // the completion and, from this run on, a partial share
  EXPECT_EQ(status()->happyPoints, 50);
  crawl->tryDone();
  EXPECT_EQ(crawl->parameter(), "3");
  // The saved count goes on to 3 while the shown one stops at the limit of 2. The extra run still
  // pays its 25, which makes 150.
  EXPECT_EQ(crawl->ToString(2), "2");
  EXPECT_EQ(status()->parentPoints, 150);

  // The first steps keep their won sub-games in the text; a reload restores both.
  crawl->extraParam = 5;
  // The count comes first and the extra value after the comma. With no extra value the text was
  // the count alone, as the "3" above shows.
  crawl->setParameter("2,5");
  leaveRoom();
  enterRoom();
  EXPECT_EQ(goalOf<game::ObjectiveCrawling>()->timesInTheDay, 2);
  EXPECT_EQ(goalOf<game::ObjectiveCrawling>()->extraParam, 5);
}

TEST_F(Kinds, aWalksResultIsBookedOnceByTheRoomsNextLoad) {
  at(2024, 5, 1, 10);
  room("ObjectiveBuggy", fixedOpen(R"("partialRecurrencePoints": 0.25)"),
       objective("ObjectiveSimple", "Other", kFixedOpen));
  leaveRoom();
  // The result is left in a static member between the rooms, as 30 points, 12 coins and 1 gift.
  // Entering the room books it and clears it, so the second load below finds nothing to pay.
  game::BuggyMover::end = game::BuggyMover::EndResult{30, 12, 1};
  enterRoom();
  EXPECT_FALSE(game::BuggyMover::end);
  EXPECT_EQ(goalOf<game::ObjectiveBuggy>()->timesInTheDay, 1);
  EXPECT_EQ(status()->parentPoints, 30 + 25);  // the walk's points and a partial share
  EXPECT_EQ(objects()->winCoins, 12);
  EXPECT_EQ(objects()->extraGifts, 1);
  leaveRoom();
  enterRoom();
  EXPECT_EQ(status()->parentPoints, 55);
  EXPECT_EQ(goalOf<game::ObjectiveBuggy>()->timesInTheDay, 1);
  goalOf<game::ObjectiveBuggy>()->tryDone();  // the second walk completes it
  EXPECT_TRUE(goalOf<game::ObjectiveBuggy>()->done());
  // The earlier 55, then 100 for the completion and 25 for the partial share.
  EXPECT_EQ(status()->parentPoints, 55 + 100 + 25);
  EXPECT_EQ(goalOf<game::ObjectiveBuggy>()->ToString(), "2");
}

TEST_F(Kinds, anIllnessIsCuredByTheMedicineAndItsTimer) {
  at(2024, 5, 1, 10);
  room("IllnessObjective", fixedOpen(R"("continuous": true, "patologiesBaseNames": ["cold", "cough"])"));
  auto* ill = goalOf<game::IllnessObjective>();
  ASSERT_EQ(ill->daysToIllness(), 0);
  EXPECT_TRUE(ill->current());
  ill->startDone();
  const std::string curing = ill->parameter();
  at(2024, 5, 1, 10, 15);
  // 15 minutes after the medicine 15 more are left, so the cure takes 30 minutes and the progress
  // is one half.
  EXPECT_EQ(ill->ToString(0), "0:15:00");
  EXPECT_FLOAT_EQ(ill->progression(), 0.5f);
  ill->startDone();  // a second medicine changes nothing
  // A restarted timer would change the saved text, so equal texts show that the cure kept its
  // first start.
  EXPECT_EQ(ill->parameter(), curing);
  at(2024, 5, 1, 10, 30);
  EXPECT_FLOAT_EQ(ill->progression(), 1.0f);
  ill->setDone(true);  // what the illness button does at the end of the cure
  EXPECT_TRUE(ill->done());
  EXPECT_EQ(status()->parentPoints, 300);
  EXPECT_THAT(ill->parameter(), testing::StartsWith("0 -1 -1 0 "));
}

TEST_F(Kinds, theGapBetweenIllnessesIsDrawnInItsRange) {
  at(2024, 5, 1, 10);
  room("IllnessObjective", fixedOpen(R"("continuous": true, "minDays": 3, "maxDays": 6, "minDaysForSureIllness": 10,
      "patologiesBaseNames": ["cold"])"));
  auto* ill = goalOf<game::IllnessObjective>();
  ill->setParameter("0 0 -1 0 0");
  ill->reset(1);
  // The lowest gap gives -1 + 3 = 2 and the highest -1 + 6 = 5.
  EXPECT_GE(ill->daysToIllness(), 2);  // -1 plus a gap of 3 to 6
  EXPECT_LE(ill->daysToIllness(), 5);
  EXPECT_TRUE(ill->inactive());
  // 12 days away reach the limit of 10 set by minDaysForSureIllness, so no gap is drawn.
  ill->reset(12);  // back after 12 days: ill at once
  EXPECT_EQ(ill->daysToIllness(), 0);
  ill->setParameter("");  // unreadable: inactive, and the next draw starts a fresh gap
  EXPECT_TRUE(ill->inactive());
  ill->reset(1);
  EXPECT_GE(ill->daysToIllness(), 1);

  // A gap that cannot be positive is reported and the baby falls ill at once, instead of drawing for ever.
  ill->maxDays = 0;
  ill->minDays = 0;
  // The same starting text as in the first draw, so only the changed limits can account for the
  // different result.
  ill->setParameter("0 0 -1 0 0");
  ill->reset(1);
  EXPECT_EQ(ill->daysToIllness(), 0);
  EXPECT_THAT(errorLines(), testing::HasSubstr("maxDays is 0"));
}

}  // namespace
