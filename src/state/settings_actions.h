#pragma once
// The settings panel's actions: the sign-in and sign-out toggles of the game services with the objects that
// depend on whether an account exists, the option buttons (music, automatic sync, erasing the account,
// loading from and saving to the cloud), the shadow options, the rating box's buttons, the rating reminder
// and the week of reminder notifications.
//
// Decided: a cloud option acts on the cloud copy's answer only after its own press; the answers of the timed
// polling or of a sign-in read that arrive meanwhile are not its business. The music option moves the
// scene's music mixer at once, as entering a scene does.
#include <optional>
#include <string>
#include <vector>

#include "controls/editor_event.h"
#include "controls/toggle_button.h"
#include "engine/component.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "scene/extended_behaviour.h"

namespace game {

class changeContinue;
class DataSync;
class GameData;
class ObjectsData;
class PlayGames;
class SelectableText;
class SwapScene;
class TextBoxShower;

class SelectIfCreateAccount : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<SelectIfCreateAccount>& b);
  engine::Ref<engine::Object> createAccount;      // shown while no account exists
  engine::Ref<engine::Object> dontCreateAccount;  // shown while one exists

  void Setup();
  void OnPanelOpening() { Setup(); }
  void OnPanelClosing() { Setup(); }
  void start() override { Setup(); }
};

class PlayGamesToggle : public ToggleButton {
 public:
  using Base = ToggleButton;
  static void describe(engine::TypeBuilder<PlayGamesToggle>& b);

  bool logIn = true;  // this toggle signs in (true) or out (false)
  engine::Ref<PlayGamesToggle> otherButton;
  engine::Ref<SelectIfCreateAccount> selectIfCreateAccount;
  EventBool onChangeState;  // raised with the outcome
  bool doingOperations = false;
  engine::Ref<PlayGames> playGamesManager;  // run time
  bool success = false;

  // The "playGames" record says what this toggle stands for.
  bool IsSet() override;
  // The player switched this toggle on.
  void Set() override;

  void start() override;
  void onDestroy() override;

 private:
  void authenticated(bool ok, std::string text);
  void snapshotLoaded(bool ok, std::string text);
  engine::Routine afterLoad(bool ok, std::string text);
  engine::Routine endNextFrame();
  void fallBack();
  void ending();
  void unsubscribe();
  int authListener_ = 0, loadListener_ = 0;
};

class ChangeOptions : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ChangeOptions>& b);

  std::string gameDataString = "game", objectsDataString = "objects";
  engine::Ref<SwapScene> scene;
  bool changeMusic = false, music = false;
  bool changeSync = false, sync = false;
  bool eraseAccount = false;
  bool load = false, save = false;
  engine::Ref<changeContinue> change;          // the title's continue entry, refreshed after an erase
  engine::Ref<changeContinue> continueButton;  // refreshed after a successful cloud action
  engine::Ref<TextBoxShower> retrieveBox;      // shown when the cloud action fails
  engine::Ref<TextBoxShower> goBackBox;        // closed after the action
  // Run time.
  GameData* game = nullptr;
  ObjectsData* objectsData = nullptr;
  engine::Ref<SelectableText> selectableText;
  engine::Ref<DataSync> dataSync;
  bool pending = false;  // a cloud action of this option waits for its answer

  void ActionSelected();
  // The cloud copy's answer; acted on only while this option's own action waits for it.
  void actionComplete(bool success);

  void start() override;
  void onDestroy() override;

 private:
  void bindRecords();
  void showAccountState();
  SwapScene* root();
  int listener_ = 0;
  bool listenedLoaded_ = false;
};

class ChangeShadowAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ChangeShadowAction>& b);
  bool shadows = false;  // the setting this option stands for
  std::string gameDataString = "game";
  engine::Ref<SelectableText> selectableText;
  engine::Ref<SwapScene> scene;

  void ActionSelected();
  void start() override;
};

class RateAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  enum class ActionType { Rate = 0, DontRate = 1, RemindsLater = 2 };
  static void describe(engine::TypeBuilder<RateAction>& b);
  ActionType action = ActionType::Rate;
  engine::Ref<TextBoxShower> shower;   // the rating box
  std::string androidRatingURI;        // the store page, {0} the app's identifier
  engine::Ref<TextBoxShower> nextBox;  // optional: shown after the rating box closes

  void ActionSelected();
};

// The rating reminder's preferences and test.
namespace rating {
inline constexpr const char* kLastRatedVersion = "lastRatedVersion";
inline constexpr const char* kRemindRate = "remindRate";
// Whether a review is to be asked for now; starts the first reminder period when none is stored.
bool reviewDue(engine::World& world, int waitRateForDays);
// Asks the in-app review service for a flow and launches it; errors end the request silently.
void requestReview(engine::World& world);
}  // namespace rating

class AddDailyNotification : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AddDailyNotification>& b);
  int seconds = 0;  // time of day, seconds after midnight
  int id = 0;
  int weekId = 1000000;  // id step from one weekday to the next
  std::vector<std::string> titles, texts;
  bool internationalize = true;
  static inline std::optional<engine::Random> r;  // shared; seeded from the clock at its first draw
  static void resetStatics() { r.reset(); }

  void setupNotifications();
  void awake() override { setupNotifications(); }
};

}  // namespace game
