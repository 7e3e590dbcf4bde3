// The room's music and free look played from the console: look names the playing track and the camera's
// pose, the clock across the evening brings the night list, the rotation button and a drag turn the camera
// within its limits, and the free look leaves the room's other drags alone while it is off.
#include <gmock/gmock.h>

#include <regex>
#include <sstream>

#include "bundled_fixture.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

class BundledFreeLook : public testing_support::BundledGame {
 protected:
  // The room at ten in the morning, with its day list.
  std::string play(const std::string& commands) { return BundledGame::play(commands, "clock set 2025-03-03 10:00\n"); }
  // The room camera's line of a look.
  static std::string cameraLine(const std::string& t) {
    const size_t at = t.find("  Main Camera [");
    return at == std::string::npos ? "" : t.substr(at, t.find('\n', at) - at);
  }
};

TEST_F(BundledFreeLook, lookNamesTheDayTrackAndTheClockAcrossTheEveningBringsANightTrack) {
  const std::string t = play("wait 3\nlook\nclock set 2025-03-03 20:30\nwait 200\nlook\n");
  EXPECT_THAT(cameraLine(after(t, "look")), ContainsRegex("music \"stanzetta/music/day[12]\" \\(day track\\) playing"));
  EXPECT_THAT(cameraLine(after(t, "look", 2)),
              ContainsRegex("music \"stanzetta/music/night1\" \\(night track\\) playing"));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

TEST_F(BundledFreeLook, theRotationButtonAndADragTurnTheCameraWithinItsLimitsAndTheBackKeyGlidesItBack) {
  const std::string t = play(
      "drag 600 1500 950 1600\nlook\n"                                         // free look off: the drag turns nothing
      "tap 972 1140\ndrag 1000 1500 100 1500\npinch 540 1500 300 900\nlook\n"  // on: turned and zoomed to the limits
      "back\nwait 2\nlook\n");
  EXPECT_THAT(cameraLine(after(t, "look")), HasSubstr("free look off, turned (0.0, 0.0, 0.0), field of view 60.0"));
  EXPECT_THAT(cameraLine(after(t, "look", 2)), HasSubstr("free look on, turned (0.0, 35.0, 0.0), field of view 35.0"));
  EXPECT_THAT(cameraLine(after(t, "look", 3)), HasSubstr("free look off, turned (0.0, 0.0, 0.0), field of view 60.0"));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

}  // namespace
