#include "state/play_games.h"

namespace game {

std::string PlayGames::setupClientId_;

void PlayGames::firstSetup(const std::string& clientId) { setupClientId_ = clientId; }

void PlayGames::PlayGamesData::dataStream() { dataBool(connected, "connectAtStart"); }

void PlayGames::describe(engine::TypeBuilder<PlayGames>& b) {
  b.field("clientIdStandard", &PlayGames::clientIdStandard)
      .field("leaderboardSize", &PlayGames::leaderboardSize)
      .field("parentPointsLeaderboardStandard", &PlayGames::parentPointsLeaderboardStandard)
      .field("happinessPointsLeaderboardStandard", &PlayGames::happinessPointsLeaderboardStandard)
      .field("generalLeaderboardStandard", &PlayGames::generalLeaderboardStandard)
      .field("pendingScoreTime", &PlayGames::pendingScoreTime)
      .field("updateTime", &PlayGames::updateTime)
      .field("playGamesDataString", &PlayGames::playGamesDataString)
      .field("babyStatusDataString", &PlayGames::babyStatusDataString);
}

}  // namespace game
