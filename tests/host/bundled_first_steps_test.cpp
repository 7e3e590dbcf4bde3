// The room's first-steps game played from the console: the tummy-time item dropped on the play mat at the foot
// of the screen enters it behind a fade; the game's baby walks about the mat with three lives, and sub-games
// interrupt the walk. Left alone every sub-game fails and costs a life; the third loss ends the game, which
// closes itself and counts no run. A player who touches the points of each touch-in-order sub-game where the
// screen shows them solves all four, and the walk to its end wins and counts a run. The back button at the top
// left leaves at any time.
#include <gmock/gmock.h>

#include <deque>
#include <functional>
#include <regex>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "bundled_fixture.h"
#include "host/session.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Console lines handed to the host one at a time, each chosen when the host asks for it.
class LineByLine : public std::streambuf {
 public:
  explicit LineByLine(std::function<std::string()> next) : next_(std::move(next)) {}

 protected:
  int underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    line_ = next_();
    if (line_.empty()) return traits_type::eof();
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::function<std::string()> next_;
  std::string line_;
};

// The transcript from the first line holding `what` on; empty without one.
std::string from(const std::string& t, const std::string& what) {
  const size_t at = t.find(what);
  return at == std::string::npos ? "" : t.substr(at);
}

int occurrences(const std::string& t, const std::string& what) {
  int n = 0;
  for (size_t at = t.find(what); at != std::string::npos; at = t.find(what, at + 1)) ++n;
  return n;
}

class BundledFirstSteps : public testing_support::BundledGame {
 protected:
  static constexpr const char* kEnter = "drag 120 648 510 135\nwait 3\n";
  static constexpr const char* kRuns = "get stanzetta/Objectives/FirstSteps ObjectiveCrawling _param\n";

  // The centres of the touch points the last look shows, in the order they were placed.
  static std::vector<std::string> taps(const std::string& t) {
    std::vector<std::string> out;
    const std::string look = t.substr(t.rfind("> look"));
    const std::string points = look.substr(look.find("FirstStepsPoints ["));
    static const std::regex point(
        R"(\n +ButtonSample \[[^\]]*\] screen \((-?[0-9]+), (-?[0-9]+)\) ([0-9]+) x ([0-9]+))");
    for (std::sregex_iterator m(points.begin(), points.end(), point), end; m != end; ++m)
      out.push_back("tap " + std::to_string(std::stoi((*m)[1]) + std::stoi((*m)[3]) / 2) + " " +
                    std::to_string(std::stoi((*m)[2]) + std::stoi((*m)[4]) / 2));
    return out;
  }

  // A game with the seed 3, whose game plays touch in order, each sub-game's points touched where the screen
  // shows them once they are all placed; then the walk to the end. Should a game bring another kind (the seeds
  // of the room's timeline have moved), the back button leaves it before its sub-game ends and the mat is used
  // again, until a game of touch in order comes.
  std::string playTouchingThePoints() {
    std::string error;
    auto o = host::parseOptions({"--data-dir", appData.string(), "--seed", "3", "--interactive"}, error);
    EXPECT_TRUE(o) << error;
    if (!o) return "";
    std::ostringstream out;
    std::deque<std::string> queue{"load stanzetta", "wait 3", "drag 120 648 510 135", "wait 3"};
    int handled = 0, tries = 0;
    size_t since = 0;  // where the lines of the game now played begin
    bool looked = false, over = false;
    double waited = 0;
    LineByLine lines([&]() -> std::string {
      if (queue.empty() && !over) {
        const std::string t = out.str();
        const std::string now = t.substr(since);
        const bool otherKind = now.find("balance with arrows started") != std::string::npos ||
                               now.find("balance by tilting started") != std::string::npos ||
                               now.find("numbered lines started") != std::string::npos;
        if (looked) {
          looked = false;
          for (const std::string& tap : taps(t)) queue.insert(queue.end(), {tap, "wait 0.2"});
        } else if (now.find("first steps: won") != std::string::npos ||
                   now.find("first steps: lost") != std::string::npos || waited > 600 || tries > 8) {
          over = true;
          queue.insert(queue.end(), {"wait 6", kRuns, "quit"});
        } else if (otherKind) {
          ++tries;
          since = t.size();
          handled = 0;
          queue.insert(queue.end(), {"tap 120 1820", "wait 3", "drag 120 648 510 135", "wait 3"});
        } else if (occurrences(now, "touch in order started") > handled) {
          ++handled;
          looked = true;
          queue.insert(queue.end(), {"wait 2.2", "look"});
        } else {
          waited += 0.5;
          queue.push_back("wait 0.5");
        }
      }
      if (queue.empty()) return "";
      std::string line = queue.front();
      queue.pop_front();
      if (!line.empty() && line.back() == '\n') line.pop_back();
      return line + "\n";
    });
    std::istream in(&lines);
    EXPECT_EQ(host::run(*o, in, out), 0);
    return out.str();
  }
};

TEST_F(BundledFirstSteps, touchingEveryPointWhereItShowsSolvesTheFourSubGamesAndTheWalkWinsARun) {
  const std::string t = playTouchingThePoints();
  EXPECT_THAT(t, HasSubstr("first steps: touch in order started (1 of 4)"));
  EXPECT_THAT(t, HasSubstr("first steps: touch in order solved (1 of 4)"));
  EXPECT_THAT(t, HasSubstr("first steps: touch in order solved (4 of 4)"));
  EXPECT_THAT(t, Not(HasSubstr(" failed, ")));
  EXPECT_THAT(t, HasSubstr("first steps: won, run 1 of the day"));
  EXPECT_THAT(from(t, "first steps: won"), HasSubstr("first steps: the game is over"));
  EXPECT_THAT(from(t, "first steps: won"), HasSubstr("first steps: stopped"));
  // One run, and the bit of the touch-in-order kind (3) for the day.
  EXPECT_THAT(t, HasSubstr("ObjectiveCrawling._param = \"1,8\""));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
  EXPECT_THAT(t, Not(HasSubstr("warning:")));
}

TEST_F(BundledFirstSteps, leftAloneEverySubGameFailsAndTheThirdLossClosesTheGameCountingNoRun) {
  const std::string t = play(std::string(kEnter) + "wait 150\n" + kRuns);
  EXPECT_THAT(t, HasSubstr("first steps: entered, 3 lives"));
  EXPECT_THAT(t, HasSubstr(" started (1 of 4)"));
  EXPECT_THAT(t, HasSubstr(" failed, 2 lives left"));
  EXPECT_THAT(t, HasSubstr(" failed, 1 life left"));
  EXPECT_THAT(t, HasSubstr(" failed, 0 lives left"));
  const std::string lost = after(t, "wait 150");
  EXPECT_THAT(lost, HasSubstr("first steps: lost"));
  EXPECT_THAT(from(lost, "first steps: lost"), Not(HasSubstr(" started ("))) << "no sub-game comes after the loss";
  EXPECT_THAT(from(lost, "first steps: lost"), HasSubstr("first steps: the game is over"));
  EXPECT_THAT(from(lost, "first steps: lost"), HasSubstr("first steps: stopped"));
  EXPECT_THAT(t, Not(HasSubstr("first steps: won")));
  EXPECT_THAT(t, HasSubstr("ObjectiveCrawling._param = \"0\""));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
  EXPECT_THAT(t, Not(HasSubstr("warning:")));
}

TEST_F(BundledFirstSteps, theBackButtonLeavesAtOnceAndTheRoomComesBack) {
  const std::string t =
      play(std::string(kEnter) + "wait 4\ntap 120 1820\nwait 3\n" + kRuns + "drag 120 648 510 135\nwait 3\n");
  const std::string left = after(t, "tap 120 1820");
  EXPECT_THAT(upTo(t, "tap 120 1820"), HasSubstr("first steps: entered, 3 lives"));
  EXPECT_THAT(left, HasSubstr("first steps: stopped"));
  EXPECT_THAT(left, HasSubstr("ObjectiveCrawling._param = \"0\""));
  // The mat takes the item again: a second game begins.
  EXPECT_THAT(after(left, "drag 120 648 510 135"), HasSubstr("first steps: entered, 3 lives"));
  EXPECT_THAT(t, Not(HasSubstr("error:")));
}

}  // namespace
