#pragma once
// The title and set-up screens' actions: the new-account panel, the two baby-creation screens, the start
// button, new game and continue, the explicit cloud upload, the account erasure and taking over a backup.
// Every record change saves the whole store.
//
// Two strengths of reset before a new baby: the light one (new-account panel and first creation screen)
// empties the item counts, gifts and coins but keeps the bought items; the start one keeps the counts.
//
// Decided: erasing the account also deletes the rolling saves, which would otherwise bring the erased
// account back when the main save is ever unreadable.
#include <optional>
#include <string>
#include <vector>

#include "controls/box.h"
#include "engine/component.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "scene/back_stack.h"
#include "scene/extended_behaviour.h"

namespace engine {
class Animator;
class Button;
class Canvas;
class RichText;
class ToggleGroup;
}  // namespace engine

namespace game {

class BackStack;
class changeContinue;
class Data;
class FadeCanvas;
class PlayGames;
class SelectableText;
class SwapScene;
class TextBox;
class TextBoxShower;

// The light reset of the records before a new baby, then a save of each changed record in order.
void lightReset(Data& store);
// The start reset: counts kept and pushed into the items; the photo frame's picture forgotten.
void startReset(Data& store, engine::World& world);
// The position of the first activated option of a group, or -1.
int optionOf(const std::vector<engine::Ref<SelectableText>>& group);

class SetupNewAccount : public engine::Behaviour, public IBackStack {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SetupNewAccount>& b);

  std::vector<engine::Ref<engine::Canvas>> canvases;  // the steps of the panel
  engine::Ref<FadeCanvas> fadeCanvas;                 // the one on the same object when not configured
  std::string tutorialScene = "Nursery";
  std::string gameScene = "stanzetta";
  engine::Ref<BackStack> backStack;  // run time
  int current = 0;                   // run time: the step shown
  bool goneBack = false;             // run time: closed by the back key

  void Step();
  // The back key: on the first step the panel closes and "goBack" goes to its parents.
  bool back() override;
  // The last step's button: the light reset. No scene change.
  void Done();

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void enableStep(int step, bool enable);
  bool closing_ = false;  // taking itself off the back stack, which asks back() again
};

class CreateAndPlay : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CreateAndPlay>& b);

  std::string babyDataString = "baby", gameDataString = "game", roomDataString = "room";
  std::string objectivesDataString = "objectives", objectsDataString = "objects";
  std::string babyStatusDataString = "babyStatus", dressingDataString = "dressed";
  engine::Ref<engine::RichText> parentFirstName, parentLastName, maleName, femaleName;
  std::vector<engine::Ref<SelectableText>> color, eye, hair, tutorial;
  std::string tutorialScene = "Nursery";
  std::string gameScene = "stanzetta";
  engine::Ref<SwapScene> scene;     // run time
  std::optional<engine::Random> r;  // seeded from the clock at its first draw

  int getOption(const std::vector<engine::Ref<SelectableText>>& group) const { return optionOf(group); }
  // The start button: a new baby from the screen's choices, the light reset, then the next scene.
  void ActionSelected();
};

class GameCreationAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<GameCreationAction>& b);

  engine::Ref<SwapScene> scene;
  std::string gameData = "game", babyData = "baby";
  engine::Ref<TextBox> parentName, lastName, babyMaleName, babyFemaleName;
  std::vector<engine::Ref<SelectableText>> skin, eye, hair, tutorial;
  std::string tutorialScene = "nursery";
  std::string gameScene = "stanzetta";

  int getInt(const std::vector<engine::Ref<SelectableText>>& group) const { return optionOf(group); }
  static std::string getString(const TextBox* box);
  void ActionSelected();
  // Loads the tutorial scene or the game scene as the "game" record says.
  void startGame();

 private:
  Data* store();
};

class SaveAndStart : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<SaveAndStart>& b);

  std::string nextScene;
  bool tutorial = false;
  std::vector<engine::Ref<engine::ToggleGroup>> groupsToFinalize;
  std::optional<engine::Random> r;  // seeded from the clock at its first draw

  void StartGame();
};

class NewAccountAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<NewAccountAction>& b);
  engine::Ref<SwapScene> swapScene;
  std::string scene = "Nursery";
  void ActionSelected();
};

class ContinueAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ContinueAction>& b);
  engine::Ref<SwapScene> swapScene;
  std::string scene = "stanzetta";
  void ActionSelected();
};

class ForceSave : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<ForceSave>& b);

  std::string successString, failureString;  // localisation keys
  engine::Ref<PlayGames> playGamesManager;   // run time
  engine::Ref<engine::Button> button;        // run time: on the same object

  void Setup();
  void Setup(bool v);
  // The button: writes the save to the cloud now and reports the outcome in a message box.
  void Save();
  void SavingCallback(bool r, std::string s);
  void SavingSucceded();
  void SavingFailed(std::string err);
  void Act(std::string str);

  void onEnable() override;
  void onDestroy() override;

 private:
  engine::Routine outcome(std::string text);
  bool first_ = true;
  bool subscribed_ = false;
};

class EraseAccount : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<EraseAccount>& b);

  std::string confirmMessageRef;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Button> button;  // run time

  void OnPanelOpening();
  void OnPanelClosing() { OnPanelOpening(); }
  // The button: asks first.
  void Erase();
  void ConfirmErase(Box::YesNo confirm);

  void onEnable() override;

 private:
  bool first_ = true;
};

class BackupAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BackupAction>& b);

  int backupNumber = 0;  // 0: backup1, 1: backup2
  engine::Ref<TextBoxShower> box;
  engine::Ref<changeContinue> change;
  engine::Ref<SelectableText> selectableText;
  engine::Ref<SwapScene> scene;  // run time

  void ActionSelected();
  void onEnable() override;

 private:
  bool first_ = true;
};

}  // namespace game
