#pragma once
// The screens of the general board that the game-services client downloads: the interface panel that lists
// its rows, the refresh loop that keeps the board fresh while a screen is open, and the objectives book's
// page, whose rows are rich texts rendered into the page texture after every download.
//
// Rows come from PlayGames::leaderboard: leaderboardSize + 1 rows indexed by rank, row 0 unused, the last row
// holding the player's own row when the player ranks beyond the top list.
#include <string>
#include <vector>

#include "controls/editor_event.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/render_codecs.h"
#include "engine/routine.h"
#include "scene/extended_behaviour.h"
#include "scene/updater.h"
#include "state/play_games.h"

namespace game {

class BookText;
class FontFormatterBase;
class SwapScene;

// The "playGames" record of the current store says the player should be signed in.
bool recordSaysConnected(const std::string& playGamesDataString = "playGames");

class MyLeaderboardManager : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<MyLeaderboardManager>& b);

  engine::Ref<engine::Object> playerRow, thisPlayerRow;  // inactive row templates: other players, the player
  engine::Ref<FontFormatterBase> playerRank, playerName, playerPoints;
  engine::Ref<FontFormatterBase> thisPlayerRank, thisPlayerName, thisPlayerPoints;
  bool showOldLeaderboard = true;  // the last downloaded board at once when the panel opens
  std::string rankFormatter = "{0}.";
  EditorEvent<> whenLoaded, whenNotLoaded, whenLoadingEmpty, whenLoadingNotEmpty;
  std::vector<engine::Ref<engine::Object>> rows;  // run time: the row copies shown

  // Rebuilds the rows under the panel from the current board.
  void UpdateLeaderboard();
  // Hides both templates and destroys every row copy.
  void ClearLeaderboard();
  // Signed in by the record, a board exists and one of its rows is loaded.
  bool WithLeaderboard();

  void onEnable() override;
};

class Leaderboard : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Leaderboard>& b);

  float refreshTime = 60;  // scaled seconds between refreshes
  engine::Ref<SwapScene> scene;
  std::string playGamesDataString = "playGames";
  engine::Ref<PlayGames> playGames;  // run time

  // Starts (again) the refresh loop "update".
  void entering();
  void exiting();
  void updateLeaderboard() {}

  void start() override;

 private:
  engine::Routine refreshLoop();
};

class SyncronizeTextWithLeaderboard;

class UpdaterWaiterLeaderboard : public UpdaterWaiter {
 public:
  using Base = UpdaterWaiter;
  static void describe(engine::TypeBuilder<UpdaterWaiterLeaderboard>& b);

  engine::Ref<SwapScene> scene;
  engine::Ref<BookText> bookText;
  std::vector<engine::Ref<engine::Object>> updatingObjects;  // shown while a download runs
  bool error = false;                                        // the last download failed while signed in
  bool updating = false;

  // A download for the page unless one runs.
  void doUpdate();
  engine::Routine doWaiter() override;

 private:
  engine::Routine updateRoutine();
  std::vector<SyncronizeTextWithLeaderboard*> rowTexts() const;
  void renderPage();
};

class SyncronizeTextWithLeaderboard : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SyncronizeTextWithLeaderboard>& b);

  std::vector<engine::Ref<FontFormatterBase>> formatters;  // position, name, points (three or more)
  engine::Ref<UpdaterWaiterLeaderboard> waiter;
  int position = 0;  // the row of the board shown
  std::vector<engine::Ref<engine::Object>> enableInError, disableInError;
  std::vector<engine::Ref<engine::Object>> enableWhenDisconnected, disableWhenDisconnected;
  engine::Color baseColor = engine::Color::black;
  engine::Color highlightedColor = engine::Color::white;
  std::string playGamesDataString = "playGames";
  bool eraseOld = true;

  // Before a download: every list hidden; with eraseOld the texts emptied.
  void updating();
  // After a download: the error and connection objects, then the row's texts and colour.
  void waiterCompleted();

 private:
  void clearTexts();
};

}  // namespace game
