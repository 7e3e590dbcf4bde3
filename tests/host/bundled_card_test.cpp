// The objective card played from the console on the bundled room: the feed done in the arms announces itself on
// the card, which holds the room's input until a tap sends it away.
#include <gmock/gmock.h>

#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledCard : public testing_support::BundledGame {
 protected:
  // In the arms at ten, the bottle's level slid and the bottle dropped on the baby: the feed is done.
  static constexpr const char* kFeed =
      "clock set 2025-01-01 10:00\nwait 2\ndrag 120 408 540 960\nwait 34\ndrag 400 1520 680 1520\nwait 1\n"
      "drag 120 1608 540 960\nwait 8\n";
  static constexpr const char* kTub = "drag 120 888 930 350\nwait 3\n";
};

TEST_F(BundledCard, aDoneFeedShowsItsCardWhichHoldsTheRoomUntilATap) {
  const std::string t = play(std::string(kFeed) + kTub + "tap 540 960\nwait 0.5\ntap 540 960\nwait 2\n" + kTub);
  EXPECT_THAT(t, HasSubstr("objectives: feed done"));
  const std::string shown = upTo(after(t, "drag 120 1608 540 960"), "tap 540 960");
  EXPECT_THAT(shown, HasSubstr("card: feed shown"));
  EXPECT_THAT(shown, Not(HasSubstr("bath: entering")));  // the card takes the touches
  EXPECT_THAT(shown, Not(HasSubstr("card: feed closed")));
  const std::string tapped = after(t, "tap 540 960");
  EXPECT_THAT(tapped, HasSubstr("card: feed closed"));
  EXPECT_THAT(after(t, "drag 120 888 930 350", 2), HasSubstr("bath: entering"));
  EXPECT_THAT(t, Not(HasSubstr("error")));
  EXPECT_THAT(t, Not(HasSubstr("warning")));
}

TEST_F(BundledCard, theTapThatSendsTheCardAwayOutlinesTheObjectivesBook) {
  // A tap where the card sits while no card is up sends nothing away.
  const std::string t =
      play(std::string("look\ntap 540 960\nwait 1\n") + kFeed + "tap 540 960\nwait 0.5\ntap 540 960\nwait 2\nlook\n");
  const std::string tapped = after(t, "tap 540 960", 2);
  // The border's companion of the book's page is hidden until the tap, then shown.
  EXPECT_THAT(upTo(t, "clock set"), Not(HasSubstr("relays: the objectives book is outlined")));
  EXPECT_THAT(upTo(t, "clock set"), Not(HasSubstr("BookBorder")));
  EXPECT_EQ(count(tapped, "relays: the objectives book is outlined"), 1);
  EXPECT_THAT(after(tapped, "look"), HasSubstr("BookBorder"));
  EXPECT_THAT(t, Not(HasSubstr("error")));
}

}  // namespace
