/*
 * Gives the registry a name for each listed class, from data and cloud sync through info values
 * and leaderboards to the settings panel. registerStateTypes() makes one add() call per class,
 * with the C++ type as template argument and the name as a string, and keeps no state of its own.
 * A class added to the list needs its header included above as well as its own line.
 */
#include "engine/registry.h"
#include "game.h"
#include "state/account_actions.h"
#include "state/data.h"
#include "state/data_field.h"
#include "state/data_sync.h"
#include "state/debug_panel.h"
#include "state/increment_days_object.h"
#include "state/info_value.h"
#include "state/info_values.h"
#include "state/leaderboard_screens.h"
#include "state/object_viewer_info.h"
#include "state/play_games.h"
#include "state/settings_actions.h"
#include "state/sync_box.h"

namespace game {
void registerStateTypes(engine::Registry& registry) {
  // Each name is a literal spelled like its class, not derived from the type. Renaming a class in
  // C++ leaves the registered name as it was, and the compiler does not notice when the two drift
  // apart.
  registry.add<DataField>("DataField");
  registry.add<Data>("Data");
  registry.add<DataSync>("DataSync");
  registry.add<PlayGames>("PlayGames");
  registry.add<StartStopAutoSyncInFade>("StartStopAutoSyncInFade");
  // "Syncronizer" is spelled this way in both the class and the string. Correcting the string
  // alone would still compile, but it would change the name under which the type is registered.
  registry.add<TextBoxShowerSyncronizer>("TextBoxShowerSyncronizer");
  registry.add<SyncBoxAction>("SyncBoxAction");
  registry.add<ObjectViewerInfo>("ObjectViewerInfo");
  registry.add<InfoValue>("InfoValue");
  registry.add<InfoBoolValue>("InfoBoolValue");
  registry.add<InfoCustomValue>("InfoCustomValue");
  registry.add<InfoStandardValue>("InfoStandardValue");
  registry.add<InfoNamedParameterValue>("InfoNamedParameterValue");
  registry.add<InfoOperation>("InfoOperation");
  registry.add<InfoIfOperation>("InfoIfOperation");
  registry.add<InfoBoolCustomValue>("InfoBoolCustomValue");
  registry.add<InfoStandardBoolValue>("InfoStandardBoolValue");
  registry.add<InfoBoolIntOperation>("InfoBoolIntOperation");
  registry.add<InfoBoolOperation>("InfoBoolOperation");
  registry.add<InfoBoolUnaryOperation>("InfoBoolUnaryOperation");
  registry.add<InfoStringValue>("InfoStringValue");
  registry.add<IncrementDaysObject>("IncrementDaysObject");
  registry.add<SetupNewAccount>("SetupNewAccount");
  registry.add<CreateAndPlay>("CreateAndPlay");
  registry.add<GameCreationAction>("GameCreationAction");
  registry.add<SaveAndStart>("SaveAndStart");
  registry.add<NewAccountAction>("NewAccountAction");
  registry.add<ContinueAction>("ContinueAction");
  registry.add<ForceSave>("ForceSave");
  registry.add<EraseAccount>("EraseAccount");
  registry.add<BackupAction>("BackupAction");
  registry.add<DebugAdvanceDay>("DebugAdvanceDay");
  registry.add<DebugDeltaSeconds>("DebugDeltaSeconds");
  registry.add<DebugDiaperTime>("DebugDiaperTime");
  registry.add<MyLeaderboardManager>("MyLeaderboardManager");
  registry.add<Leaderboard>("Leaderboard");
  registry.add<UpdaterWaiterLeaderboard>("UpdaterWaiterLeaderboard");
  registry.add<SyncronizeTextWithLeaderboard>("SyncronizeTextWithLeaderboard");
  registry.add<SelectIfCreateAccount>("SelectIfCreateAccount");
  registry.add<PlayGamesToggle>("PlayGamesToggle");
  registry.add<ChangeOptions>("ChangeOptions");
  registry.add<ChangeShadowAction>("ChangeShadowAction");
  registry.add<RateAction>("RateAction");
  registry.add<AddDailyNotification>("AddDailyNotification");
}
}  // namespace game
