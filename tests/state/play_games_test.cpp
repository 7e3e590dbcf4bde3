// The game-services client: points reach the boards with their latest values, no sign-in, sign-out or dropped
// answer leaves an operation holding the client, and the general board is laid out by rank.
#include <gmock/gmock.h>

#include "cloud_fixture.h"

using statetest::CloudTest;

namespace {

class PlayGamesTest : public CloudTest {
 protected:
  std::string board(const std::string& name) {
    const std::string path = "services/boards/" + name + "/" + services().playerId;
    return world().files().exists(path) ? world().files().read(path) : std::string("none");
  }
  game::BabyStatusData* status() { return store()->getData<game::BabyStatusData>("babyStatus"); }
  // Runs a routine of the client and records what its callback received.
  void run(engine::Routine r) { playGames()->startRoutine(std::move(r)); }
  void expectReleased() {
    EXPECT_FALSE(playGames()->operation);
    EXPECT_EQ(playGames()->changingState, 0);
    EXPECT_FALSE(playGames()->isChangingState());
  }
  std::vector<std::string> heard;
  game::PlayGames::ErrorCallback record() {
    return [this](std::string e) { heard.push_back(e); };
  }
};

TEST_F(PlayGamesTest, pointsChangedDuringASubmissionReachTheBoardsWithTheirLatestValues) {
  start();
  sync()->stopDataSync();
  status()->parentPoints = 100;
  status()->happyPoints = 50;
  signIn();  // the per-frame check starts a submission of 100/50
  steps(3);
  ASSERT_TRUE(playGames()->sendingPoints);
  status()->parentPoints = 120;
  status()->happyPoints = 70;
  playGames()->sendTimedPoints(120, 70);  // while one runs: only the asked-for maxima rise
  answer();
  answer();
  EXPECT_EQ(board("parent points"), "120");
  EXPECT_EQ(board("happiness points"), "70");
  EXPECT_EQ(board("general"), "190");
  EXPECT_EQ(game::PlayGames::currentParentPoints, 120);
  EXPECT_EQ(game::PlayGames::currentHappinessPoints, 70);
  EXPECT_EQ(game::PlayGames::currentTotalPoints, 190);
  EXPECT_FALSE(playGames()->sendingPoints);
  expectReleased();

  // Confirmed points asked for again without force: nothing is sent.
  world().files().write("services/boards/general/" + services().playerId, "7");
  playGames()->sendPoints(120, 70, false);
  answer();
  EXPECT_EQ(board("general"), "7");
}

TEST_F(PlayGamesTest, confirmingResubmissionFollowsThirtySecondsLater) {
  start();
  sync()->stopDataSync();
  status()->parentPoints = 10;
  signIn();
  answer();
  ASSERT_TRUE(playGames()->pendingScore);
  world().files().write("services/boards/general/" + services().playerId, "0");  // the board lost it
  ASSERT_TRUE(runUntil([&] { return board("general") == "10"; }, 40));
  ASSERT_TRUE(runUntil([&] { return !playGames()->pendingScore; }, 5));
  expectReleased();
}

enum class Trouble { None, Offline, Cancelled, SignOutWhileWaiting, SignOutDuringSubmission, SignOutDuringRefresh };

struct HangCase {
  const char* what;
  Trouble trouble;
  bool connectedAfter;
  std::vector<std::string> callbacks;  // what the operation's callback received
};

class Hanging : public PlayGamesTest, public testing::WithParamInterface<HangCase> {};

TEST_P(Hanging, everyOperationEndsAndReleasesTheClient) {
  const HangCase& c = GetParam();
  start();
  sync()->stopDataSync();
  switch (c.trouble) {
    case Trouble::None: run(playGames()->connect(record(), true)); break;  // no sign-in under way
    case Trouble::Offline:
      services().offline = "no network";
      run(playGames()->connect(record(), true));
      break;
    case Trouble::Cancelled:
      services().cancelInteractiveSignIn = true;
      run(playGames()->connect(record(), true));
      break;
    case Trouble::SignOutWhileWaiting:
      run(playGames()->connect(record(), true));
      steps(1);
      run(playGames()->disconnect());
      break;
    case Trouble::SignOutDuringSubmission:
      signIn();
      answer();
      status()->parentPoints = 5;  // the per-frame check sends it
      steps(3);
      ASSERT_TRUE(playGames()->operation);
      run(playGames()->disconnect());
      break;
    case Trouble::SignOutDuringRefresh:
      signIn();
      answer();
      heard.clear();
      playGames()->RefreshLeaderboard(record(), [this] { heard.push_back("published"); });
      steps(1);
      run(playGames()->disconnect());
      break;
  }
  answer();
  answer();
  expectReleased();
  EXPECT_EQ(playGames()->isConnected(), c.connectedAfter);
  // A refresh cut short reports the sign-out; one still queued behind the running operation finds no client.
  if (c.trouble == Trouble::SignOutDuringRefresh) EXPECT_EQ(heard.size(), 1u);
  else EXPECT_EQ(heard, c.callbacks);
  // A sign-out is the player's wish: nothing records a connection for the next launch afterwards, and the
  // submission it cut short does not hold the guard. (A submission that finds the client signed out keeps
  // it, and the next new points free it after two minutes.)
  const bool signedOut = c.trouble >= Trouble::SignOutWhileWaiting;
  if (signedOut) EXPECT_FALSE(playGames()->playGamesData()->connected);
  if (signedOut) EXPECT_FALSE(playGames()->sendingPoints);

  // The client is free: a connection and a submission after it go through.
  services().offline.reset();
  services().cancelInteractiveSignIn = false;
  heard.clear();
  run(playGames()->connect(record(), true));
  answer();
  answer();
  EXPECT_TRUE(playGames()->isConnected());
  status()->parentPoints = 33;
  EXPECT_TRUE(runUntil([&] { return board("parent points") == "33"; }, 130));
  answer();
  answer();
  expectReleased();
}

INSTANTIATE_TEST_SUITE_P(
    PlayGames, Hanging,
    testing::Values(HangCase{"connect with no sign-in under way", Trouble::None, true, {""}},
                    HangCase{"offline", Trouble::Offline, false, {"no network"}},
                    HangCase{"interactive sign-in closed", Trouble::Cancelled, false, {"sign-in cancelled"}},
                    HangCase{"signed out while waiting", Trouble::SignOutWhileWaiting, false, {"Signed out"}},
                    HangCase{"signed out during a submission", Trouble::SignOutDuringSubmission, false, {}},
                    HangCase{"signed out during a refresh", Trouble::SignOutDuringRefresh, false, {"Signed out"}}),
    [](const testing::TestParamInfo<HangCase>& i) { return "case" + std::to_string(i.index); });

TEST_F(PlayGamesTest, playerBeyondTheTopListTakesTheLastRow) {
  start();
  sync()->stopDataSync();
  for (int i = 1; i <= 60; ++i) {
    const std::string id = "p" + std::to_string(100 + i);
    services().addAccount(id, "Name " + std::to_string(i));
    services().postScore("general", id, 10000 - i * 10);
  }
  signIn();
  answer();
  services().postScore("general", services().playerId, 10000 - 565);  // rank 57 among 61
  heard.clear();
  playGames()->RefreshLeaderboard(record(), {});
  answer();
  answer();
  ASSERT_TRUE(playGames()->leaderboard);
  const auto& rows = *playGames()->leaderboard;
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_FALSE(rows[0].loaded);
  for (int r = 1; r <= 9; ++r) {
    EXPECT_EQ(rows[static_cast<size_t>(r)].numericPosition, r);
    EXPECT_EQ(rows[static_cast<size_t>(r)].name, "Name " + std::to_string(r));
  }
  EXPECT_EQ(rows[10].numericPosition, 57);
  EXPECT_EQ(rows[10].name, "Player");
  EXPECT_EQ(playGames()->playerPosition, 57);
  EXPECT_THAT(heard, testing::ElementsAre(""));
  expectReleased();
}

}  // namespace
