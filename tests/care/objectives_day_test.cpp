// The objectives engine over several game days: the day begins at 04:00, the draw, the saved day across
// reloads and restarts, failures, payments and the card queue.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "care/illness_objective.h"
#include "care/objective_recurring.h"
#include "care/objective_shower.h"
#include "care/objective_simple.h"
#include "objectives_fixture.h"

namespace {

using caretest::objective;
using caretest::ObjectivesRoom;
using Names = std::vector<std::string>;

// Without baseObjective the objective is left to the draw. The fixture's constant of the same name
// gets its own alias below, so the two cannot be mixed up.
constexpr const char* kOpen = R"("alwaysActive": true)";
constexpr const char* kFixedOpen = caretest::kOpen;

TEST_F(ObjectivesRoom, theGameDayBeginsAtFourInTheMorningNotAtMidnight) {
  writeRoom(objective("ObjectiveSimple", "Feed", kFixedOpen) + ", " + objective("ObjectiveSimple", "Play", kOpen));
  // One hour before the boundary on purpose: the record starts late in a game day, so day 1 begins
  // at 04:00 on this same date and not 24 hours later.
  at(2024, 3, 10, 3, 0);  // the record's date: its game day began on the 9th at 04:00
  enterRoom();
  EXPECT_EQ(engine()->daysNumber(), 0);
  EXPECT_EQ(todays(), (Names{"Feed", "Play"}));  // a fresh record draws at once
  EXPECT_EQ(day()->extraPointsState, 1);
  goal("Feed")->tryDone();
  ASSERT_TRUE(goal("Feed")->done());

  // Each boundary is tested from both sides. Midnight between the 10th and the 11th leaves the
  // number at 1, while 03:59 to 04:00 raises it, first to 1 and then to 2.
  struct Moment {
    int day, hour, minute;
    int number;
  } moments[] = {{10, 3, 59, 0}, {10, 4, 0, 1}, {10, 23, 59, 1}, {11, 0, 0, 1}, {11, 3, 59, 1}, {11, 4, 0, 2}};
  // Starts at 1 because entering the room with a fresh record has already drawn once.
  int draws = 1;
  for (const Moment& m : moments) {
    at(2024, 3, m.day, m.hour, m.minute);
    step();
    SCOPED_TRACE(std::to_string(m.day) + " " + std::to_string(m.hour) + ":" + std::to_string(m.minute));
    EXPECT_EQ(engine()->daysNumber(), m.number);
    EXPECT_EQ(day()->currentDay, m.number);
    // Matches a single row, 04:00 on the 10th; together with the one row numbered 2, the expected
    // total is 3 draws.
    if (m.number == 1 && m.hour == 4) {
      EXPECT_FALSE(goal("Feed")->done());  // the new day starts the objective afresh
      ++draws;
    }
    if (m.number == 2) ++draws;
  }
  EXPECT_EQ(engine()->daysNumber(), 2);
  size_t lines = 0;
  for (size_t at = engineLines().find("objectives: day "); at != std::string::npos;
       at = engineLines().find("objectives: day ", at + 1))
    ++lines;
  // One line is logged per draw, so a redraw on a step within the same game day would show up as
  // an extra line.
  EXPECT_EQ(lines, static_cast<size_t>(draws)) << engineLines();
  EXPECT_THAT(engineLines(), testing::HasSubstr("objectives: day 1: Feed, Play\n"));
}

// Weights 1, 1 and 5, an objective too young for the baby with weight 5, and one never drawn.
std::string drawTable() {
  return objective("WeightedObjective", "A") + ", " + objective("WeightedObjective", "B") + ", " +
         objective("WeightedObjective", "C", R"("entries": 5)") + ", " +
         objective("WeightedObjective", "Young", R"("entries": 5, "activeAfterDays": 30)") + ", " +
         objective("WeightedObjective", "Never", R"("unselectable": true)");
}

TEST_F(ObjectivesRoom, theDrawIsRepeatableWithASeedAndNeverDrawsAnObjectiveTwiceInADay) {
  writeRoom(drawTable());
  // The first day is drawn by entering the room, the other eleven by a single step after the clock
  // has moved past 04:00, with the room left open.
  auto runDays = [this] {
    std::vector<Names> days;
    at(2024, 5, 1, 10);
    enterRoom();
    days.push_back(drawn());
    for (int d = 2; d <= 12; ++d) {
      at(2024, 5, d, 10);
      step();
      days.push_back(drawn());
    }
    return days;
  };
  // The seed has to be fixed before the room is entered, since entering already draws.
  engine::SeedSource::fix(77);
  const std::vector<Names> first = runDays();
  bool youngDrawn = false;
  for (const Names& names : first) {
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]);  // an objective with several entries is drawn once
    EXPECT_EQ(std::count(names.begin(), names.end(), "Never"), 0);
    youngDrawn = youngDrawn || std::count(names.begin(), names.end(), "Young");
    // The room has no fixed objectives, so the saved day holds just the two drawn ones.
    EXPECT_EQ(day()->currentObjectives.size(), 2u);
  }
  EXPECT_TRUE(youngDrawn);  // the too-young objective takes part in the draw (it is then inactive)

  // The same seed in a new run over a fresh data folder gives the same days.
  for (const auto& file : std::filesystem::directory_iterator(appData)) std::filesystem::remove_all(file.path());
  // Seeding again returns the random sequence to its start, which the first run has moved on from.
  engine::SeedSource::fix(77);
  at(2024, 5, 1, 10);
  restart();
  std::vector<Names> second{drawn()};
  for (int d = 2; d <= 12; ++d) {
    at(2024, 5, d, 10);
    step();
    second.push_back(drawn());
  }
  EXPECT_EQ(first, second);
  // Guards the comparison above: a draw that gave the same pair every day would pass it without
  // showing anything about the seed.
  EXPECT_GT(std::set<Names>(first.begin(), first.end()).size(), 1u);  // the days differ
}

TEST_F(ObjectivesRoom, theDrawTakesDynamicNumberButAtLeastOneAndNeverMoreThanTheCandidates) {
  struct Case {
    // Values below 1 are raised to 1. A, B, C and Young can be drawn and Never cannot, so 9 is cut
    // to 4, although the four have 1 + 1 + 5 + 5 = 12 entries between them.
    int dynamicNumber;
    size_t drawn;
  } cases[] = {{2, 2}, {0, 1}, {-3, 1}, {3, 3}, {9, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dynamicNumber);
    // Each case needs a fresh record, or the day saved by the previous case would be read back.
    for (const auto& file : std::filesystem::directory_iterator(appData)) std::filesystem::remove_all(file.path());
    writeRoom(drawTable(), R"("dynamicNumber": )" + std::to_string(c.dynamicNumber));
    enterRoom();
    const Names names = drawn();
    EXPECT_EQ(names.size(), c.drawn);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  }
}

TEST_F(ObjectivesRoom, progressSurvivesAReloadOfTheRoomAndARestartOfTheProgram) {
  writeRoom(objective("ObjectiveWash", "Bath", kFixedOpen) + ", " + drawTable());
  at(2024, 5, 1, 10);
  enterRoom();
  const Names set = todays();
  // Bath is fixed and two more are drawn.
  ASSERT_EQ(set.size(), 3u);
  goal("Bath")->tryDone();
  // Looked up on each call, because a reload or restart builds new objects and a kept pointer
  // would dangle.
  auto bath = [this] { return goal<game::ObjectiveWash>("Bath"); };
  ASSERT_EQ(bath()->currentRecurrences, 1);

  leaveRoom();
  enterRoom();
  EXPECT_EQ(todays(), set);  // each objective of the day once, in the saved order
  EXPECT_EQ(bath()->currentRecurrences, 1);
  EXPECT_FALSE(bath()->done());

  restart();
  EXPECT_EQ(todays(), set);
  EXPECT_EQ(bath()->currentRecurrences, 1);
  // The second try completes the bath, with the first one carried over from before the reload and
  // the restart. The reward of 100 comes only now.
  bath()->tryDone();
  EXPECT_TRUE(bath()->done());
  EXPECT_EQ(status()->parentPoints, 100);

  // The next game day starts the count again.
  at(2024, 5, 2, 5);
  // 05:00 is past the boundary, so the restart finds a saved day that is over. The count goes back
  // to 0, but the points already paid stay.
  restart();
  EXPECT_EQ(bath()->currentRecurrences, 0);
  EXPECT_FALSE(bath()->done());
  EXPECT_EQ(status()->parentPoints, 100);
}

TEST_F(ObjectivesRoom, objectivesMissedInTheirWindowFailUntilTheNextDay) {
  // The times are seconds after midnight: 36000 is 10:00 and 43200 is 12:00.
  const std::string window = R"("baseObjective": true, "startTime": 36000, "stopTime": 43200)";
  writeRoom(objective("ObjectiveSimple", "Nap", window) + ", " + objective("ObjectiveSimple", "Feed", window) + ", " +
            objective("ObjectiveSimple", "Toy", window + std::string(R"(, "neverFail": true)")) + ", " +
            objective("ObjectiveSimple", "Song", window + std::string(R"(, "allDay": true)")));
  at(2024, 5, 1, 11);
  enterRoom();
  goal("Feed")->tryDone();
  wait(11);
  EXPECT_TRUE(day()->failedObjectives.empty());
  EXPECT_TRUE(goal("Nap")->current());

  at(2024, 5, 1, 12, 1);
  wait(11);  // a rescan
  // All four share the window, but only Nap fails: Feed was done in time, Toy has neverFail and
  // Song has allDay.
  EXPECT_EQ(day()->failedObjectives, (Names{"Nap"}));
  EXPECT_THAT(engineLines(), testing::HasSubstr("objectives: failed: Nap\n"));
  EXPECT_TRUE(goal("Nap")->failed());
  goal("Nap")->tryDone();  // too late
  EXPECT_FALSE(goal("Nap")->done());
  // The 100 points are Feed's; the late try at Nap pays nothing.
  EXPECT_EQ(status()->parentPoints, 100);

  // The failed list is saved, and the next day's draw clears it.
  leaveRoom();
  enterRoom();
  EXPECT_EQ(day()->failedObjectives, (Names{"Nap"}));
  at(2024, 5, 2, 4);
  step();
  EXPECT_TRUE(day()->failedObjectives.empty());
  EXPECT_FALSE(goal("Nap")->failed());
  at(2024, 5, 2, 10);
  // No step is needed after moving the clock, and 10:00 sharp already counts as inside the window.
  EXPECT_TRUE(goal("Nap")->current());
}

TEST_F(ObjectivesRoom, tooLateFollowsTheGameDayThatBeginsAtFour) {
  writeRoom(objective("ObjectiveSimple", "Feed", kFixedOpen));
  at(2024, 5, 1, 10);
  enterRoom();
  struct Case {
    // 7200 is 02:00, which falls near the end of the game day. At 23:00 it is still ahead and so
    // not late, while from 02:01 to 03:59 it is. 72000 is 20:00: it stays late past midnight until
    // 04:00 opens a new day.
    int stop, hour, minute;
    bool late;
  } cases[] = {
      {7200, 1, 59, false},   {7200, 2, 1, true},   {7200, 3, 59, true},  {7200, 23, 0, false},
      {72000, 19, 59, false}, {72000, 20, 1, true}, {72000, 3, 59, true}, {72000, 4, 0, false},
  };
  for (const Case& c : cases) {
    at(2024, 5, 2, c.hour, c.minute);
    EXPECT_EQ(engine()->tooLate(c.stop), c.late) << c.stop << " at " << c.hour << ":" << c.minute;
  }
}

TEST_F(ObjectivesRoom, paymentsLandOnceInTheStatusAndObjectsRecords) {
  writeRoom(objective("ObjectiveSimple", "Feed", std::string(kFixedOpen) + R"(, "coins": 5)") + ", " +
            objective("ObjectiveSimple", "Song", std::string(kFixedOpen) + R"(, "partialPoints": 0.333)"));
  at(2024, 5, 1, 10);
  enterRoom();
  goal("Feed")->tryDone();
  goal("Feed")->tryDone();  // done already: nothing more
  EXPECT_EQ(status()->parentPoints, 100);
  EXPECT_EQ(status()->happyPoints, 50);
  EXPECT_EQ(objects()->winCoins, 5);
  EXPECT_EQ(day()->extraPointsState, 1);

  goal("Song")->tryDone();  // the last one: its reward, then the day's bonus
  EXPECT_EQ(status()->parentPoints, 100 + 33 + 200);
  EXPECT_EQ(status()->happyPoints, 50 + 50 + 100);
  // The state goes from 1 to 2 when the bonus is paid, and it is saved with the day, which keeps a
  // reload from paying the bonus again.
  EXPECT_EQ(day()->extraPointsState, 2);
  EXPECT_THAT(engineLines(), testing::HasSubstr("objectives: all done, +200 parent points, +100 happy points\n"));

  for (int run = 0; run < 2; ++run) {
    if (run == 0) {
      leaveRoom();
      enterRoom();
    } else {
      restart();
    }
    SCOPED_TRACE(run == 0 ? "reload" : "restart");
    EXPECT_TRUE(goal("Feed")->done());
    goal("Feed")->tryDone();
    // setDone() is called directly to show that this path does not pay a second time either.
    goal("Song")->setDone(true);
    EXPECT_EQ(status()->parentPoints, 333);
    EXPECT_EQ(status()->happyPoints, 200);
    EXPECT_EQ(objects()->winCoins, 5);
  }
}

TEST_F(ObjectivesRoom, aCureThatEndedWhileTheRoomWasClosedIsPaidWithoutTheBonusOfAnUnfinishedDay) {
  writeRoom(objective("ObjectiveSimple", "Feed", kFixedOpen) + ", " +
            objective("IllnessObjective", "Cure",
                      std::string(kFixedOpen) + R"(, "continuous": true, "patologiesBaseNames": ["cold"])"));
  at(2024, 5, 1, 10);
  enterRoom();
  auto cure = [this] { return goal<game::IllnessObjective>("Cure"); };
  ASSERT_EQ(cure()->daysToIllness(), 0);  // ill today
  cure()->startDone();
  ASSERT_GE(cure()->healtyAtTicks(), 0);
  // The room is left with the cure under way, so its end has to be worked out when the room is
  // entered again, 31 minutes after the start.
  leaveRoom();

  at(2024, 5, 1, 10, 31);
  enterRoom();
  EXPECT_TRUE(cure()->done());
  EXPECT_EQ(cure()->parameter(), "0 -1 -1 0 0");
  EXPECT_EQ(status()->parentPoints, 100);  // the cure's reward only: the feed is still to do
  EXPECT_EQ(status()->happyPoints, 50);
  // The cure is finished while entering, but Feed is still open, so the day's bonus must wait.
  EXPECT_EQ(day()->extraPointsState, 1);

  goal("Feed")->tryDone();  // now the day is finished
  // The cure's 100, Feed's 100 and the bonus of 200.
  EXPECT_EQ(status()->parentPoints, 100 + 100 + 200);
  EXPECT_EQ(day()->extraPointsState, 2);
}

TEST_F(ObjectivesRoom, cardsShowOneAtATimeAndACardOfAnotherScenesObjectiveIsDropped) {
  writeRoom(R"({"name": "Feed", "components": [{"type": "ObjectiveSimple", "objectiveName": "Feed",
      "baseObjective": true, "alwaysActive": true, "shower": "Room/Objectives/Feed/Card"}],
      "children": [{"name": "Proxy", "components": [{"type": "ObjectiveShowerProxy"}]},
        {"name": "Card", "components": [{"type": "ObjectiveShower", "enabled": false,
          "proxy": "Room/Objectives/Feed/Proxy"}]}]})");
  at(2024, 5, 1, 10);
  enterRoom();
  auto* card = current().find("Room/Objectives/Feed/Card")->getComponent<game::ObjectiveShower>();
  goal("Feed")->tryDone();
  // A card queued by an earlier scene whose objective this room does not have.
  day()->showObjectives.insert(day()->showObjectives.begin(), {"Gone", true});
  ASSERT_EQ(day()->showObjectives.size(), 2u);
  // While this is set the queue stands still, however long the wait.
  engine()->showBlocked = true;
  wait(3);
  EXPECT_FALSE(card->enabled());
  engine()->showBlocked = false;
  step();
  EXPECT_FALSE(card->enabled());  // the first frame that passes
  step();
  EXPECT_TRUE(card->enabled());
  // Only Gone has left the queue, so the size falls from 2 to 1 even though Feed's card is already
  // showing.
  ASSERT_EQ(day()->showObjectives.size(), 1u) << "the card's own entry stays until the card has ended";
  EXPECT_EQ(day()->showObjectives.front().objectiveName, "Feed");
}

}  // namespace
