#pragma once
// PlayGames: the game-services client and scene service "playGames". It signs the player in (silently at
// start when the saved record asks for it, interactively on request), reports the parent points, the
// happiness points and their sum to three boards, and downloads the general board for the leaderboard
// screens. Operations (a sign-in wait, a submission, a board refresh) run one at a time behind `operation`.
// Every answer of the client comes frames later; answers that arrive while suspended are dropped.
//
// Decided: a connection that finds no sign-in under way starts a silent one, so it never waits for an
// answer nobody asked for; an operation waiting when the player signs out ends as failed ("Signed out") and
// releases `operation` and `changingState`; answers of an earlier sign-in session are dropped. A board
// confirms the value actually reported to it, so points asked for while a submission was in flight are
// sent by the next check.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "state/base_data.h"

namespace engine {
class GameServices;
class World;
}  // namespace engine

namespace game {

class BabyStatusData;

class PlayGames : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // The saved record, section "playGames": whether to sign in silently at start.
  class PlayGamesData : public BaseData {
   public:
    bool connected = true;  // "connectAtStart"
    void dataStream() override;
  };
  // One row of a board.
  struct LeaderboardEntry {
    std::string position;  // the rank in decimal
    std::string name;      // display name, or the user id when none was loaded
    std::string points;    // the score as the client formats it
    int64_t numericPosition = 0;
    bool loaded = false;
  };
  using ErrorCallback = std::function<void(std::string)>;

  static void describe(engine::TypeBuilder<PlayGames>& b);
  PlayGames();
  ~PlayGames() override;

  // Configured.
  std::string clientIdStandard;  // empty: no connection at start
  int leaderboardSize = 10;
  std::string parentPointsLeaderboardStandard = "parent points";
  std::string happinessPointsLeaderboardStandard = "happiness points";
  std::string generalLeaderboardStandard = "general";
  std::string parentPointsGameCenterLeaderboardStandard;
  std::string happinessPointsGameCenterLeaderboardStandard;
  std::string generalGameCenterLeaderboardStandard;
  float pendingScoreTime = 30;  // seconds before the confirming re-submission; below 0 none
  float updateTime = 30;        // seconds between timed submissions
  std::string playGamesDataString = "playGames";
  std::string babyStatusDataString = "babyStatus";

  // Run time.
  int64_t playerPosition = -1;
  std::optional<std::vector<LeaderboardEntry>> leaderboard;  // rows indexed by rank; row 0 unused
  std::vector<LeaderboardEntry> currentLeaderboard;
  int changingState = 0;
  bool operation = false;
  std::string userId;
  std::optional<std::string> error;  // the first failure of the running operation
  bool completed = false, completedParent = false, completedHappiness = false;
  int numericCompleted = 0;
  bool pendingScore = false, setupPendingScore = false;
  int64_t parentScore = 0, happinessScore = 0;
  bool started = false;
  bool suspended = true;
  bool inSendTimedPoints = false, pendingTimedPoints = false;
  int64_t pendingTimedParentPoints = 0, pendingTimedHappyPoints = 0;
  bool pendingPoints = false, sendingPoints = false;
  float lastSending = 0;

  // Shared by the whole run.
  static inline engine::Event<bool, std::string> onPlayGamesAuthentication;
  static inline bool playGamesInitialized = false, firstAuthentication = true, firstSetupDone = false;
  static inline int64_t currentParentPoints = -1, currentHappinessPoints = -1, currentTotalPoints = -1;
  static inline int64_t newParentPoints = -1, newHappynessPoints = -1, newTotalPoints = -1;
  static constexpr float forceSendingTime = 120;
  static inline bool iosAuthenticated = false, iosAuthenticating = false;
  static inline std::optional<std::string> iosAuthenticatedError;
  static void resetStatics();

  PlayGamesData* playGamesData();
  BabyStatusData* babyStatus();

  // Signed in and not suspended.
  bool isConnected() const;
  // Sets the client up once and tells whether a player is signed in (suspension not considered).
  static bool PlayGamesIsSignedIn(engine::World& world);
  // Sets up, then starts a silent or interactive sign-in answered through onPlayGamesAuthentication.
  static void Authenticate(engine::World& world, bool silent);
  // A sign-in was asked for and has not been answered yet.
  static bool signInPending() { return signInPending_; }

  engine::Routine connect(ErrorCallback err, bool force);
  engine::Routine disconnect();
  void SetConnected(bool sendPointsAtEnd);
  // The current points of the "babyStatus" record, through the guarded submission.
  void SendPoints(bool force);
  void sendPoints(int64_t parentPoints, int64_t happinessPoints, bool force);
  // The timed submission: the latest pair at once, then at most one per updateTime.
  virtual void sendTimedPoints(int parentPoints, int happyPoints);
  void RefreshLeaderboard(ErrorCallback err, std::function<void()> onSuccess);
  engine::Routine refreshLeaderboard(ErrorCallback err);
  bool isChangingState() const { return changingState != 0; }
  // The last submission or board refresh ended with a failure (or found no client signed in).
  bool lastFailed() const { return lastFailed_; }

  // The client's start-up set-up, once per run (the id is kept for the transcript).
  static void firstSetup(const std::string& clientId);
  static const std::string& setupClientId() { return setupClientId_; }

  // Results of the second phone platform's client (nothing calls them on this one).
  static void gameCenterPlayerAuthenticated();
  static void gameCenterPlayerFailedToAuthenticate(std::string e);
  void gameCenterReportScoreFailed(std::string e);
  void gameCenterReportScoreFinished(std::string c);
  void gameCenterRetrieveScoresFailed(std::string e);
  const std::string& parentPointsGameCenterLeaderboard() const { return parentPointsGameCenterLeaderboardStandard; }
  const std::string& happinessPointsGameCenterLeaderboard() const {
    return happinessPointsGameCenterLeaderboardStandard;
  }
  const std::string& generalGameCenterLeaderboard() const { return generalGameCenterLeaderboardStandard; }

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  static engine::GameServices& client(engine::World& world);
  void subscribe();
  void authenticationHandler(bool ok, std::string text);
  engine::Routine startRoutineBody();
  engine::Routine submission(int64_t parentPoints, int64_t happinessPoints, ErrorCallback err);
  engine::Routine pendingScoreCoroutine();
  engine::Routine timedPoints();
  engine::Routine refreshRoutine(ErrorCallback err, std::function<void()> onSuccess);
  engine::Routine sendPointsNextFrame();
  // One score load of the general board into currentLeaderboard; counts numericCompleted once.
  void loadScores(bool centred);
  // The player signed out since `session` began: its answers are dropped and its waits end.
  bool answerDropped(int session) const { return suspended || session != session_; }
  void boardAnswered(const std::string& board, int64_t reported, bool ok, int session);

  bool subscribed_ = false;
  bool lastFailed_ = false;  // the last submission or board refresh ended with a failure (or found no client)
  int session_ = 0;          // raised by every sign-out
  static inline bool signInPending_ = false;
  static std::string setupClientId_;
};

}  // namespace game
