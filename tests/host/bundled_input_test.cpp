// Taps and drags typed at the console reach the bundled nursery: only a tap on the player's newborn touches it.
#include <gmock/gmock.h>

#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledInput : public testing_support::BundledGame {
 protected:
  BundledInput() { seed = "3"; }
};

TEST_F(BundledInput, aTypedTapOnThePlayersNewbornTouchesItAndInputElsewhereReachesNoOne) {
  const std::string t = playFromStart(
      "wait 1\nload Nursery\nwait 1\ntap 100 100\ndrag 200 400 800 400\ntap 540 960\nwait 2\n"
      "tap 540 544\nwait 1\n");
  EXPECT_THAT(t, HasSubstr("-> Nursery"));
  EXPECT_THAT(upTo(t, "tap 540 544"), Not(HasSubstr("baby: touched"))) << t;
  EXPECT_EQ(count(after(t, "tap 540 544"), "baby: touched"), 1) << t;
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

}  // namespace
