#pragma once
// Demonstration components of the settings and leaderboard panels. MusicMixerLogger, beside a music option,
// writes "LABEL: music off, mixer to SNAPSHOT" (or "music on") when the "game" record's music setting
// changes, with the snapshot the scene's music mixer is moving to. LeaderboardLogger, beside a
// MyLeaderboardManager, writes "LABEL: N rows: RANK NAME POINTS | ..." each time the rows shown change, the
// player's own row marked with "(you)"; an empty panel says nothing until it has shown rows.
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
  int music() const;  // 1 on, 0 off, -1 no record
  int seen_ = -1;
};

class LeaderboardLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<LeaderboardLogger>& b);
  std::string label = "leaderboard";

  void onEnable() override { seen_ = "0 rows"; }
  void lateUpdate() override;

 private:
  std::string seen_;
};

}  // namespace host
