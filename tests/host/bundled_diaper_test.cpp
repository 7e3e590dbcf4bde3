// The room's diaper change played from the console: the tub (the bar's observing item) dropped on the baby
// opens the diaper viewer, on the dirty diaper among the clean ones while a change is due, or on the clean one
// alone. Only closing the viewer on a clean diaper changes it, and the change is paid once.
#include <gmock/gmock.h>

#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* kCheck = "drag 120 888 540 960\nwait 1\n";  // the tub dropped on the baby
constexpr const char* kDiaper = "get stanzetta/Objectives/DiaperMorning ObjectiveDiaper _param\n";

class BundledDiaper : public testing_support::BundledGame {};

TEST_F(BundledDiaper, aDueChangeIsDoneOnlyByChoosingACleanDiaperInTheViewerAndPaidOnce) {
  const std::string t = play(std::string("get objects unusedCoins\n") + kCheck + "back\nwait 1\n" +
                                 kDiaper +                                     // backed out on the dirty one
                                 kCheck + "tap 540 960\nwait 2\n" + kDiaper +  // the dirty one chosen again
                                 kCheck + "swipe right\nwait 1\ntap 540 960\nwait 2\n" + kDiaper +
                                 "get objects unusedCoins\nget game diaperHelpDone\n" + kCheck +
                                 "tap 540 960\nwait 2\nget objects unusedCoins\n",  // changed already
                             "clock set 2025-01-01 09:30\n");
  const std::string open = after(t, "drag 120 888 540 960");
  EXPECT_THAT(open.substr(0, open.find("> back")), HasSubstr("diapers: open, \"Dirty\" at the centre"));
  const std::string backedOut = after(t, "back");
  EXPECT_THAT(backedOut, HasSubstr("diapers: closed by the back key"));
  EXPECT_THAT(upTo(backedOut, "swipe right"), Not(HasSubstr("diaperMorning done")));
  EXPECT_THAT(upTo(backedOut, "swipe right"), Not(HasSubstr("ObjectiveDiaper._param = \"1")));
  EXPECT_THAT(upTo(after(t, "tap 540 960"), "swipe right"), HasSubstr("diapers: closed, \"Dirty\" chosen"));

  const std::string changed = after(t, "swipe right");
  EXPECT_THAT(changed, HasSubstr("diapers: \"Clean\" at the centre"));
  EXPECT_THAT(changed, HasSubstr("objectives: diaperMorning done, +100 parent points, +50 happy points, +2 coins"));
  EXPECT_THAT(changed, HasSubstr("ObjectiveDiaper._param = \"1 0\""));
  EXPECT_THAT(changed, HasSubstr("game.diaperHelpDone = true"));
  EXPECT_EQ(coins(changed), coins(t) + 2);

  // Once changed, the next look shows the clean diaper alone, and choosing it pays nothing more.
  const std::string again = after(t, "drag 120 888 540 960", 4);
  EXPECT_THAT(again, HasSubstr("diapers: open, \"Clean\" at the centre"));
  EXPECT_EQ(coins(again), coins(changed));
  EXPECT_EQ(count(t, "diaperMorning done"), 1);
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

TEST_F(BundledDiaper, beforeTheDiaperIsDirtyTheCleanOneShowsAloneAndChoosingItCompletesNothing) {
  const std::string t = play(std::string(kCheck) + "swipe right\nwait 1\ntap 540 960\nwait 2\n" + kDiaper,
                             "clock set 2025-01-01 06:30\n");
  EXPECT_THAT(t, HasSubstr("diapers: open, \"Clean\" at the centre"));
  EXPECT_THAT(t, Not(HasSubstr("\"Dirty\" at the centre")));  // no swiping to the dirty one
  EXPECT_THAT(t, HasSubstr("diapers: closed, \"Clean\" chosen"));
  EXPECT_THAT(t, Not(HasSubstr("diaperMorning done")));
  EXPECT_THAT(t, HasSubstr("ObjectiveDiaper._param = \"0 "));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

}  // namespace
