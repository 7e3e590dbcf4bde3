#pragma once
// PlayGames: the game-services client and scene service "playGames". Only its saved record and the
// operations the records call are here so far.
#include <string>

#include "engine/component.h"
#include "engine/registry.h"
#include "state/base_data.h"

namespace game {

class PlayGames : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // The saved record, section "playGames": whether to sign in silently at start.
  class PlayGamesData : public BaseData {
   public:
    bool connected = true;  // "connectAtStart"
    void dataStream() override;
  };

  static void describe(engine::TypeBuilder<PlayGames>& b);

  std::string clientIdStandard;
  int leaderboardSize = 10;
  std::string parentPointsLeaderboardStandard = "parent points";
  std::string happinessPointsLeaderboardStandard = "happiness points";
  std::string generalLeaderboardStandard = "general";
  float pendingScoreTime = 30;
  float updateTime = 30;
  std::string playGamesDataString = "playGames";
  std::string babyStatusDataString = "babyStatus";

  // The client's first set-up with the game's client id, once per run; signing in comes with the client.
  static void firstSetup(const std::string& clientId);
  static const std::string& setupClientId() { return setupClientId_; }
  static void resetStatics() { setupClientId_.clear(); }

  // Hands the current points to the timed leaderboard submission.
  virtual void sendTimedPoints(int parentPoints, int happyPoints) {}

 private:
  static std::string setupClientId_;
};

}  // namespace game
