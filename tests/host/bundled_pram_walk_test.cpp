// The physics pram walk played from the room: the second pram button opens the choice screen, Play takes the
// first pram to the street, tilts steer it round the van and the kiosk through its pickups, and at the street's
// end the result waits for the room, which books it once.
#include <gmock/gmock.h>

#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;

// From the room to the street.
constexpr const char* kToTheStreet = "tilt 0 0 -1\ntap 450 200\nwait 1.5\nscene\ntap 540 400\nwait 1.5\nscene\n";
// Round the van on its right, round the kiosk on its left, then straight on to the end of the street.
constexpr const char* kSteer =
    "wait 3\ntilt 0.6 0 -0.8\nwait 1.2\ntilt 0 0 -1\nwait 1\ntilt -0.6 0 -0.8\nwait 1.2\ntilt 0 0 -1\nwait 3.5\n"
    "tilt -0.6 0 -0.8\nwait 1.2\ntilt 0 0 -1\nwait 2\ntilt 0.6 0 -0.8\nwait 1.2\ntilt 0 0 -1\nwait 15\n";
// Through the loader, which brings the scene manager.
constexpr const char* kThroughTheLoader = "wait 3\ntap 540 960\nwait 3\n";

class BundledPramWalk : public testing_support::BundledGame {};

TEST_F(BundledPramWalk, theChosenPramIsSteeredThroughTheStreetAndTheRoomBooksItsPickups) {
  const std::string t = play(std::string(kToTheStreet) + kSteer +
                                 "get strada/Hud/Coins RichText text\nget strada/Hud/Gifts RichText text\n"
                                 "get strada/Hud/Points RichText text\nwait 3\ntap 540 800\nwait 2\nscene\n"
                                 "get stanzetta/Objectives/Walk ObjectiveBuggy _param\n",
                             kThroughTheLoader);
  EXPECT_THAT(t, HasSubstr("scenes: sceltaPasseggino"));
  EXPECT_THAT(t, HasSubstr("scenes: strada"));
  EXPECT_THAT(t, HasSubstr("walk: Coin2 collected, 2 coins"));
  EXPECT_THAT(t, HasSubstr("walk: the pram bumped into something, 1 coins left"));  // the puddle
  EXPECT_THAT(t, HasSubstr("strada/Hud/Coins RichText.text = \"1 + 1\""));
  // Two coins and a bonus coin less the puddle's; the gift; the parent points.
  EXPECT_THAT(t, HasSubstr("walk: the end, 2 coins, 1 gifts, 50 parent points"));
  EXPECT_EQ(count(t, "walk: the end"), 1);
  EXPECT_THAT(t, HasSubstr("objectives: Walk walk booked, +50 parent points, +2 coins, +1 gifts"));
  EXPECT_EQ(count(t, "walk booked"), 1);
  EXPECT_THAT(t, HasSubstr("stanzetta/Objectives/Walk ObjectiveBuggy._param = \"1\""));
  EXPECT_THAT(t, testing::Not(HasSubstr("error")));
}

}  // namespace
