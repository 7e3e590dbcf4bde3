// The title screen's settings and leaderboard on the bundled game: the music option moves the mixer, the
// sign-in toggle signs in and makes the cloud upload work, and the leaderboard lists the other players with
// the player's own row; the sign-out toggle signs out again.
#include <gmock/gmock.h>

#include <string>

#include "bundled_fixture.h"
#include "state/data_sync.h"
#include "state/play_games.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// The services client is set up once per run of the program: each game played here starts as a new run.
class BundledSettings : public testing_support::BundledGame {
 protected:
  void SetUp() override { resetRun(); }
  void TearDown() override { resetRun(); }
  static void resetRun() {
    game::PlayGames::resetStatics();
    game::DataSync::resetStatics();
  }
};

TEST_F(BundledSettings, musicSignInCloudUploadAndLeaderboard) {
  const std::string t = playFromStart(
      std::string(kToTheSetUp) +
      "tap 540 1260\ntype Luca\ntap 540 1060\ntype Anna\ntap 540 420\nwait 1\ntap 540 240\nwait 3\n"
      "load Title\nwait 3\n"
      "tap 270 1200\nwait 2\nget game withMusic\ntap 810 1200\nwait 2\n"
      // Signed out, the upload is refused without a box; signed in through the toggle it saves.
      "tap 810 1000\nwait 2\ntap 270 300\nwait 2\n"
      "tap 270 1000\nwait 4\nget playGames connectAtStart\ntap 270 300\nwait 3\nlook\ntap 540 660\nwait 2\n"
      "load Title\nwait 5\ntap 810 1000\nwait 2\nget playGames connectAtStart\n");
  EXPECT_THAT(upTo(after(t, "tap 270 1200"), "tap 810 1200"), HasSubstr("settings: music off, mixer to WithoutMusic"));
  EXPECT_THAT(upTo(after(t, "tap 270 1200"), "tap 810 1200"), HasSubstr("game.withMusic = false"));
  EXPECT_THAT(upTo(after(t, "tap 810 1200"), "tap 810 1000"), HasSubstr("settings: music on, mixer to WithMusic"));
  EXPECT_THAT(upTo(after(t, "tap 270 300"), "tap 270 1000"), Not(HasSubstr("BoxPlain")));
  const std::string signedIn = upTo(after(t, "tap 270 1000"), "load Title");
  EXPECT_THAT(signedIn, HasSubstr("services: signed in from the settings"));
  EXPECT_THAT(signedIn, HasSubstr("playGames.connectAtStart = true"));
  EXPECT_THAT(signedIn, HasSubstr("\"Your game is saved in the cloud.\""));
  const std::string board = after(t, "load Title", 2);
  EXPECT_THAT(board,
              HasSubstr("leaderboard: 5 rows: 1 Anna 1850 | 2 Marco 1420 | 3 Giulia 980 | 4 Luca 310 | 5 Player"));
  EXPECT_THAT(board, HasSubstr("(you)"));
  EXPECT_THAT(after(t, "tap 810 1000", 2), HasSubstr("playGames.connectAtStart = false"));
  EXPECT_THAT(t, Not(HasSubstr("error")));
  EXPECT_THAT(t, Not(HasSubstr("warning")));
}

}  // namespace
