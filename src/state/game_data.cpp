/*
 * Streams the game settings to and from the save and applies the shadow setting to the engine on
 * loading. The two setters also mark the record as changed, and properties() reaches them by name
 * for generic callers.
 */
#include "state/game_data.h"

#include "engine/render/quality.h"
#include "engine/world.h"

namespace game {

GameData::GameData() : lastBackup(localNow()) {}

void GameData::dataStream() {
  dataBool(withAccount, "withAccount");
  dataBool(withTutorial, "withTutorial");
  dataBool(withMusic, "withMusic", false);
  dataBool(autoSync, "autoSync", false);
  dataBool(backup1, "backup1", false);
  dataBool(backup2, "backup2", false);
  dataBool(withShadows, "withShadows", false);
  dataDateTime(lastBackup, "lastBackup", false);
  dataBool(diaperHelpDone, "diaperHelpDone");
  dataBool(diaperHelpSetupDone, "diaperHelpSetupDone");
  // The engine's shadow quality is set only when loading, and only if the record has a world to
  // take the service from.
  if (loading())
    if (engine::World* w = world())
      w->service<engine::QualitySettings>().shadows =
          withShadows ? engine::ShadowQuality::HardOnly : engine::ShadowQuality::Disable;
  // A game that had an account before the diaper help existed never shows it.
  if (!diaperHelpSetupDone) {
    // Setting the flag makes this a one-time decision: a game without an account at this point
    // keeps diaperHelpDone as it is, even if an account is created later.
    diaperHelpSetupDone = true;
    if (withAccount) diaperHelpDone = true;
  }
}

void GameData::setWithAccount(bool value) {
  withAccount = value;
  change();
}

void GameData::setWithTutorial(bool value) {
  withTutorial = value;
  change();
}

std::span<const RecordProperty> GameData::properties() const {
  using K = RecordProperty::Kind;
  // Static, so the returned span stays valid after the call.
  static const RecordProperty table[] = {
      {"WithAccount", K::Bool,
       [](const BaseData& r) -> PropertyValue { return static_cast<const GameData&>(r).withAccount; },
       [](BaseData& r, const PropertyValue& v) { static_cast<GameData&>(r).setWithAccount(std::get<bool>(v)); }},
      {"WithTutorial", K::Bool,
       [](const BaseData& r) -> PropertyValue { return static_cast<const GameData&>(r).withTutorial; },
       [](BaseData& r, const PropertyValue& v) { static_cast<GameData&>(r).setWithTutorial(std::get<bool>(v)); }},
  };
  return table;
}

}  // namespace game
