// The cot mobile played from the console on the bundled room: a finger dragged across it pushes it into a swing;
// a drag beside it leaves it alone.
#include <gmock/gmock.h>

#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledMobile : public testing_support::BundledGame {};

TEST_F(BundledMobile, aFingerAcrossTheMobileSwingsItAndOneBesideItDoesNot) {
  const std::string t = play(
      "clock set 2025-01-01 10:00\nwait 2\ndrag 500 1270 600 1290\nwait 3\n"
      "drag 900 1600 1000 1620\nwait 3\n");
  const std::string across = upTo(after(t, "drag 500 1270 600 1290"), "drag 900 1600 1000 1620");
  EXPECT_THAT(across, HasSubstr("mobile: pushed"));
  EXPECT_THAT(across, HasSubstr("mobile: swung up to "));
  EXPECT_THAT(across, Not(HasSubstr("swung up to 0.0 degrees, turned up to 0.0")));
  EXPECT_THAT(after(t, "drag 900 1600 1000 1620"), Not(HasSubstr("mobile: pushed")));
  EXPECT_THAT(t, Not(HasSubstr("error")));
  EXPECT_THAT(t, Not(HasSubstr("warning")));
}

}  // namespace
