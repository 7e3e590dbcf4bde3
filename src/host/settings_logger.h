#pragma once
// Demonstration components of the settings and leaderboard panels. MusicMixerLogger, on the settings panel,
// writes "LABEL: mixer to SNAPSHOT" when the scene's music mixer moves to another snapshot while the panel is
// open. LeaderboardLogger, beside a MyLeaderboardManager, writes "LABEL: N rows: RANK NAME POINTS | ..." each
// time the rows shown change, the player's own row marked with "(you)".
#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace host {

class MusicMixerLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MusicMixerLogger>& b);
  std::string label = "settings";

  void onEnable() override;
  void lateUpdate() override;

 private:
  std::string current() const;
  std::string seen_;
};

class LeaderboardLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<LeaderboardLogger>& b);
  std::string label = "leaderboard";

  void onEnable() override { seen_.clear(); }
  void lateUpdate() override;

 private:
  std::string seen_;
};

}  // namespace host
