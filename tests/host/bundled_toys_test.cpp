// Toys and the shelf played from the console in the bundled room: the pacifier and the teddy bought in the
// shop, the pacifier chosen in the toy viewer (the rattle button) and dragged onto the baby goes into its
// mouth, the teddy dragged onto the shelf stands there and is there again when the room is loaded anew.
#include <gmock/gmock.h>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledToys : public testing_support::BundledGame {};

TEST_F(BundledToys, aBoughtPacifierGoesToTheBabyAndTheTeddyStaysOnTheShelf) {
  const std::string t = play(
      // The shop opens on the teddy; a step right centres the pacifier.
      "tap 972 960\nwait 2\ntap 540 400\nwait 1\nswipe right\nwait 1\ntap 540 400\nwait 1\n"
      "tap 120 1820\nwait 1\ntap 120 1820\nwait 2\n"
      // The toy viewer opens on the rattle; the pacifier is one step right, the teddy five steps left (past the
      // music boxes, the walker and the car at the end of the toy box).
      "tap 120 1368\nwait 1\nswipe right\nwait 1\ntap 540 960\nwait 1\ndrag 120 1368 540 960\nwait 2\n"
      "tap 120 1368\nwait 1\nswipe left\nwait 1\nswipe left\nwait 1\nswipe left\nwait 1\nswipe left\nwait 1\n"
      "swipe left\nwait 1\ntap 540 960\nwait 1\n"
      "drag 120 1368 940 1310\nwait 2\n"
      "load stanzetta\nwait 3\n");
  EXPECT_THAT(t, HasSubstr("shop: \"teddy\" owned (1 copy)"));
  EXPECT_THAT(t, HasSubstr("shop: \"pacifier\" owned (1 copy)"));
  EXPECT_THAT(after(t, "drag 120 1368 540 960"), HasSubstr("baby: has the pacifier"));
  const std::string shelf = after(t, "drag 120 1368 940 1310");
  EXPECT_THAT(shelf, HasSubstr("shelf: Teddy placed"));
  EXPECT_THAT(after(t, "load stanzetta", 2), HasSubstr("shelf: Teddy placed")) << "restored by the room record";
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

}  // namespace
