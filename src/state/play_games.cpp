/*
 * Signs the player in to the game service, sends parent points, happiness points and their sum to
 * three leaderboards, and reads the general board back. The work runs in routines that yield until
 * a service callback sets a flag or raises a counter; `operation` makes submissions and refreshes
 * wait for the one under way, and session_ separates answers from before and after a sign-out.
 * Points pass from update() or SetConnected() through sendPoints(), which filters them, to
 * submission(), and boardAnswered() records what each board holds. A successful submission can
 * start pendingScoreCoroutine(), which sends the same points again later.
 */
#include "state/play_games.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/services/game_services.h"
#include "engine/world.h"
#include "scene/swap_scene.h"
#include "state/baby_status_data.h"
#include "state/data.h"

namespace game {

std::string PlayGames::setupClientId_;

// startRoutineBody() reads this flag to decide whether to sign in without being asked.
void PlayGames::PlayGamesData::dataStream() { dataBool(connected, "connectAtStart"); }

void PlayGames::describe(engine::TypeBuilder<PlayGames>& b) {
  b.field("clientIdStandard", &PlayGames::clientIdStandard)
      .field("leaderboardSize", &PlayGames::leaderboardSize)
      .field("parentPointsLeaderboardStandard", &PlayGames::parentPointsLeaderboardStandard)
      .field("happinessPointsLeaderboardStandard", &PlayGames::happinessPointsLeaderboardStandard)
      .field("generalLeaderboardStandard", &PlayGames::generalLeaderboardStandard)
      .field("parentPointsGameCenterLeaderboardStandard", &PlayGames::parentPointsGameCenterLeaderboardStandard)
      .field("happinessPointsGameCenterLeaderboardStandard", &PlayGames::happinessPointsGameCenterLeaderboardStandard)
      .field("generalGameCenterLeaderboardStandard", &PlayGames::generalGameCenterLeaderboardStandard)
      .field("pendingScoreTime", &PlayGames::pendingScoreTime)
      .field("updateTime", &PlayGames::updateTime)
      .field("playGamesDataString", &PlayGames::playGamesDataString)
      .field("babyStatusDataString", &PlayGames::babyStatusDataString)
      .method("SetConnected", &PlayGames::SetConnected)
      .method("SendPoints", &PlayGames::SendPoints);
}

PlayGames::PlayGames() = default;
PlayGames::~PlayGames() = default;

void PlayGames::resetStatics() {
  setupClientId_.clear();
  onPlayGamesAuthentication.clear();
  playGamesInitialized = false;
  firstAuthentication = true;
  firstSetupDone = false;
  // -1 stands for "nothing confirmed yet". It is below any real score, so even a score of 0 counts
  // as new and is sent once.
  currentParentPoints = currentHappinessPoints = currentTotalPoints = -1;
  newParentPoints = newHappynessPoints = newTotalPoints = -1;
  iosAuthenticated = iosAuthenticating = false;
  iosAuthenticatedError.reset();
  signInPending_ = false;
}

// ---- the client ----

engine::GameServices& PlayGames::client(engine::World& world) {
  auto& services = world.service<engine::GameServices>();
  // The services are set up on first use and not again until resetStatics() lowers the flag.
  if (!playGamesInitialized) {
    services.setUp(true);
    playGamesInitialized = true;
  }
  return services;
}

bool PlayGames::PlayGamesIsSignedIn(engine::World& world) { return client(world).isSignedIn(); }

void PlayGames::Authenticate(engine::World& world, bool silent) {
  // Raised before the request and lowered before the event, so the flag is right even if the
  // answer comes within the call, and a handler that starts another sign-in does not have its flag
  // cleared afterwards.
  signInPending_ = true;
  client(world).signIn(silent, [](bool ok, std::string text) {
    signInPending_ = false;
    onPlayGamesAuthentication.raise(ok, std::move(text));
  });
}

bool PlayGames::isConnected() const {
  // Does not set up the client itself: until something has gone through client(), the answer is
  // false. After disconnect() it stays false until connect() or SetConnected() lifts the
  // suspension.
  if (suspended || !playGamesInitialized) return false;
  return const_cast<PlayGames*>(this)->world().service<engine::GameServices>().isSignedIn();
}

void PlayGames::firstSetup(const std::string& clientId) {
  setupClientId_ = clientId;
  firstSetupDone = true;
}

// Null while there is no store, so callers test the result before using it.
PlayGames::PlayGamesData* PlayGames::playGamesData() {
  Data* store = SwapScene::GetData();
  return store ? store->getData<PlayGamesData>(playGamesDataString) : nullptr;
}

BabyStatusData* PlayGames::babyStatus() {
  Data* store = SwapScene::GetData();
  return store ? store->getData<BabyStatusData>(babyStatusDataString) : nullptr;
}

// ---- sign-in ----

void PlayGames::subscribe() {
  // The routines call this as well as awake(), so whichever runs first registers the handler, and
  // the flag keeps it from being registered twice.
  if (subscribed_) return;
  subscribed_ = true;
  onPlayGamesAuthentication.add(this, &PlayGames::authenticationHandler);
}

void PlayGames::awake() { subscribe(); }

void PlayGames::onDestroy() {
  // The event is static and outlives this object, so the handler must be taken off before the
  // object goes.
  if (subscribed_) onPlayGamesAuthentication.remove(this, &PlayGames::authenticationHandler);
}

// The text is the player's id on success and the error otherwise. Setting `completed` in both
// cases ends the wait in connect(). An answer that arrives after disconnect() is ignored, so it
// cannot turn the saved flag on again.
void PlayGames::authenticationHandler(bool ok, std::string text) {
  if (suspended) return;
  completed = true;
  if (ok) {
    // Cuts short the wait of a pendingScoreCoroutine() that is under way, so its points go out
    // soon after the sign-in.
    setupPendingScore = pendingScore;
    userId = text;
    error.reset();
    if (PlayGamesData* record = playGamesData()) record->connected = true;
  } else {
    error = text;
  }
}

void PlayGames::start() { startRoutine(std::string("start"), startRoutineBody()); }

engine::Routine PlayGames::startRoutineBody() {
  subscribe();
  PlayGamesData* record = playGamesData();
  const bool connectAtStart = record && record->connected;
  // firstAuthentication is static, so this early sign-in happens once, not for each new instance.
  // connect() below then finds it pending and waits for its answer instead of asking again.
  if (connectAtStart && firstAuthentication) Authenticate(world(), true);
  firstAuthentication = false;
  if (connectAtStart && !clientIdStandard.empty()) co_yield connect([](std::string) {}, true);
}

// Tries a silent sign-in first and, with `force`, a second one that is not silent if the first
// fails. `err` may be empty; it otherwise receives the error text, which is empty on success but
// also when the player is simply not connected.
engine::Routine PlayGames::connect(ErrorCallback err, bool force) {
  subscribe();
  suspended = false;
  // Hands the stored id back to itself, so only firstSetupDone changes.
  firstSetup(setupClientId_);
  while (changingState != 0 && operation) co_yield nullptr;
  operation = true;
  // Must be cleared before Authenticate(), or an answer given within that call would be lost and
  // the wait below would not end.
  completed = false;
  // Counts connections in progress; pendingScoreCoroutine() holds back while it is not 0. Each way
  // out of this routine lowers it again.
  changingState += 1;
  const int session = session_;
  // A connection waits for the answer of a sign-in; with none under way it asks for a silent one.
  if (!signInPending_) Authenticate(world(), true);
  while (!completed && !answerDropped(session)) co_yield nullptr;
  if (!answerDropped(session) && force && (error || !isConnected())) {
    completed = false;
    Authenticate(world(), false);
    while (!completed && !answerDropped(session)) co_yield nullptr;
  }
  // Released before the refresh below, which waits for `operation` to fall and would otherwise
  // wait for its own caller.
  operation = false;
  if (answerDropped(session)) {
    // Signed out meanwhile: the player's choice stands, nothing is recorded for the next launch.
    changingState -= 1;
    if (err) err("Signed out");
    co_return;
  }
  if (!error && isConnected()) {
    world().sendUpwards(&object(), "startDataSync", false, false);
    co_yield refreshLeaderboard(err);
    changingState -= 1;
    SetConnected(true);
  } else {
    if (err) err(error.value_or(""));
    changingState -= 1;
    // A failed sign-in also saves the connected flag, so the next launch tries again.
    SetConnected(true);
  }
}

engine::Routine PlayGames::disconnect() {
  subscribe();
  if (PlayGamesData* record = playGamesData()) {
    record->connected = false;
    record->change();
  }
  world().service<engine::GameServices>().signOut();
  // Blocks isConnected() and late sign-in answers, while the new session number lets waiting
  // routines and score callbacks see that their request belongs to an ended session.
  suspended = true;
  ++session_;
  co_return;
}

void PlayGames::SetConnected(bool sendPointsAtEnd) {
  suspended = false;
  // update() and submission() do nothing until this is set, so no points go out before a
  // connection attempt has finished or SetConnected() was called directly.
  started = true;
  if (PlayGamesData* record = playGamesData()) {
    record->connected = true;
    record->change();
  }
  if (sendPointsAtEnd)
    if (BabyStatusData* status = babyStatus()) sendPoints(status->parentPoints, status->happyPoints, true);
}

// ---- points ----

void PlayGames::update() {
  // pendingPoints allows one waiting check at a time; sendPoints() lowers it, after which a later
  // update() can schedule the next.
  if (!isConnected() || !started || pendingPoints) return;
  pendingPoints = true;
  startRoutine(sendPointsNextFrame());
}

engine::Routine PlayGames::sendPointsNextFrame() {
  co_yield nullptr;
  // The flag is already down if another call sent the points during the yield, and then there is
  // nothing left to do.
  if (pendingPoints) SendPoints(false);
}

void PlayGames::SendPoints(bool force) {
  BabyStatusData* status = babyStatus();
  if (!status) {
    pendingPoints = false;
    return;
  }
  sendPoints(status->parentPoints, status->happyPoints, force);
}

// Skips points the boards are known to hold, unless forced. With 100, 50 and 150 confirmed, a call
// with 120 and 50 goes on because 120 and the sum 170 are new. `force` passes only this test: a
// submission already marked as sending still blocks a new one.
void PlayGames::sendPoints(int64_t parentPoints, int64_t happinessPoints, bool force) {
  pendingPoints = false;
  const int64_t total = parentPoints + happinessPoints;
  if (!force && currentParentPoints >= parentPoints && currentHappinessPoints >= happinessPoints &&
      currentTotalPoints >= total)
    return;
  newParentPoints = std::max(newParentPoints, parentPoints);
  newHappynessPoints = std::max(newHappynessPoints, happinessPoints);
  newTotalPoints = std::max(newTotalPoints, total);
  const float now = static_cast<float>(world().time());
  // Releases sendingPoints when newer points are waiting, so a submission that left the flag set
  // cannot block sending for good. lastSending moves only here, so releases are more than
  // forceSendingTime apart.
  if (now - lastSending > forceSendingTime &&
      (currentParentPoints < newParentPoints || currentHappinessPoints < newHappynessPoints ||
       currentTotalPoints < newTotalPoints)) {
    lastSending = now;
    sendingPoints = false;
  }
  if (sendingPoints) return;
  startRoutine(submission(parentPoints, happinessPoints, [](std::string) {}));
}

// Raises the board's done flag on failure too, since submission() waits for it before turning to
// the next board. Only the first error is kept. An id that matches neither points board counts as
// the general board.
void PlayGames::boardAnswered(const std::string& board, int64_t reported, bool ok, int session) {
  if (answerDropped(session)) return;
  if (ok) {
    // The board holds what was reported to it; values asked for later are still to be sent.
    if (board == parentPointsLeaderboardStandard) currentParentPoints = std::max(currentParentPoints, reported);
    else if (board == happinessPointsLeaderboardStandard)
      currentHappinessPoints = std::max(currentHappinessPoints, reported);
    else currentTotalPoints = std::max(currentTotalPoints, reported);
  } else if (!error) {
    error = "Score submission error for leaderboard " + board;
  }
  if (board == parentPointsLeaderboardStandard) completedParent = true;
  else if (board == happinessPointsLeaderboardStandard) completedHappiness = true;
  else completed = true;
}

engine::Routine PlayGames::submission(int64_t parentPoints, int64_t happinessPoints, ErrorCallback err) {
  subscribe();
  // Assumes failure from the start, so the early exits below also read as failed to
  // pendingScoreCoroutine().
  lastFailed_ = true;
  if (!started) {
    if (err) err("");
    co_return;
  }
  // Set before waiting for `operation`, so sendPoints() does not queue further submissions behind
  // this one.
  sendingPoints = true;
  while (operation) co_yield nullptr;
  if (!isConnected()) {
    if (err) err("");
    co_return;
  }
  completedParent = completed = completedHappiness = false;
  error.reset();
  operation = true;
  const int session = session_;
  auto& services = world().service<engine::GameServices>();
  struct Report {
    const std::string* board;
    int64_t value;
    bool* done;
  };
  const Report reports[] = {{&parentPointsLeaderboardStandard, parentPoints, &completedParent},
                            {&happinessPointsLeaderboardStandard, happinessPoints, &completedHappiness},
                            {&generalLeaderboardStandard, parentPoints + happinessPoints, &completed}};
  // An answer may come after this object is gone or this routine has ended, so the callback goes
  // through the reference and holds its own copies of board, value and session.
  engine::Ref<PlayGames> self(this);
  // Boards are reported one after another. A failed board does not stop the rest; only a sign-out
  // leaves the loop.
  for (const Report& report : reports) {
    const std::string board = *report.board;
    const int64_t value = report.value;
    services.reportScore(board, value, [self, board, value, session](bool ok) {
      if (PlayGames* p = self.get()) p->boardAnswered(board, value, ok, session);
    });
    while (!*report.done && !answerDropped(session)) co_yield nullptr;
    if (answerDropped(session)) {
      if (!error) error = "Signed out";
      break;
    }
  }
  sendingPoints = false;
  // A failure ends the timed resend. A success stores the points for it and starts it, unless it
  // is already running or pendingScoreTime is negative.
  if (error) {
    stopRoutine("pendingScoreCoroutine");
    pendingScore = false;
  } else {
    parentScore = parentPoints;
    happinessScore = happinessPoints;
    if (!pendingScore && pendingScoreTime >= 0) {
      pendingScore = true;
      startRoutine(std::string("pendingScoreCoroutine"), pendingScoreCoroutine());
    }
  }
  setupPendingScore = false;
  operation = false;
  lastFailed_ = error.has_value();
  if (err) err(error.value_or(""));
}

// Waits pendingScoreTime seconds, signs in again if the saved flag asks for it, refreshes the
// board and resends the stored points. A failed sign-in or refresh leaves pendingScore set and
// leads to another round; a successful resend ends the routine.
engine::Routine PlayGames::pendingScoreCoroutine() {
  // Lets the submission that started this routine finish and release `operation` first.
  co_yield nullptr;
  if (!pendingScore) co_return;
  for (;;) {
    const double until = world().time() + pendingScoreTime;
    while (world().time() < until && !setupPendingScore) co_yield nullptr;
    while (changingState != 0) co_yield nullptr;
    bool ok = isConnected();
    PlayGamesData* record = playGamesData();
    if (!ok && record && record->connected) {
      co_yield connect({}, true);
      ok = !error && isConnected();
    }
    if (ok) {
      co_yield refreshLeaderboard({});
      // refreshLeaderboard() and submission() return no result, so lastFailed_ must be read right
      // after each of them.
      ok = !lastFailed_;
    }
    if (ok) {
      co_yield submission(parentScore, happinessScore, {});
      pendingScore = lastFailed_;
    }
    if (!pendingScore) co_return;
    record = playGamesData();
    // Left set, the early wake-up would also skip the wait of the next round.
    if (setupPendingScore && record && record->connected) setupPendingScore = false;
  }
}

// Later calls only replace the waiting values while timedPoints() runs. The first call is sent at
// once; of three more within one updateTime, only the last is sent.
void PlayGames::sendTimedPoints(int parentPoints, int happyPoints) {
  pendingTimedParentPoints = parentPoints;
  pendingTimedHappyPoints = happyPoints;
  pendingTimedPoints = true;
  if (!inSendTimedPoints) startRoutine(std::string("timedPoints"), timedPoints());
}

engine::Routine PlayGames::timedPoints() {
  inSendTimedPoints = true;
  while (pendingTimedPoints) {
    pendingTimedPoints = false;
    sendPoints(pendingTimedParentPoints, pendingTimedHappyPoints, false);
    co_yield engine::WaitSeconds{updateTime};
  }
  // Reached after a full wait without a new call; the next call then starts a fresh routine.
  inSendTimedPoints = false;
}

// ---- the general board ----

void PlayGames::RefreshLeaderboard(ErrorCallback err, std::function<void()> onSuccess) {
  startRoutine(refreshRoutine(std::move(err), std::move(onSuccess)));
}

engine::Routine PlayGames::refreshLeaderboard(ErrorCallback err) { return refreshRoutine(std::move(err), {}); }

// Asks for the rows and then for the players' names. Each request raises numericCompleted once, on
// success or failure, because refreshRoutine() counts answers to know when to go on. Centred, it
// fetches the player's single row; otherwise the top leaderboardSize rows.
void PlayGames::loadScores(bool centred) {
  const int session = session_;
  engine::Ref<PlayGames> self(this);
  auto* services = &world().service<engine::GameServices>();
  const std::string board = generalLeaderboardStandard;
  auto fail = [self, session](const std::string& text) {
    PlayGames* p = self.get();
    if (!p || p->answerDropped(session)) return;
    if (!p->error) p->error = text;
    p->numericCompleted += 1;
  };
  services->loadScores(board, centred ? 1 : leaderboardSize, centred,
                       [self, session, centred, board, fail, services](bool valid, engine::ServiceStatus,
                                                                       std::vector<engine::ScoreRow> rows) {
                         PlayGames* p = self.get();
                         if (!p || p->answerDropped(session)) return;
                         if (!valid) return fail("Unable to retrieve scores from " + board);
                         std::vector<std::string> ids;
                         for (const auto& row : rows) ids.push_back(row.playerId);
                         services->loadDisplayNames(
                             ids, [self, session, centred, rows, fail](std::map<std::string, std::string> names) {
                               PlayGames* p = self.get();
                               if (!p || p->answerDropped(session)) return;
                               // No names for no rows is fine: a player without a score gives an
                               // empty result, not an error.
                               if (names.empty() && !rows.empty()) return fail("Unable to load user names");
                               const int size = p->leaderboardSize;
                               for (const auto& score : rows) {
                                 const bool inRange = score.rank >= 1 && score.rank <= size;
                                 // Slots follow the rank, and ranks outside the board share the
                                 // last one. With a size of 10, rank 3 goes to slot 3 and a player
                                 // at rank 57 to slot 10.
                                 const size_t index = static_cast<size_t>(inRange ? score.rank : size);
                                 if (index >= p->currentLeaderboard.size()) continue;
                                 const bool players = centred || score.playerId == p->userId;
                                 if (players) p->playerPosition = score.rank;
                                 else if (!inRange || p->currentLeaderboard[index].loaded) continue;
                                 auto name = names.find(score.playerId);
                                 p->currentLeaderboard[index] = {std::to_string(score.rank),
                                                                 name != names.end() ? name->second : score.playerId,
                                                                 score.formattedValue, score.rank, true};
                               }
                               p->numericCompleted += 1;
                             });
                       });
}

engine::Routine PlayGames::refreshRoutine(ErrorCallback err, std::function<void()> onSuccess) {
  subscribe();
  lastFailed_ = true;
  playerPosition = -1;
  while (operation) co_yield nullptr;
  if (!isConnected()) {
    if (err) err("");
    co_return;
  }
  operation = true;
  numericCompleted = 0;
  error.reset();
  // One slot more than the size, so a rank can be used directly as an index. The maximum keeps a
  // negative size from producing a huge count.
  currentLeaderboard.assign(static_cast<size_t>(std::max(0, leaderboardSize) + 1), LeaderboardEntry{});
  const int session = session_;
  // The player's own row is loaded first, so its slot is taken before the top rows are placed
  // around it.
  loadScores(true);
  while (numericCompleted < 1 && !answerDropped(session)) co_yield nullptr;
  if (!answerDropped(session)) {
    loadScores(false);
    while (numericCompleted < 2 && !answerDropped(session)) co_yield nullptr;
  }
  if (answerDropped(session) && !error) error = "Signed out";
  operation = false;
  if (!error) {
    // Published only when both loads succeeded; after an error the previous board stays.
    // `operation` is already released, so onSuccess may start further work.
    leaderboard = currentLeaderboard;
    if (onSuccess) onSuccess();
  }
  currentLeaderboard.clear();
  lastFailed_ = error.has_value();
  if (err) err(error.value_or(""));
}

// ---- the second platform's results ----

void PlayGames::gameCenterPlayerAuthenticated() {
  iosAuthenticated = true;
  iosAuthenticating = false;
  iosAuthenticatedError.reset();
}

void PlayGames::gameCenterPlayerFailedToAuthenticate(std::string e) {
  iosAuthenticatedError = std::move(e);
  iosAuthenticated = false;
  iosAuthenticating = false;
}

void PlayGames::gameCenterReportScoreFailed(std::string e) {
  error = std::move(e);
  numericCompleted += 1;
}

void PlayGames::gameCenterReportScoreFinished(std::string) {
  // The counter is read before it is raised, so 2 means this is the third answer; the highest
  // points asked for then count as held by the boards.
  if (numericCompleted == 2) {
    currentParentPoints = newParentPoints;
    currentHappinessPoints = newHappynessPoints;
    currentTotalPoints = newTotalPoints;
  }
  numericCompleted += 1;
}

void PlayGames::gameCenterRetrieveScoresFailed(std::string e) {
  // Keeps the first error, unlike a failed report, which replaces it.
  if (!error) error = std::move(e);
  numericCompleted += 1;
}

}  // namespace game
