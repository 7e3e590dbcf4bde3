// The bundled room's tutorial, played from the console as a player meets it: the doctor's pages, the hand at
// the item bar, the drag that opens it, the last stage and the saved end of the tutorial; and a tutorial left
// for another scene half-way, which leaves nothing locked and starts again on the next visit.
#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/session.h"
#include "support/world_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class RoomTutorial : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    useShippedScene("stanzetta");
    writeFile("project.json", R"({"firstScene": "stanzetta"})");
    writeScene("Hall",
               R"({"objects": [{"name": "Hall", "components": [{"type": "SwapScene", "sceneName": "Hall"}]}]})");
  }
  // One console session over the bundled room; the readable transcript is kept in `out`.
  int play(const std::vector<std::string>& commands) {
    std::string input;
    for (const std::string& c : commands) input += c + "\n";
    std::vector<std::string> args{"--data-root", root.string(), "--data-dir",   appData.string(),
                                  "--seed",      "1",           "--interactive"};
    std::string error;
    auto options = host::parseOptions(args, error);
    EXPECT_TRUE(options) << error;
    std::istringstream in(input);
    std::ostringstream text;
    const int code = host::run(*options, in, text);
    out = text.str();
    return code;
  }
  // The transcript's lines that hold `what`, in order.
  std::vector<std::string> linesWith(const std::string& what) const {
    std::vector<std::string> found;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);)
      if (l.find(what) != std::string::npos) found.push_back(l.substr(l.find(']') + 2));
    return found;
  }
  // Whether the texts appear in this order in the transcript.
  bool inOrder(const std::vector<std::string>& texts) const {
    size_t at = 0;
    for (const std::string& t : texts) {
      at = out.find(t, at);
      if (at == std::string::npos) return false;
    }
    return true;
  }
  std::string out;
};

const std::vector<std::string> kEnterTutorial{"set game withTutorial true", "wait 1", "load stanzetta", "wait 4"};
const std::vector<std::string> kWelcome{"tap 540 960", "wait 1", "tap 540 960", "wait 4", "tap 540 960",
                                        "tap 540 960", "wait 1", "tap 540 960", "wait 1"};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST_F(RoomTutorial, theDoctorSpeaksTheHandShowsTheBarAndThePlayersDragEndsTheTutorial) {
  ASSERT_EQ(
      play(joined({kEnterTutorial,
                   kWelcome,
                   {"tap 540 960", "wait 8", "drag 54 560 54 60", "wait 3", "tap 540 960", "wait 1", "tap 540 960",
                    "wait 5", "tap 540 960", "wait 3", "get game withTutorial", "get game withAccount"}})),
      0);
  EXPECT_TRUE(inOrder({"script: tutorial on",
                       "script: stage 1 Welcome",
                       "doctor: \"Hello! I am the nursery's doctor",
                       "doctor: shown in full",
                       "doctor: \"This is your baby's room",
                       "doctor: \"When you have read what I say",
                       "script: stage 2 Bar",
                       "doctor: \"What you need is in the bar on the left",
                       "script: SequenceExpandBar",
                       "item bar: closed",
                       "hand: shown at 120, 1308",
                       "hand: hidden at 120, 468",
                       "> drag 54 560 54 60",
                       "item bar: open",
                       "script: stage 3 End",
                       "doctor: \"Well done!",
                       "doctor: \"Keep an eye on the day's objectives",
                       "script: tutorial over",
                       "game.withTutorial = false",
                       "game.withAccount = true"}))
      << out;
  // Each page's first tap came while its text was still being revealed: the page is shown in full at once.
  const auto full = linesWith("doctor: shown in full");
  EXPECT_GE(full.size(), 6u) << out;
  // The hand shows the swipe until the bar is open, then goes.
  const auto hand = linesWith("hand:");
  ASSERT_FALSE(hand.empty());
  EXPECT_THAT(hand.back(), HasSubstr("hidden")) << out;
  EXPECT_FALSE(inOrder({"script: stage 3 End", "hand: shown"})) << out;
  EXPECT_THAT(out, Not(HasSubstr("error:")));
  EXPECT_THAT(out, Not(HasSubstr("warning:")));
}

// Left for another scene while the hand waits for the player, and back: the tutorial is still saved as on and
// starts again from the first stage, the bar works again once it is over, and nothing was left locked.
TEST_F(RoomTutorial, leftHalfWayItStartsAgainOnTheNextVisitWithNothingLocked) {
  ASSERT_EQ(play(joined(
                {kEnterTutorial,
                 kWelcome,
                 {"tap 540 960", "wait 4", "load Hall", "wait 2", "get game withTutorial", "load stanzetta", "wait 4"},
                 kWelcome,
                 {"tap 540 960", "wait 8", "drag 54 560 54 60", "wait 3", "tap 540 960", "wait 1", "tap 540 960",
                  "wait 5", "tap 540 960", "wait 3", "drag 120 1128 540 960", "wait 3"}})),
            0);
  EXPECT_EQ(linesWith("script: stage 1 Welcome").size(), 2u) << out;
  EXPECT_TRUE(inOrder({"script: stage 2 Bar", "> load Hall", "game.withTutorial = true", "script: stage 1 Welcome",
                       "script: stage 2 Bar", "script: tutorial over", "baby: Wash dropped"}))
      << out;
  EXPECT_THAT(out, Not(HasSubstr("error:")));
}

}  // namespace
