/*
 * Shows the leaderboard held by the scene's PlayGames in two ways and keeps it fresh.
 * MyLeaderboardManager builds a list by cloning row templates, while SyncronizeTextWithLeaderboard
 * fills fixed texts for one board position each. Leaderboard runs a loop that reconnects when
 * needed and refreshes at an interval. UpdaterWaiterLeaderboard runs one refresh, stores in error
 * whether it failed, and then tells its row texts to read the board. Routines can outlive the
 * client, so references are checked again after a wait.
 */
#include "state/leaderboard_screens.h"

#include "care/book_text.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "scene/swap_scene.h"
#include "scene/switches.h"
#include "state/data.h"
#include "text/font_formatter_base.h"

namespace game {

namespace {

// An unset formatter is skipped, so a partly configured row still gets its other texts.
void setText(const engine::Ref<FontFormatterBase>& f, const std::string& text) {
  if (FontFormatterBase* t = f.get()) t->setRawText(text);
}

PlayGames* currentPlayGames() {
  SwapScene* root = SwapScene::GetScene();
  return root ? root->playGames() : nullptr;
}

}  // namespace

// Reads the saved wish to be signed in, not the client's live state; without a store or a record
// it is false.
bool recordSaysConnected(const std::string& playGamesDataString) {
  Data* store = SwapScene::GetData();
  auto* record = store ? store->getData<PlayGames::PlayGamesData>(playGamesDataString) : nullptr;
  return record && record->connected;
}

// ---- MyLeaderboardManager ----

void MyLeaderboardManager::describe(engine::TypeBuilder<MyLeaderboardManager>& b) {
  b.field("playerRow", &MyLeaderboardManager::playerRow)
      .field("thisPlayerRow", &MyLeaderboardManager::thisPlayerRow)
      .field("playerRank", &MyLeaderboardManager::playerRank)
      .field("playerName", &MyLeaderboardManager::playerName)
      .field("playerPoints", &MyLeaderboardManager::playerPoints)
      .field("thisPlayerRank", &MyLeaderboardManager::thisPlayerRank)
      .field("thisPlayerName", &MyLeaderboardManager::thisPlayerName)
      .field("thisPlayerPoints", &MyLeaderboardManager::thisPlayerPoints)
      .field("showOldLeaderboard", &MyLeaderboardManager::showOldLeaderboard)
      .field("rankFormatter", &MyLeaderboardManager::rankFormatter)
      .field("whenLoaded", &MyLeaderboardManager::whenLoaded)
      .field("whenNotLoaded", &MyLeaderboardManager::whenNotLoaded)
      .field("whenLoadingEmpty", &MyLeaderboardManager::whenLoadingEmpty)
      .field("whenLoadingNotEmpty", &MyLeaderboardManager::whenLoadingNotEmpty)
      .method("UpdateLeaderboard", &MyLeaderboardManager::UpdateLeaderboard)
      .method("ClearLeaderboard", &MyLeaderboardManager::ClearLeaderboard);
}

// A board counts as present only if the record says connected and at least one entry is loaded; a
// board of unloaded entries counts as absent.
bool MyLeaderboardManager::WithLeaderboard() {
  PlayGames* p = CurrentPlayGames();
  if (!p || !p->leaderboard || !recordSaysConnected(p->playGamesDataString)) return false;
  for (const auto& row : *p->leaderboard)
    if (row.loaded) return true;
  return false;
}

// First draws or clears what is already held, then raises the loading event, and last asks for a
// refresh that redraws when it completes. Without a PlayGames the first two steps have still taken
// place.
void MyLeaderboardManager::onEnable() {
  if (showOldLeaderboard) UpdateLeaderboard();
  else ClearLeaderboard();
  // The bindings of these two are scene data: "empty" is raised when a board is there to show.
  if (WithLeaderboard()) whenLoadingEmpty.raise();
  else whenLoadingNotEmpty.raise();
  PlayGames* p = CurrentPlayGames();
  if (!p) {
    engine::Log::error("MyLeaderboardManager on \"" + object().name() + "\": the scene has no PlayGames");
    return;
  }
  // The refresh may finish after this component is gone, so the callback holds a checked reference
  // instead of this.
  engine::Ref<MyLeaderboardManager> self(this);
  p->RefreshLeaderboard([](std::string) {},
                        [self] {
                          if (MyLeaderboardManager* m = self.get()) m->UpdateLeaderboard();
                        });
}

// Hides the two templates and destroys the copies made from them. The templates themselves must
// survive, since UpdateLeaderboard clones them again.
void MyLeaderboardManager::ClearLeaderboard() {
  if (playerRow) playerRow->setActive(false);
  if (thisPlayerRow) thisPlayerRow->setActive(false);
  for (auto& row : rows)
    if (row) world().destroy(row.get());
  rows.clear();
}

// Rebuilds the list from nothing on each call, so repeated calls do not pile up rows.
void MyLeaderboardManager::UpdateLeaderboard() {
  ClearLeaderboard();
  PlayGames* p = CurrentPlayGames();
  if (!WithLeaderboard() || !p) {
    whenNotLoaded.raise();
  } else {
    const auto& board = *p->leaderboard;
    // Entry 0 is not drawn; the index runs from 1 to leaderboardSize, cut off by the entries held.
    // With a size of 10 and 8 entries, 1 to 7 are visited.
    for (int i = 1; i <= p->leaderboardSize && i < static_cast<int>(board.size()); ++i) {
      const PlayGames::LeaderboardEntry& row = board[static_cast<size_t>(i)];
      const std::string rank = row.loaded ? engine::format(rankFormatter, row.position) : std::string();
      const std::string name = row.loaded ? row.name : std::string();
      const std::string points = row.loaded ? row.points : std::string();
      // The texts are written before the template is cloned further down, and to both sets of
      // formatters, since which template will be used is not decided yet.
      for (auto* t : {&playerRank, &thisPlayerRank}) setText(*t, rank);
      for (auto* t : {&playerName, &thisPlayerName}) setText(*t, name);
      for (auto* t : {&playerPoints, &thisPlayerPoints}) setText(*t, points);
      const bool players = row.numericPosition == p->playerPosition;
      // An unloaded entry is left out unless it is the player's own, which is then drawn with
      // blank texts.
      if (!row.loaded && !players) continue;
      engine::Object* source = (players ? thisPlayerRow : playerRow).get();
      if (!source) {
        engine::Log::error("MyLeaderboardManager on \"" + object().name() + "\": no " +
                           (players ? "thisPlayerRow" : "playerRow") + " template");
        continue;
      }
      engine::Object* copy = world().instantiate(*source, &object());
      // Needed because ClearLeaderboard has switched the template off.
      copy->setActive(true);
      rows.emplace_back(copy);
    }
    whenLoaded.raise();
  }
  // The layout is rebuilt at once on both paths, since rows were removed even when no board is
  // shown.
  if (auto* rt = getComponent<engine::RectTransform>()) engine::layout::rebuildNow(*rt);
}

// ---- Leaderboard ----

void Leaderboard::describe(engine::TypeBuilder<Leaderboard>& b) {
  b.field("refreshTime", &Leaderboard::refreshTime)
      .field("scene", &Leaderboard::scene)
      .field("playGamesDataString", &Leaderboard::playGamesDataString)
      .method("entering", &Leaderboard::entering)
      .method("exiting", &Leaderboard::exiting)
      .method("updateLeaderboard", &Leaderboard::updateLeaderboard);
}

// The client must be found before entering(), because the loop reads playGames and ends at once
// without it.
void Leaderboard::start() {
  playGames = currentPlayGames();
  entering();
}

// Stops a loop that is already running under the same name, so entering twice does not refresh
// twice as often.
void Leaderboard::entering() {
  stopRoutine("update");
  startRoutine(std::string("update"), refreshLoop());
}

void Leaderboard::exiting() { stopRoutine("update"); }

// Each round waits for a pending sign-in change, reconnects if the record asks for it, refreshes
// if connected, and then pauses for refreshTime. A failed round also pauses and is tried again
// afterwards.
engine::Routine Leaderboard::refreshLoop() {
  while (true) {
    PlayGames* p = playGames.get();
    if (!p) {
      engine::Log::error("Leaderboard on \"" + object().name() + "\": the scene has no PlayGames to refresh");
      co_return;
    }
    // While the client is changing state, isConnected() would not give a settled answer, so the
    // loop gives way until the change is over.
    while (p->isChangingState()) {
      co_yield nullptr;
      p = playGames.get();
      if (!p) co_return;
    }
    bool ok = p->isConnected();
    if (!ok && recordSaysConnected(playGamesDataString)) {
      // The record wants the player signed in but the client is not: reconnect without asking.
      auto failed = std::make_shared<bool>(false);
      // The routine is made before the yield: a callback made inside the yield's own expression would be a
      // temporary of the suspended expression.
      engine::Routine connecting = p->connect([failed](std::string e) { *failed = *failed || !e.empty(); }, false);
      // The client is looked up again after the wait, as it may have been destroyed meanwhile.
      // failed is shared with the callback and stays true once an error text has arrived.
      co_yield std::move(connecting);
      p = playGames.get();
      if (!p) co_return;
      ok = !*failed && p->isConnected();
    }
    // A player who is signed out both in the client and in the record gets no refresh, and the
    // loop just waits for the next round.
    if (ok) {
      engine::Routine refreshing = p->refreshLeaderboard({});
      co_yield std::move(refreshing);
      if (!playGames) co_return;
    }
    co_yield engine::WaitSeconds{refreshTime};
  }
}

// ---- UpdaterWaiterLeaderboard ----

void UpdaterWaiterLeaderboard::describe(engine::TypeBuilder<UpdaterWaiterLeaderboard>& b) {
  b.field("scene", &UpdaterWaiterLeaderboard::scene)
      .field("bookText", &UpdaterWaiterLeaderboard::bookText)
      .field("updatingObjects", &UpdaterWaiterLeaderboard::updatingObjects)
      .field("error", &UpdaterWaiterLeaderboard::error)
      .method("doUpdate", &UpdaterWaiterLeaderboard::doUpdate);
}

std::vector<SyncronizeTextWithLeaderboard*> UpdaterWaiterLeaderboard::rowTexts() const {
  return object().getComponentsInChildren<SyncronizeTextWithLeaderboard>(true);
}

// Resets the page's frames and updates it at once, so changed row texts are taken into the page
// without waiting for its own update.
void UpdaterWaiterLeaderboard::renderPage() {
  if (BookText* page = bookText.get()) {
    page->resetFrames();
    page->update();
  }
}

// Puts the page into its waiting state before the refresh starts: rows cleared or switched off,
// page redrawn, updatingObjects shown. updateRoutine later undoes this state.
engine::Routine UpdaterWaiterLeaderboard::doWaiter() {
  cancelInvoke();
  for (SyncronizeTextWithLeaderboard* row : rowTexts()) row->updating();
  renderPage();
  switchObjects(updatingObjects, true);
  co_yield updateRoutine();
}

// The updating flag makes a request during a running refresh do nothing.
void UpdaterWaiterLeaderboard::doUpdate() {
  if (!updating) startRoutine(std::string("update"), updateRoutine());
}

// The order matters: error is settled by the refresh, then the rows read it in waiterCompleted(),
// and only then is the page rendered with their new texts.
engine::Routine UpdaterWaiterLeaderboard::updateRoutine() {
  updating = true;
  if (PlayGames* p = currentPlayGames()) {
    // Both references are checked inside the callback, since the screen or the client may be gone
    // when the answer arrives.
    engine::Ref<UpdaterWaiterLeaderboard> self(this);
    engine::Ref<PlayGames> client(p);
    engine::Routine refreshing = p->refreshLeaderboard([self, client](std::string) {
      UpdaterWaiterLeaderboard* w = self.get();
      PlayGames* c = client.get();
      if (!w) return;
      // A failure while signed out shows the disconnected state, not an error.
      w->error = c && c->lastFailed() && c->isConnected();
    });
    co_yield std::move(refreshing);
  } else {
    engine::Log::error("UpdaterWaiterLeaderboard on \"" + object().name() + "\": the scene has no PlayGames");
    // Without a client no callback will set the flag, so it is set here and the rows show their
    // error state.
    error = true;
  }
  switchObjects(updatingObjects, false);
  for (SyncronizeTextWithLeaderboard* row : rowTexts()) row->waiterCompleted();
  // Gives the changed objects and texts a turn of the engine before the page is rendered from
  // them.
  co_yield nullptr;
  renderPage();
  // Cleared last, so doUpdate() stays blocked until the page shows the result.
  updating = false;
}

// ---- SyncronizeTextWithLeaderboard ----

void SyncronizeTextWithLeaderboard::describe(engine::TypeBuilder<SyncronizeTextWithLeaderboard>& b) {
  b.field("formatters", &SyncronizeTextWithLeaderboard::formatters)
      .field("waiter", &SyncronizeTextWithLeaderboard::waiter)
      .field("position", &SyncronizeTextWithLeaderboard::position)
      .field("enableInError", &SyncronizeTextWithLeaderboard::enableInError)
      .field("disableInError", &SyncronizeTextWithLeaderboard::disableInError)
      .field("enableWhenDisconnected", &SyncronizeTextWithLeaderboard::enableWhenDisconnected)
      .field("disableWhenDisconnected", &SyncronizeTextWithLeaderboard::disableWhenDisconnected)
      .field("baseColor", &SyncronizeTextWithLeaderboard::baseColor)
      .field("highlightedColor", &SyncronizeTextWithLeaderboard::highlightedColor)
      .field("playGamesDataString", &SyncronizeTextWithLeaderboard::playGamesDataString)
      .field("eraseOld", &SyncronizeTextWithLeaderboard::eraseOld)
      .method("updating", &SyncronizeTextWithLeaderboard::updating)
      .method("waiterCompleted", &SyncronizeTextWithLeaderboard::waiterCompleted);
}

void SyncronizeTextWithLeaderboard::clearTexts() {
  for (auto& f : formatters) setText(f, "");
}

// Switches off both sides of the error and connection pairs, as neither outcome is known yet. Old
// texts stay visible unless eraseOld is set.
void SyncronizeTextWithLeaderboard::updating() {
  for (auto* list : {&enableInError, &disableInError, &enableWhenDisconnected, &disableWhenDisconnected})
    switchObjects(*list, false);
  if (eraseOld) clearTexts();
}

// Reads the result of the refresh in three steps: error objects, connection objects, then the
// texts and color of this position.
void SyncronizeTextWithLeaderboard::waiterCompleted() {
  PlayGames* p = currentPlayGames();
  const auto* board = p && p->leaderboard ? &*p->leaderboard : nullptr;
  // A missing board counts as a failure even if the waiter reported none; this also keeps board
  // from being dereferenced below when it is null.
  const bool failed = (waiter && waiter->error) || !board;
  switchObjects(enableInError, failed);
  switchObjects(disableInError, !failed);
  // As bound in the scene: the "disconnected" objects show while the record says signed in.
  const bool connected = recordSaysConnected(playGamesDataString);
  switchObjects(enableWhenDisconnected, connected);
  switchObjects(disableWhenDisconnected, !connected);
  // The tests run from left to right, so the board is indexed only after failure and a position
  // out of range are ruled out.
  if (failed || position < 0 || position >= static_cast<int>(board->size()) ||
      !(*board)[static_cast<size_t>(position)].loaded) {
    clearTexts();
    return;
  }
  const PlayGames::LeaderboardEntry& row = (*board)[static_cast<size_t>(position)];
  // The last position also stands for a player ranked below the visible part: with leaderboardSize
  // 10 and playerPosition 57, position 10 is highlighted; with playerPosition 4, position 4 is.
  const bool players =
      position == p->playerPosition || (position == p->leaderboardSize && p->playerPosition > p->leaderboardSize);
  for (auto& f : formatters)
    if (f) f->setTextColor(players ? highlightedColor : baseColor);
  // Too few formatters are reported, but those present are still filled below, in the order
  // position, name, points.
  if (formatters.size() < 3) {
    engine::Log::error("SyncronizeTextWithLeaderboard on \"" + object().name() + "\": " +
                       std::to_string(formatters.size()) + " formatters, three needed (position, name, points)");
  }
  const std::string texts[3] = {row.position, row.name, row.points};
  for (size_t i = 0; i < 3 && i < formatters.size(); ++i) setText(formatters[i], texts[i]);
}

}  // namespace game
