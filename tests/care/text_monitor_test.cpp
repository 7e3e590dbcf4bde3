// The coin and point counters: what they show (saved balance plus the game's collected amount, or the
// collected amount over a total), their pulse, and the one commit of the collected amount into the save.
#include <gmock/gmock.h>

#include "care/objectives_fixture.h"
#include "care/text_monitor.h"
#include "engine/ui/text/rich_text.h"

namespace {

using game::TextMonitor;

class Counters : public caretest::ObjectivesRoom {
 protected:
  // The room with one counter (extra fields: a JSON object's inside) on a text of font size 36.
  void counterRoom(const std::string& fields = "") {
    writeRoom(R"({"name": "Counter", "components": [{"type": "RichText", "fontSize": 36},
        {"type": "TextMonitor", "baseString": "{0}", "alternativeString": "{0} / {2}")" +
              (fields.empty() ? "" : ", " + fields) + "}]}");
    enterRoom();
  }
  TextMonitor* counter() { return current().find("Room/Objectives/Counter")->getComponent<TextMonitor>(); }
  std::string shown() { return current().find("Room/Objectives/Counter")->getComponent<engine::RichText>()->text; }
};

TEST_F(Counters, showTheBalanceWithTheCollectedCoinsAndCommitThemOnce) {
  counterRoom(R"("animationTime": 0.2)");
  objects()->winCoins = 120 - objects()->unusedCoins() + objects()->winCoins;  // a balance of 120
  counter()->extraPoints = 15;
  step(2);
  EXPECT_EQ(shown(), "135");
  wait(2);  // the pulse of the change ends
  ASSERT_FALSE(counter()->inAnimation);
  const int won = objects()->winCoins;
  counter()->finalize();
  EXPECT_EQ(objects()->winCoins, won + 15);
  EXPECT_EQ(counter()->extraPoints, 0);
  step(2);
  EXPECT_EQ(shown(), "135");
  EXPECT_FALSE(counter()->inAnimation);  // the shown value did not change: no pulse
  counter()->finalize();                 // a second commit has nothing left to pay
  EXPECT_EQ(objects()->winCoins, won + 15);
  restart();  // the commit was saved
  EXPECT_EQ(objects()->winCoins, won + 15);
}

TEST_F(Counters, aCollectedAmountNeverCommittedIsLostWithTheScene) {
  counterRoom(R"("monitorType": 1)");
  const int points = status()->parentPoints;
  counter()->extraPoints = 300;
  step();
  EXPECT_EQ(shown(), std::to_string(points + 300));
  leaveRoom();
  enterRoom();
  EXPECT_EQ(status()->parentPoints, points);
  EXPECT_EQ(shown(), std::to_string(points));
}

TEST_F(Counters, eachFormShowsAndCommitsItsOwnCount) {
  struct Case {
    const char* fields;
    bool alternative;
    int extra;
    const char* text;                      // with coins 50, parent points 70, happiness points 90
    int coins, parentPoints, happyPoints;  // after finalize()
  };
  const Case cases[] = {
      {R"("monitorType": 0)", false, 5, "55", 55, 70, 90},
      {R"("monitorType": 1)", false, 5, "75", 50, 75, 90},
      {R"("monitorType": 2)", false, 5, "95", 50, 70, 95},
      {R"("monitorType": 0, "withNormalValues": false)", false, 5, "5", 55, 70, 90},
      {R"("monitorType": 0)", true, 4, "4 / 10", 54, 70, 90},
      {R"("monitorType": 1)", true, 4, "4 / 10", 50, 74, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    counterRoom(c.fields);
    objects()->winCoins += 50 - objects()->unusedCoins();
    status()->parentPoints = 70;
    status()->happyPoints = 90;
    TextMonitor* m = counter();
    m->extraPoints = c.extra;
    m->alternativeMode = c.alternative;
    m->alternativeTotal = 10;
    m->refreshFast();
    EXPECT_EQ(shown(), c.text);
    m->finalize();
    EXPECT_EQ(objects()->unusedCoins(), c.coins);
    EXPECT_EQ(status()->parentPoints, c.parentPoints);
    EXPECT_EQ(status()->happyPoints, c.happyPoints);
  }
}

TEST_F(Counters, theDefaultPatternDrawsThePictureAtTheFontsScale) {
  writeRoom(R"({"name": "Counter", "components": [{"type": "RichText", "fontSize": 50}, {"type": "TextMonitor"}]})");
  enterRoom();
  objects()->winCoins += 7 - objects()->unusedCoins();
  counter()->refreshFast();
  EXPECT_EQ(shown(), "<quad material=1 size=0.5 x=0 y=0 width=1 height=1 />  7");
}

TEST_F(Counters, aChangeDuringAPulseIsWrittenAtOnceButTheNextPulseWaits) {
  counterRoom(R"("animationTime": 0.5, "waitBetweenAnimations": 1, "startSize": 36, "endSize": 54,
      "startColor": [1, 1, 1, 1], "endColor": [1, 0, 0, 1])");
  auto* text = current().find("Room/Objectives/Counter")->getComponent<engine::RichText>();
  const int balance = counter()->value();
  counter()->extraPoints = 1;
  step();
  ASSERT_TRUE(counter()->inAnimation);
  wait(0.5);  // the pulse's peak: the larger size
  EXPECT_GT(text->fontSize, 40);
  counter()->extraPoints = 2;
  step();
  EXPECT_EQ(shown(), std::to_string(balance + 2));  // written at once
  wait(1.2);                                        // the shrinking half has ended, the wait after it not yet
  EXPECT_NEAR(text->fontSize, 36, 0.5);
  EXPECT_TRUE(counter()->inAnimation);
  counter()->extraPoints = 3;
  step();
  EXPECT_EQ(shown(), std::to_string(balance + 3));
  EXPECT_NEAR(text->fontSize, 36, 0.5);  // no second pulse yet
  wait(0.5);
  EXPECT_FALSE(counter()->inAnimation);
}

TEST_F(Counters, aCounterWithoutPulseSizesOrLengthStaysAtItsSize) {
  counterRoom();  // startSize, endSize and animationTime 0
  auto* text = current().find("Room/Objectives/Counter")->getComponent<engine::RichText>();
  counter()->extraPoints = 9;
  step(3);
  EXPECT_FLOAT_EQ(text->fontSize, 36);
  EXPECT_EQ(shown(), std::to_string(counter()->value()));
  EXPECT_EQ(errorLines({"Scene \"Room\"", "Easer"}), "");
}

}  // namespace
