// A tap on the room's baby, from the console: the awake baby feels it once while its reaction runs, and again
// once the reaction is over; drags over the baby stay the quilt's and the items'.
#include <gmock/gmock.h>

#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledBabyTouch : public testing_support::BundledGame {};

TEST_F(BundledBabyTouch, aTapOnTheAwakeBabyIsFeltOnceWhileItsReactionRunsAndADragIsNoTap) {
  const std::string t = play(
      "clock set 2025-01-01 10:00\nwait 5\n"
      // Over the quilt's rectangle and beside it, half a second apart: the second falls in the reaction.
      "tap 540 900\nwait 0.5\ntap 540 1300\nwait 0.5\n"
      // The reaction has run its two clips.
      "wait 20\ntap 300 1300\nwait 1\n"
      "drag 700 1300 700 800\nwait 2\n");
  EXPECT_EQ(count(upTo(after(t, "tap 540 900"), "wait 20"), "baby: touched"), 1);
  EXPECT_EQ(count(upTo(after(t, "tap 300 1300"), "drag"), "baby: touched"), 1);
  EXPECT_THAT(after(t, "drag 700 1300 700 800"), Not(HasSubstr("baby: touched")));
  EXPECT_THAT(t, Not(HasSubstr("error")));
  EXPECT_THAT(t, Not(HasSubstr("warning")));
}

}  // namespace
