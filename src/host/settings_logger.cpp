/*
 * Both loggers poll after each frame's updates, reduce what they watch to one value and write a
 * line only when it differs from the value kept in seen_. For the music that value is a small int;
 * for the leaderboard it is the finished line itself, so a changed name, rank, score or own-row
 * mark counts as a change.
 */
#include "host/settings_logger.h"

#include "engine/audio/audio_mixer.h"
#include "engine/log.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/game_data.h"
#include "state/leaderboard_screens.h"
#include "state/play_games.h"
#include "text/font_formatter_base.h"

namespace host {

void MusicMixerLogger::describe(engine::TypeBuilder<MusicMixerLogger>& b) {
  b.field("label", &MusicMixerLogger::label);
}

int MusicMixerLogger::music() const {
  game::Data* store = game::SwapScene::GetData();
  const auto* record = store ? store->getData<game::GameData>("game") : nullptr;
  return record ? (record->withMusic ? 1 : 0) : -1;
}

// Taking the present setting as already seen keeps enabling silent; only a later switch is
// written.
void MusicMixerLogger::onEnable() { seen_ = music(); }

void MusicMixerLogger::lateUpdate() {
  const int now = music();
  if (now == seen_) return;
  seen_ = now;
  // A vanished record is remembered but not written, so its return, say from -1 to 1, counts as a
  // change.
  if (now < 0) return;
  game::SwapScene* root = game::SwapScene::GetScene();
  const engine::AudioMixerSnapshot* s = root && root->musicMixer ? root->musicMixer->currentSnapshot() : nullptr;
  engine::Log::info(label + ": music " + (now ? "on" : "off") + ", mixer to " + (s ? s->name : std::string("none")));
}

void LeaderboardLogger::describe(engine::TypeBuilder<LeaderboardLogger>& b) {
  b.field("label", &LeaderboardLogger::label);
}

void LeaderboardLogger::lateUpdate() {
  const auto* panel = getComponent<game::MyLeaderboardManager>();
  game::SwapScene* root = game::SwapScene::GetScene();
  const game::PlayGames* client = root ? root->playGames() : nullptr;
  if (!panel || !client) return;
  std::string rows;
  int count = 0;
  if (client->leaderboard && !panel->rows.empty()) {
    const auto& board = *client->leaderboard;
    // Entry 0 is not listed, and entries not yet loaded are not counted.
    for (size_t i = 1; i < board.size(); ++i) {
      const auto& row = board[i];
      if (!row.loaded) continue;
      ++count;
      rows += (rows.empty() ? "" : " | ") + row.position + " " + row.name + " " + row.points +
              (row.numericPosition == client->playerPosition ? " (you)" : "");
    }
  }
  // With no rows this gives exactly the "0 rows" that onEnable stores, which keeps a panel silent
  // until its first row arrives.
  const std::string line = std::to_string(count) + " rows" + (rows.empty() ? "" : ": " + rows);
  if (line == seen_) return;
  seen_ = line;
  engine::Log::info(label + ": " + line);
}

}  // namespace host
