// The room's quilt and light played from the console. The sleeping baby opens and closes its eyes now and
// then: while they are open the quilt does not move, once they close a drag up pulls it over the baby, the item
// bar following (the rattle waits for the quilt to be down) and the save keeping it; loaded again, the room
// shows it up and a drag down folds it back. Over an awake baby it never moves. The light switch on the wall
// switches the lamp in the night and does nothing in the day, when the room keeps the lamp on itself.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* kAsleep = "clock set 2025-03-03 07:30\n";  // half an hour before the morning window
constexpr const char* kAwake = "clock set 2025-03-03 10:00\n";   // inside it
constexpr const char* kNight = "clock set 2025-03-03 23:00\n";
constexpr const char* kUp = "drag 540 650 540 1150\nwait 2\n";
constexpr const char* kDown = "drag 540 1100 540 600\nwait 2\n";
constexpr const char* kSwitch = "tap 380 1820\nwait 1\nget stanzetta GenerateChildren lighted\n";

// The eyes of a baby asleep in a room just loaded stay open for 15 s to 3 min, then close for 3 to 15 s.
constexpr int kEyesOpenAttempts = 5;  // drags up within the first 15 s, 2.5 s apart
constexpr int kAttempts = 80;         // drags up over 200 s: one lands while the eyes are closed

std::string repeated(const std::string& lines, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += lines;
  return s;
}

class BundledQuilt : public testing_support::BundledGame {
 protected:
  static std::string between(const std::string& t, const std::string& command, const std::string& next) {
    size_t from = t.find("> " + command + "\n");
    if (from == std::string::npos) return "";
    return t.substr(from, t.find("> " + next, from + 1) - from);
  }
  std::string save() const {
    std::ifstream in(appData / "save0", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(BundledQuilt, theSleepingBabyIsCoveredOnceItsEyesCloseAndTheSaveKeepsTheQuiltUntilItIsFoldedBack) {
  const std::string t = play(repeated(kUp, kAttempts) + "get room quilt\nget stanzetta GUIInfo quiltUp\n", kAsleep);
  EXPECT_THAT(upTo(t, "drag"), HasSubstr("quilt: folded back\n"));  // as a new room has it
  EXPECT_THAT(upTo(t, "drag"), HasSubstr("baby: asleep"));
  const std::string drags = after(t, "drag 540 650 540 1150");
  const std::string eyesOpen =
      drags.substr(0, drags.size() - after(t, "drag 540 650 540 1150", kEyesOpenAttempts + 1).size());
  EXPECT_THAT(eyesOpen, HasSubstr("> wait 2\n"));
  EXPECT_THAT(eyesOpen, Not(HasSubstr("quilt:"))) << "refused while the eyes are open";
  EXPECT_THAT(t, HasSubstr("quilt: let go, closing\n"));
  EXPECT_THAT(t, HasSubstr("quilt: pulled up over the baby\n"));
  EXPECT_THAT(t, HasSubstr("item bar: Rattle off\n"));
  EXPECT_THAT(t, Not(HasSubstr("quilt: let go, opening")));  // further drags up keep it over the baby
  EXPECT_THAT(t, HasSubstr("room.quilt = false\n"));
  EXPECT_THAT(t, HasSubstr("GUIInfo.quiltUp = true\n"));
  EXPECT_THAT(save(), HasSubstr("\"quilt\":false"));
  EXPECT_THAT(t, Not(HasSubstr("baby: touched")));  // the baby under the quilt takes taps, not drags
  EXPECT_THAT(t, Not(HasSubstr("error:")));

  const std::string again = play(std::string(kDown) + "get room quilt\n", kAsleep);
  EXPECT_THAT(upTo(again, "drag"), HasSubstr("quilt: pulled up over the baby\n"));
  const std::string down = after(again, "drag 540 1100 540 600");
  EXPECT_THAT(down, HasSubstr("quilt: let go, opening\n"));  // a covering quilt moves whatever the eyes do
  EXPECT_THAT(down, HasSubstr("quilt: folded back\n"));
  EXPECT_THAT(down, HasSubstr("item bar: Rattle on\n"));
  EXPECT_THAT(down, HasSubstr("room.quilt = true\n"));
  EXPECT_THAT(save(), HasSubstr("\"quilt\":true"));
}

// Over an awake baby the quilt keeps its place, and a drag that begins beside the quilt leaves it alone.
TEST_F(BundledQuilt, overAnAwakeBabyOrBesideTheQuiltADragLeavesItFoldedBack) {
  struct Case {
    const char* what;
    const char* clock;
    std::string drags;
  } cases[] = {
      {"the baby awake", kAwake, repeated(kUp, 10)},
      {"beside the quilt", kAsleep, "drag 900 650 900 1150\nwait 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string t = play(c.drags + "get room quilt\n", c.clock);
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
