// The room's toy car and baby walker played from the console: the toy viewer gives each toy, which dropped on
// the baby starts its game. The car is driven with the forward lever at the bottom left and the steering at
// the bottom right; after its last coin the run counts, the game closes itself and the coins are booked. The
// walker walks its path by itself, stops at an obstacle until the obstacle is dragged away, and at the end of
// the path counts its run and books its coins; the back button leaves earlier and books nothing.
#include <gmock/gmock.h>

#include <regex>
#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledCarWalker : public testing_support::BundledGame {
 protected:
  // The toy viewer from the rattle's button, stepped on `steps` times, the toy chosen and dropped on the baby.
  static std::string place(int steps) {
    std::string s = "get objects unusedCoins\ntap 120 1368\nwait 1\n";
    for (int i = 0; i < steps; ++i) s += "swipe right\nwait 1\n";
    return s + "tap 540 960\nwait 1\ndrag 120 1368 540 960\nwait 5\n";
  }
  static std::string car() { return place(kCarSteps); }
  static std::string walker() { return place(kWalkerSteps); }
  // The forward lever pushed up and held for a while, pulled down and held, and the steering to one side.
  static std::string drive() {
    return "drag 374 461 374 760 3\nwait 1\ndrag 374 461 374 160 3\nwait 1\ndrag 374 461 374 760 3\nwait 1\n"
           "drag 873 627 1000 627 1\nwait 1\ndrag 374 461 374 160 3\nwait 1\ndrag 374 461 374 760 3\n";
  }
  static int paid(const std::string& t, const std::string& label) {
    std::smatch m;
    if (!std::regex_search(t, m, std::regex(label + ": left, ([0-9]+) coins? paid"))) return -1;
    return std::stoi(m[1]);
  }
  static constexpr int kCarSteps = 2;
  static constexpr int kWalkerSteps = 3;
  // The obstacle ahead of the walker (on either path the camera rides behind it) dragged off to the left.
  static constexpr const char* kClearTheWay = "drag 540 850 150 850 1\nwait 1\n";
};

TEST_F(BundledCarWalker, theCarDrivenByItsLeversRunsItsCoinsAndClosesItselfBookingThem) {
  const std::string t = play(car() + drive() + "wait 30\nget objects unusedCoins\n");
  EXPECT_THAT(t, HasSubstr("toys: closed, \"Car\" chosen"));
  EXPECT_THAT(t, HasSubstr("car: in the car"));
  EXPECT_THAT(t, HasSubstr("car: driving"));
  EXPECT_THAT(t, HasSubstr("car: run complete, run 1 of the day"));
  const int booked = paid(t, "car");
  ASSERT_GE(booked, 0) << t;
  EXPECT_EQ(coins(t, 2), coins(t, 1) + booked);
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

TEST_F(BundledCarWalker, theCarLeftByTheBackButtonBooksNothing) {
  const std::string t =
      play(car() + "drag 374 461 374 760 2\nwait 1\n" + "tap 120 1820\nwait 3\nget objects unusedCoins\n");
  EXPECT_THAT(after(t, "tap 120 1820"), HasSubstr("car: left before the end, nothing paid"));
  EXPECT_EQ(coins(t, 2), coins(t, 1));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

TEST_F(BundledCarWalker, theWalkerBlockedByAnObstacleGoesOnOnceItIsDraggedAwayAndBooksItsCoins) {
  const std::string t = play(walker() + "wait 14\n" + kClearTheWay + "wait 30\nget objects unusedCoins\n");
  EXPECT_THAT(t, HasSubstr("toys: closed, \"Walker\" chosen"));
  EXPECT_THAT(t, HasSubstr("walker: walking"));
  EXPECT_THAT(t, HasSubstr("walker: blocked by an obstacle"));
  EXPECT_THAT(t, HasSubstr("walker: the way is clear"));
  EXPECT_THAT(t, HasSubstr("walker: the end of the path, run 1 of the day"));
  const int booked = paid(t, "walker");
  ASSERT_GE(booked, 0) << t;
  EXPECT_EQ(coins(t, 2), coins(t, 1) + booked);
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

TEST_F(BundledCarWalker, theWalkerLeftByTheBackButtonBooksNothing) {
  const std::string t = play(walker() + "wait 4\ntap 120 1820\nwait 3\nget objects unusedCoins\n");
  EXPECT_THAT(after(t, "tap 120 1820"), HasSubstr("walker: left before the end, nothing paid"));
  EXPECT_EQ(coins(t, 2), coins(t, 1));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

}  // namespace
