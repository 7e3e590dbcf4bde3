// The bundled nursery: three newborns in their cots, moving by themselves, and a tap on the player's one;
// the bundled outdoor scene takes the baby out.
#include <gmock/gmock.h>

#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledNursery : public testing_support::BundledGame {
 protected:
  BundledNursery() { seed = "4"; }
  std::string play(const std::string& lines) { return playFromStart("wait 1\n" + lines); }
};

TEST_F(BundledNursery, theNewbornsLieInTheirCotsMoveByThemselvesAndThePlayersOneFeelsATap) {
  const std::string t = play("load Nursery\nwait 40\ntap 540 544\ntap 540 544\n");
  EXPECT_THAT(t, HasSubstr("-> Nursery"));
  EXPECT_EQ(count(t, "nursery: the player's newborn in cot 0"), 1) << t;
  EXPECT_EQ(count(t, "nursery: a newborn in cot "), 2) << t;
  // Every newborn moves on its own: each is seen changing its clip.
  for (const char* n : {"Newborn 0", "Newborn 1", "Newborn 2"})
    EXPECT_THAT(t, HasSubstr(std::string("nursery: ") + n + " plays \"")) << n;
  // The second tap comes while the first one's reaction is still to be shown.
  EXPECT_EQ(count(t, "baby: touched"), 1) << t;
  EXPECT_THAT(t, Not(HasSubstr("error:")));
  EXPECT_THAT(t, Not(HasSubstr("warning:")));
}

TEST_F(BundledNursery, theOutdoorSceneTakesTheBabyOut) {
  const std::string t = play("load Outdoor\nwait 2\n");
  EXPECT_THAT(t, HasSubstr("-> Outdoor"));
  EXPECT_THAT(t, HasSubstr("outdoor: the baby is out"));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
  EXPECT_THAT(t, Not(HasSubstr("warning:")));
}

}  // namespace
