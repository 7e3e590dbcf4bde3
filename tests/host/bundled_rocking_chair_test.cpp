// The room's rocking chair played from the console: the toy viewer gives the chair, which dropped on the baby
// seats it in the chair at the left; rocking to and fro collects the coins shown at either end of the swing,
// the last one finishes the chair's objective, and the back button leaves and books the coins.
#include <gmock/gmock.h>

#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledRockingChair : public testing_support::BundledGame {
 protected:
  static std::string seat() {
    return "get objects unusedCoins\ntap 120 1368\nwait 1\nswipe right\nwait 1\ntap 540 960\nwait 1\n"
           "drag 120 1368 540 960\nwait 4\n";
  }
  static std::string rock(int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += "tilt -0.6 0 -0.8\nwait 2\ntilt 0.6 0 -0.8\nwait 2\n";
    return s + "tilt 0 0 -1\n";
  }
};

TEST_F(BundledRockingChair, rockingToAndFroCollectsEveryCoinAndLeavingBooksThem) {
  const std::string t = play(seat() + rock(7) + "tap 120 1820\nwait 3\nget objects unusedCoins\n");
  EXPECT_THAT(t, HasSubstr("toys: closed, \"RockingChair\" chosen"));
  EXPECT_THAT(t, HasSubstr("rocking chair: seated"));
  EXPECT_THAT(t, HasSubstr("rocking chair: coins 3 of 3"));
  EXPECT_THAT(t, HasSubstr("rocking chair: objective done"));
  EXPECT_THAT(after(t, "tap 120 1820"), HasSubstr("rocking chair: left"));
  const int before = coins(t, 1), afterwards = coins(t, 2);
  ASSERT_GE(before, 0);
  EXPECT_EQ(afterwards, before + 3);  // the coins collected
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

TEST_F(BundledRockingChair, withoutATiltNoCoinIsReachedAndLeavingEarlyBooksNothing) {
  const std::string t = play(seat() + "wait 6\ntap 120 1820\nwait 3\nget objects unusedCoins\n");
  EXPECT_THAT(t, HasSubstr("rocking chair: seated"));
  EXPECT_THAT(t, Not(HasSubstr("rocking chair: coins")));
  EXPECT_THAT(after(t, "tap 120 1820"), HasSubstr("rocking chair: left"));
  EXPECT_EQ(coins(t, 2), coins(t, 1));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

}  // namespace
