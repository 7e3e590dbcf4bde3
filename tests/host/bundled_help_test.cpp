// The room's help button played from the console on the bundled room: a press plays the doctor's advice for
// the moment, page by page, and once it has ended the button takes the next press.
#include <gmock/gmock.h>

#include <string>

#include "bundled_fixture.h"

namespace {

using testing::AnyOf;
using testing::HasSubstr;
using testing::Not;

class BundledHelp : public testing_support::BundledGame {
 protected:
  static constexpr const char* kPress = "tap 770 1820\nwait 2\n";
  static constexpr const char* kPages =
      "tap 540 960\nwait 1\ntap 540 960\nwait 2\ntap 540 960\nwait 1\ntap 540 960\nwait 2\n";
};

TEST_F(BundledHelp, aPressPlaysTheAdviceDueNowAndTheButtonTakesTheNextOneAfterIt) {
  // At nine in the morning of the first day the feed, the bath and the diaper are due.
  const std::string t = play(std::string(kPress) + kPages + kPress);
  EXPECT_THAT(t, AnyOf(HasSubstr("doctor: \"It is bath time."), HasSubstr("doctor: \"Your baby is hungry."),
                       HasSubstr("doctor: \"Time to look at the diaper.")));
  EXPECT_THAT(t, Not(HasSubstr("Everything your baby needs")));  // the room's advice yields to the due care
  const std::string fromFirst = after(t, "tap 770 1820");
  const std::string first = fromFirst.substr(0, fromFirst.find("> tap 770 1820", 1));
  EXPECT_THAT(first, HasSubstr("script: help plays"));
  EXPECT_THAT(first, HasSubstr("script: help ends"));
  EXPECT_THAT(after(t, "tap 770 1820", 2), HasSubstr("script: help plays"));
  EXPECT_THAT(t, Not(HasSubstr("error")));
}

TEST_F(BundledHelp, aPressWhileAdviceIsSpeakingIsIgnored) {
  const std::string t = play(std::string(kPress) + kPress + "wait 1\n");
  const std::string second = after(t, "tap 770 1820", 2);
  EXPECT_THAT(second, Not(HasSubstr("script: help plays")));
  EXPECT_THAT(t, Not(HasSubstr("error")));
}

TEST_F(BundledHelp, atNightWithTheLightOutTheAdviceIsToLetTheBabySleep) {
  const std::string t = play(std::string(kPress) + kPages, "clock set 2025-01-01 23:30\n");
  EXPECT_THAT(t, HasSubstr("doctor: \"It is night, and your baby needs its sleep."));
  EXPECT_THAT(t, Not(HasSubstr("error")));
}

}  // namespace
