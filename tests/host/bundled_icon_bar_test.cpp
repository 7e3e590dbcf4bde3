// The room's sliding icon bar played from the console: it waits below the bottom edge until a quick swipe up
// from the bottom middle, slides away on a swipe down or when left alone, lets the eye be dropped on the baby,
// and the walks icon's sub-bar gives the pram, which unfolds on its handle before the walk button takes the
// baby out.
#include <gmock/gmock.h>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* kOpen = "swipe 500 40 500 160\nwait 0.5\n";

class BundledIconBar : public testing_support::BundledGame {};

TEST_F(BundledIconBar, aSwipeUpSlidesItInAndASwipeDownOrTheIdleTimeSlidesItAway) {
  const std::string t = play(std::string("drag 560 300 540 960\nwait 1\n") +  // hidden: the eye is not there
                             "swipe 500 300 500 420\nwait 0.5\n" +            // from above the strip: nothing
                             kOpen + "swipe 500 160 500 40\nwait 0.5\n" + kOpen + "wait 7\n");
  EXPECT_THAT(upTo(t, "swipe 500 40 500 160"), Not(HasSubstr("icon bar: open")));
  EXPECT_THAT(upTo(t, "swipe 500 40 500 160"), Not(HasSubstr("Observe selected")));
  const std::string opened = after(t, "swipe 500 40 500 160");
  EXPECT_THAT(upTo(opened, "swipe 500 160 500 40"), HasSubstr("icon bar: open"));
  EXPECT_THAT(upTo(after(opened, "swipe 500 160 500 40"), "swipe 500 40 500 160"), HasSubstr("icon bar: hidden"));
  const std::string again = after(t, "swipe 500 40 500 160", 2);
  EXPECT_THAT(upTo(again, "wait 7"), HasSubstr("icon bar: open"));
  EXPECT_THAT(after(again, "wait 7"), HasSubstr("icon bar: hidden"));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

TEST_F(BundledIconBar, theEyeDroppedOnTheBabyIsSelectedAndOneDroppedElsewhereComesBack) {
  const std::string t =
      play(std::string(kOpen) + "drag 560 300 200 1700\nwait 0.5\nlook\n" + kOpen + "drag 560 300 540 960\nwait 1\n");
  EXPECT_THAT(upTo(t, "look"), Not(HasSubstr("selected")));
  EXPECT_THAT(after(t, "look"), HasSubstr("Observe [ScreenPicture, DraggableIcon, Observe] screen (506, 247)"));
  EXPECT_THAT(after(t, "drag 560 300 540 960"), HasSubstr("icon bar: Observe selected"));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

TEST_F(BundledIconBar, theWalksSubBarGivesThePramWhichUnfoldsAndItsWalkButtonTakesTheBabyOut) {
  const std::string t = play(std::string(kOpen) +
                                 "tap 756 300\nwait 0.5\n"
                                 "drag 756 490 880 640\nwait 1\n"
                                 "drag 872 544 872 900\nwait 1\n"
                                 "tap 330 200\nwait 1.5\n",
                             "wait 3\ntap 540 960\nwait 3\n");  // through the loader, which brings the scene manager
  EXPECT_THAT(upTo(after(t, "tap 756 300"), "drag 756 490 880 640"), HasSubstr("walks bar: open"));
  const std::string dragged = upTo(after(t, "drag 756 490 880 640"), "drag 872 544 872 900");
  EXPECT_THAT(dragged, HasSubstr("icon bar: Pram selected"));
  EXPECT_THAT(dragged, HasSubstr("pram: out"));
  EXPECT_THAT(dragged, HasSubstr("walks bar: hidden"));
  EXPECT_THAT(upTo(after(t, "drag 872 544 872 900"), "tap 330 200"), HasSubstr("pram: stage 3 at 100 %"));
  EXPECT_THAT(after(t, "tap 330 200"), HasSubstr("scene: stanzetta -> passeggiata"));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

}  // namespace
