// The bath played from the console on the bundled room: the tub dropped on the bath spot, the basin's lid
// dragged open, the soap tapped and the sponge dragged over the baby. A finished bath counts once on the wash
// objective and hands the baby to the changing table; a bath left early, or one that is not due, leaves the
// baby in the room as it was.
#include <gmock/gmock.h>

#include <regex>
#include <string>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class BundledBath : public testing_support::BundledGame {
 protected:
  static constexpr const char* kWash = "get stanzetta/Objectives/Wash ObjectiveWash _param\n";
  static std::string enterAndOpen() { return "drag 120 888 930 350\nwait 3\ndrag 802 770 777 1040\nwait 3\n"; }
  static std::string rub() { return "tap 960 570\nwait 0.6\ntap 960 570\nwait 1\ndrag 960 760 700 760 6\nwait 1\n"; }
  // The baths counted on the wash objective in the n-th reading of it.
  static int baths(const std::string& t, int n) {
    std::string rest = t;
    int count = -1;
    for (int i = 0; i < n; ++i) {
      std::smatch m;
      if (!std::regex_search(rest, m, std::regex("ObjectiveWash._param = \"[0-9]+ [0-9]+ ([0-9]+)\""))) return -1;
      count = std::stoi(m[1]);
      rest = m.suffix().str();
    }
    return count;
  }
};

TEST_F(BundledBath, aFinishedBathCountsOnceAndHandsTheBabyToTheChangingTable) {
  const std::string t = play(std::string(kWash) + enterAndOpen() + rub() + rub() + rub() + "wait 3\n" + kWash +
                             "get stanzetta/ChangingTable/Top/Baby Transform position\nback\nwait 4\n"
                             "get stanzetta/Baby Transform position\n");
  EXPECT_THAT(t, HasSubstr("bath: lid opened"));
  EXPECT_THAT(t, HasSubstr("baby: is in the bath"));
  EXPECT_THAT(t, HasSubstr("bath: 4.0 of 12.0 s rubbed"));  // a drag counts at most 4 s
  EXPECT_THAT(t, HasSubstr("bath: 12.0 of 12.0 s rubbed"));
  EXPECT_EQ(baths(t, 2), baths(t, 1) + 1);
  const std::string handedOver = after(t, "wait 3", 2);
  EXPECT_THAT(handedOver, HasSubstr("baby: is out of the bath"));
  EXPECT_THAT(handedOver, HasSubstr("changing table: inside"));
  EXPECT_THAT(handedOver, HasSubstr("baby: is on the changing table"));
  EXPECT_THAT(handedOver, HasSubstr("hair bar: open, "));
  EXPECT_THAT(handedOver, HasSubstr(" styles, the current one ticked"));
  EXPECT_THAT(handedOver, HasSubstr("stanzetta/ChangingTable/Top/Baby Transform.position"));
  const std::string left = after(t, "back");
  EXPECT_THAT(left, HasSubstr("baby: leaves the changing table"));
  EXPECT_THAT(left, HasSubstr("hair bar: closed"));
  EXPECT_THAT(left, HasSubstr("stanzetta/Baby Transform.position"));
  EXPECT_THAT(t, Not(HasSubstr("error")));
}

TEST_F(BundledBath, aBathLeftEarlyBringsTheBabyBackAndTheNextOneStartsFromNothing) {
  const std::string t = play(std::string(kWash) + enterAndOpen() + rub() + "back\nwait 4\n" + kWash +
                             "get stanzetta/Baby Transform position\n" + enterAndOpen() + rub());
  const std::string left = after(t, "back");
  EXPECT_THAT(left, HasSubstr("bath: leaving"));
  EXPECT_THAT(left, HasSubstr("baby: is out of the bath"));
  EXPECT_THAT(left, HasSubstr("stanzetta/Baby Transform.position"));
  EXPECT_THAT(t, Not(HasSubstr("changing table: entering")));
  EXPECT_EQ(baths(t, 2), baths(t, 1));
  EXPECT_THAT(left, HasSubstr("baby: is in the bath"));  // the second bath
  EXPECT_THAT(left, HasSubstr("bath: 4.0 of 12.0 s rubbed"));
  EXPECT_THAT(t, Not(HasSubstr("error")));
}

TEST_F(BundledBath, theLidOpensOutsideTheBathHoursButNoBathStarts) {
  const std::string t =
      play(enterAndOpen() + "tap 960 570\nwait 0.6\ntap 960 570\nwait 1\n", "clock set 2025-01-01 22:00\n");
  EXPECT_THAT(t, HasSubstr("bath: lid opened"));
  EXPECT_THAT(t, Not(HasSubstr("baby: is in the bath")));
  EXPECT_THAT(t, Not(HasSubstr("bath: soap ready")));  // the soap is for a bath under way
  EXPECT_THAT(t, Not(HasSubstr("error")));
}

}  // namespace
