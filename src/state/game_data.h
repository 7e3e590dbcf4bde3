#pragma once
// GameData: the saved game settings, section "game": account, tutorial and the player's device settings.
// The device settings (music, automatic sync, the two backup flags, shadows, last backup) never mark the
// cloud copy as changed.
#include "engine/datetime.h"
#include "state/base_data.h"

namespace game {

class GameData : public BaseData {
 public:
  GameData();

  bool withAccount = false;     // a baby has been created and the game can be continued
  bool withTutorial = false;    // the guided tutorial is to run
  bool withMusic = true;        // device
  bool autoSync = true;         // device
  bool backup1 = false;         // device
  bool backup2 = false;         // device
  bool withShadows = false;     // device
  engine::DateTime lastBackup;  // device; local time of the last daily backup (now at construction)
  bool diaperHelpDone = false;
  bool diaperHelpSetupDone = false;

  void dataStream() override;
  std::span<const RecordProperty> properties() const override;

  bool WithAccount() const { return withAccount; }
  void setWithAccount(bool value);
  bool WithTutorial() const { return withTutorial; }
  void setWithTutorial(bool value);
};

}  // namespace game
