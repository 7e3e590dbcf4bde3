// The room's toy car and baby walker played from the console: the toy viewer gives each toy, which dropped on
// the baby starts its game. The car is driven with the forward lever at the bottom left and the steering at
// the bottom right; after its last coin the run counts, the game closes itself and the coins are booked. The
// walker walks its path by itself, stops at an obstacle until the obstacle is dragged away, and at the end of
// the path counts its run and books its coins; the back button leaves earlier and books nothing. Each game has
// help pictures over it: the car opens them by itself on its first run, the walker from its help button.
#include <gmock/gmock.h>

#include <regex>
#include <string>
#include <vector>

#include "bundled_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// The three help pictures tapped through.
constexpr const char* kThroughTheHelp = "tap 540 960\nwait 0.6\ntap 540 960\nwait 0.6\ntap 540 960\nwait 1\n";

struct ToyGame {
  const char* label;
  const char* toy;
  int viewerSteps;                 // swipes in the toy viewer from the rattle to the toy
  std::string afterPlacing;        // what the game needs first (the car's help opens by itself on its first run)
  std::string toTheEnd;            // a run played to its end
  std::vector<std::string> lines;  // what that run shows
  std::string beforeLeaving;       // a short play before the back button
  std::string openHelp;            // the help pictures opened during a run (empty: they open by themselves)
};

std::ostream& operator<<(std::ostream& os, const ToyGame& g) { return os << g.label; }

// The forward lever pushed up and held for a while, pulled down and held, and the steering to one side.
const std::string kDrive =
    "drag 374 461 374 760 3\nwait 1\ndrag 374 461 374 160 3\nwait 1\ndrag 374 461 374 760 3\nwait 1\n"
    "drag 873 627 1000 627 1\nwait 1\ndrag 374 461 374 160 3\nwait 1\ndrag 374 461 374 760 3\n";
// The obstacle ahead of the walker (on either path the camera rides behind it) dragged off to the left.
const std::string kClearTheWay = "drag 540 850 150 850 1\nwait 1\n";

const ToyGame kGames[] = {
    {"car",
     "Car",
     2,
     kThroughTheHelp,
     kDrive + "wait 30\n",
     {"car: in the car", "car: driving", "car: run complete, run 1 of the day"},
     "drag 374 461 374 760 2\nwait 1\n",
     ""},
    {"walker",
     "Walker",
     3,
     "",
     "wait 14\n" + kClearTheWay + "wait 30\n",
     {"walker: walking", "walker: blocked by an obstacle", "walker: the way is clear",
      "walker: the end of the path, run 1 of the day"},
     "wait 4\n",
     "wait 2\ntap 300 1820\nwait 1\n"},
};

class BundledToyGame : public testing_support::BundledGame, public testing::WithParamInterface<ToyGame> {
 protected:
  // The toy viewer from the rattle's button, stepped on to the toy, the toy chosen and dropped on the baby.
  static std::string place() {
    std::string s = "get objects unusedCoins\ntap 120 1368\nwait 1\n";
    for (int i = 0; i < GetParam().viewerSteps; ++i) s += "swipe right\nwait 1\n";
    return s + "tap 540 960\nwait 1\ndrag 120 1368 540 960\nwait 5\n" + GetParam().afterPlacing;
  }
  static int paid(const std::string& t, const std::string& label) {
    std::smatch m;
    if (!std::regex_search(t, m, std::regex(label + ": left, ([0-9]+) coins? paid"))) return -1;
    return std::stoi(m[1]);
  }
};

TEST_P(BundledToyGame, aRunPlayedToItsEndCountsAndClosesItselfBookingItsCoins) {
  const ToyGame& g = GetParam();
  const std::string t = play(place() + g.toTheEnd + "get objects unusedCoins\n");
  EXPECT_THAT(t, HasSubstr(std::string("toys: closed, \"") + g.toy + "\" chosen"));
  for (const std::string& line : g.lines) EXPECT_THAT(t, HasSubstr(line));
  const int booked = paid(t, g.label);
  ASSERT_GE(booked, 0) << t;
  EXPECT_EQ(coins(t, 2), coins(t, 1) + booked);
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

TEST_P(BundledToyGame, leftByTheBackButtonItBooksNothing) {
  const ToyGame& g = GetParam();
  const std::string t = play(place() + g.beforeLeaving + "tap 120 1820\nwait 3\nget objects unusedCoins\n");
  EXPECT_THAT(after(t, "tap 120 1820"), HasSubstr(std::string(g.label) + ": left before the end, nothing paid"));
  EXPECT_EQ(coins(t, 2), coins(t, 1));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

TEST_P(BundledToyGame, itsHelpPicturesShowOverTheGameOneAfterAnotherAndClose) {
  const ToyGame& g = GetParam();
  const std::string help = std::string(g.label) + " help: ";
  const std::string t = play(place() + (g.openHelp.empty() ? "" : g.openHelp + kThroughTheHelp));
  EXPECT_THAT(t, HasSubstr(help + "open"));
  EXPECT_THAT(t, HasSubstr(help + "picture 3 of 3"));
  EXPECT_THAT(t, HasSubstr(help + "closed"));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

INSTANTIATE_TEST_SUITE_P(CarAndWalker, BundledToyGame, testing::ValuesIn(kGames),
                         [](const testing::TestParamInfo<ToyGame>& i) { return std::string(i.param.label); });

}  // namespace
