// The pram walk's picture help played from the console on the bundled walk: its button opens the pictures,
// the walk holds still for exactly as long as they show, and taps step through them and close the show.
#include <gmock/gmock.h>

#include <regex>
#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledWalkSlides : public testing_support::BundledGame {
 protected:
  // The pram's distance along the road in the n-th reading of its position.
  static double along(const std::string& t, int n) {
    std::string rest = t;
    double z = -1;
    for (int i = 0; i < n; ++i) {
      std::smatch m;
      if (!std::regex_search(rest, m, std::regex(R"(Pram Transform.position = \[[^,]+,[^,]+,([^\]]+)\])"))) return -1;
      z = std::stod(m[1]);
      rest = m.suffix().str();
    }
    return z;
  }
};

TEST_F(BundledWalkSlides, theWalkHoldsStillWhileThePicturesShowAndGoesOnAfterTheLast) {
  constexpr const char* kWhere = "get passeggiata/Pram Transform position\n";
  const std::string t =
      play(std::string("load passeggiata\nwait 6\n") + kWhere + "tap 810 1820\nwait 1\n" + kWhere + "wait 2\n" +
           kWhere + "tap 540 960\nwait 0.6\ntap 540 960\nwait 0.6\ntap 540 960\nwait 4\n" + kWhere);
  EXPECT_THAT(t, HasSubstr("walk help: open, the walk paused"));
  EXPECT_THAT(t, HasSubstr("walk help: picture 3 of 3"));
  EXPECT_THAT(t, HasSubstr("walk help: closed"));
  EXPECT_THAT(t, HasSubstr("walk help: the walk goes on"));
  const double before = along(t, 1), shown = along(t, 2), later = along(t, 3), after = along(t, 4);
  ASSERT_GT(before, 0) << "the walk was under way";
  EXPECT_NEAR(later, shown, 1e-4) << "held while the pictures show";
  EXPECT_GT(after, later + 0.5) << "moving again after the show";
  EXPECT_THAT(t, Not(HasSubstr("error")));
}

}  // namespace
