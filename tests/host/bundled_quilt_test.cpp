// The room's quilt and light played from the console. Over the sleeping baby a drag up pulls the quilt over
// it and a drag down folds it back, the item bar following each state (the rattle waits for the quilt to be
// down) and the room record keeping it; over an awake baby the quilt does not move. The light switch on the
// wall switches the lamp in the night and does nothing in the day, when the room keeps the lamp on itself.
#include <gmock/gmock.h>

#include <sstream>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* kAsleep = "clock set 2025-03-03 07:30\n";  // before the morning window
constexpr const char* kAwake = "clock set 2025-03-03 10:00\n";   // inside it
constexpr const char* kNight = "clock set 2025-03-03 23:00\n";
constexpr const char* kUp = "drag 540 650 540 1150\nwait 2\n";
constexpr const char* kDown = "drag 540 1100 540 600\nwait 2\n";
constexpr const char* kSwitch = "tap 380 1820\nwait 1\nget stanzetta GenerateChildren lighted\n";

class BundledQuilt : public testing_support::BundledGame {
 protected:
  static std::string between(const std::string& t, const std::string& command, const std::string& next) {
    size_t from = t.find("> " + command + "\n");
    if (from == std::string::npos) return "";
    return t.substr(from, t.find("> " + next, from + 1) - from);
  }
};

TEST_F(BundledQuilt, overTheSleepingBabyADragUpPullsTheQuiltOverItAndADragDownFoldsItBack) {
  const std::string t = play(std::string(kUp) +
                                 "get stanzetta/Cot/Quilt DragAnimation expanded\nget room quilt\n"
                                 "get stanzetta GUIInfo quiltUp\n" +
                                 kDown + "get stanzetta/Cot/Quilt DragAnimation expanded\nget room quilt\n",
                             kAsleep);
  EXPECT_THAT(upTo(t, "drag"), HasSubstr("quilt: folded back\n"));  // as a new room has it
  EXPECT_THAT(upTo(t, "drag"), HasSubstr("baby: asleep"));
  const std::string up = between(t, "drag 540 650 540 1150", "drag 540 1100");
  EXPECT_THAT(up, HasSubstr("quilt: let go, closing\n"));
  EXPECT_THAT(up, HasSubstr("quilt: pulled up over the baby\n"));
  EXPECT_THAT(up, HasSubstr("item bar: Rattle off\n"));
  EXPECT_THAT(up, HasSubstr("DragAnimation.expanded = false\n"));
  EXPECT_THAT(up, HasSubstr("room.quilt = false\n"));  // saved as covering the baby
  EXPECT_THAT(up, HasSubstr("GUIInfo.quiltUp = true\n"));
  const std::string down = after(t, "drag 540 1100 540 600");
  EXPECT_THAT(down, HasSubstr("quilt: let go, opening\n"));
  EXPECT_THAT(down, HasSubstr("quilt: folded back\n"));
  EXPECT_THAT(down, HasSubstr("item bar: Rattle on\n"));
  EXPECT_THAT(down, HasSubstr("DragAnimation.expanded = true\n"));
  EXPECT_THAT(down, HasSubstr("room.quilt = true\n"));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

// The quilt keeps its place over an awake baby, and a drag that begins beside the quilt leaves it alone.
TEST_F(BundledQuilt, overAnAwakeBabyOrBesideTheQuiltADragLeavesItFoldedBack) {
  struct Case {
    const char* what;
    const char* clock;
    const char* drag;
  } cases[] = {
      {"the baby awake", kAwake, kUp},
      {"beside the quilt", kAsleep, "drag 900 650 900 1150\nwait 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string t = play(std::string(c.drag) + "get room quilt\n", c.clock);
    const std::string rest = t.substr(t.find("> drag"));
    EXPECT_THAT(rest, Not(HasSubstr("quilt: let go")));
    EXPECT_THAT(rest, Not(HasSubstr("quilt: pulled up")));
    EXPECT_THAT(rest, HasSubstr("room.quilt = true\n"));
  }
}

TEST_F(BundledQuilt, theLightSwitchTurnsTheLampOnAndOffInTheNightAndNotInTheDay) {
  const std::string night = play(std::string(kSwitch) + kSwitch, kNight);
  EXPECT_THAT(upTo(night, "tap"), HasSubstr("room: lamp off\n"));
  const std::string first = between(night, "tap 380 1820", "tap 380 1820");
  EXPECT_THAT(first, HasSubstr("room: lamp on\n"));
  EXPECT_THAT(first, HasSubstr("GenerateChildren.lighted = true\n"));
  const std::string second = after(night, "tap 380 1820", 2);
  EXPECT_THAT(second, HasSubstr("room: lamp off\n"));
  EXPECT_THAT(second, HasSubstr("GenerateChildren.lighted = false\n"));
  EXPECT_THAT(night, Not(HasSubstr("error:")));

  const std::string day = play(kSwitch, kAwake);
  EXPECT_THAT(upTo(day, "tap"), HasSubstr("room: lamp on\n"));  // the room's own lamp in the day
  const std::string tapped = after(day, "tap 380 1820");
  EXPECT_THAT(tapped, Not(HasSubstr("room: lamp")));
  EXPECT_THAT(tapped, HasSubstr("GenerateChildren.lighted = false\n"));
}

}  // namespace
