/*
 * Writes the choices made on the account screens into the save records and leads on to the next
 * scene. The creation actions fill the baby and game records, reset the records of the previous
 * game and then load a scene, in that order where they do all three. Other actions here save to
 * the cloud, erase an account or load a backup. Records are fetched through `record`, which logs a
 * missing one and returns null, so callers test the result before use. Components that wait for a
 * later answer guard against being destroyed in the meantime.
 */
#include "state/account_actions.h"

#include "baby/character_manage_dresses.h"
#include "baby/position_photo.h"
#include "care/objective_manager.h"
#include "controls/change_continue.h"
#include "controls/my_button.h"
#include "controls/selectable_text.h"
#include "controls/text_box.h"
#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text/rich_text.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "objects/room_data.h"
#include "scene/fade_canvas.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "scene/text_box_shower.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/data_sync.h"
#include "state/game_data.h"
#include "state/objects_data.h"
#include "state/play_games.h"

namespace game {

namespace {

// A record the action needs; its absence is an error line naming the section.
template <class T>
T* record(Data& store, const std::string& key, const char* who) {
  T* r = store.getData<T>(key);
  if (!r) engine::Log::error(std::string(who) + ": the save store has no \"" + key + "\" record");
  return r;
}

Data* currentStore(const char* who) {
  Data* store = SwapScene::GetData();
  if (!store) engine::Log::error(std::string(who) + ": there is no save store");
  return store;
}

void changeAll(std::initializer_list<BaseData*> records) {
  for (BaseData* r : records)
    if (r) r->change();
}

void loadThroughManager(const std::string& scene, const char* who) {
  if (MySceneManager* m = MySceneManager::getManager()) m->loadScene(scene);
  else engine::Log::error(std::string(who) + ": no scene manager to load \"" + scene + "\"");
}

// An unset field reads as an empty string, which `CreateAndPlay` treats as no name given.
std::string textOf(const engine::Ref<engine::RichText>& t) { return t ? t->text : std::string(); }

// The interface button on an object: a canvas button is made (un)interactable; a picture button, which the
// title screen uses, takes the inactive look with its inputs off, so that a tap on it does nothing.
void setInteractable(engine::Object& o, engine::Button* button, bool on) {
  // The canvas button takes precedence. With neither kind of button on the object, nothing
  // changes.
  if (button) {
    button->interactable = on;
    return;
  }
  if (auto* picture = o.getComponent<MyButton>()) {
    if (on) picture->fastSetActive();
    else picture->fastSetInactive();
    if (auto* input = o.getComponent<InputObject>()) input->setEnabled(on);
  }
}

}  // namespace

// Clears the five records of play. The baby and game records are not reset, because callers have
// just filled them, but they are announced with the rest. A missing record is logged and skipped,
// and the others are still handled.
void lightReset(Data& store) {
  auto* room = record<RoomData>(store, "room", "New baby");
  auto* objectives = record<ObjectiveManager::ObjectiveData>(store, "objectives", "New baby");
  auto* objects = record<ObjectsData>(store, "objects", "New baby");
  auto* status = record<BabyStatusData>(store, "babyStatus", "New baby");
  auto* dressed = record<CharacterManageDresses::DressingData>(store, "dressed", "New baby");
  if (room) room->reset();
  if (objectives) objectives->reset();
  if (objects) objects->fastReset();
  if (status) status->reset();
  if (dressed) dressed->reset();
  // Comes after all the resets, so whatever `change()` sets off finds none of the five still
  // holding old values.
  changeAll({room, objectives, objects, status, dressed, record<BabyData>(store, "baby", "New baby"),
             record<GameData>(store, "game", "New baby")});
}

// The reset used by `SaveAndStart`. It leaves the baby and game records alone and, unlike
// `lightReset`, calls `change()` itself only for the room.
void startReset(Data& store, engine::World& world) {
  if (auto* room = record<RoomData>(store, "room", "Start")) {
    room->reset();
    room->change();
  }
  // `Reset` and the lower-case `reset` used in `lightReset` are separate methods of these records,
  // so the two spellings must not be swapped.
  if (auto* objectives = record<ObjectiveManager::ObjectiveData>(store, "objectives", "Start")) objectives->Reset();
  if (auto* objects = record<ObjectsData>(store, "objects", "Start")) objects->Reset();
  if (auto* status = record<BabyStatusData>(store, "babyStatus", "Start")) status->Reset();
  if (auto* dressed = record<CharacterManageDresses::DressingData>(store, "dressed", "Start")) dressed->Reset();
  PositionPhoto::Reset(world);
}

// Returns the position of the first activated entry, or -1 if there is none. Unset entries are
// passed over but keep their place: unset, inactive, active gives 2.
int optionOf(const std::vector<engine::Ref<SelectableText>>& group) {
  for (size_t i = 0; i < group.size(); ++i)
    if (group[i] && group[i]->activated) return static_cast<int>(i);
  return -1;
}

// ---- SetupNewAccount ----

void SetupNewAccount::describe(engine::TypeBuilder<SetupNewAccount>& b) {
  b.field("canvases", &SetupNewAccount::canvases)
      .field("fadeCanvas", &SetupNewAccount::fadeCanvas)
      .field("tutorialScene", &SetupNewAccount::tutorialScene)
      .field("gameScene", &SetupNewAccount::gameScene)
      .method("Step", &SetupNewAccount::Step)
      .method("Done", &SetupNewAccount::Done);
}

void SetupNewAccount::awake() {
  if (SwapScene* root = SwapScene::GetScene()) backStack = root->backStack();
  if (!fadeCanvas) fadeCanvas = object().getComponent<FadeCanvas>();
}

// A step outside the list is ignored, so an empty `canvases` does no harm when step 0 is enabled.
void SetupNewAccount::enableStep(int step, bool enable) {
  if (step < 0 || step >= static_cast<int>(canvases.size())) return;
  if (engine::Canvas* c = canvases[static_cast<size_t>(step)].get()) c->setEnabled(enable);
}

// Each opening starts again at step 0, whichever step was showing before.
void SetupNewAccount::onEnable() {
  for (auto& c : canvases)
    if (c) c->setEnabled(false);
  current = 0;
  enableStep(0, true);
  if (backStack) backStack->addToStack(this);
  goneBack = false;
  if (fadeCanvas) fadeCanvas->Fade(true);
}

void SetupNewAccount::onDisable() {
  if (fadeCanvas) {
    // The fade can end after this component is destroyed, so the callback holds a Ref and checks
    // it instead of capturing `this`.
    engine::Ref<SetupNewAccount> self(this);
    fadeCanvas->Fade(false, [self] {
      if (SetupNewAccount* s = self.get()) s->enableStep(s->current, false);
    });
  }
  current = 0;
  // When the panel closes other than through `back()`, it still has to leave the stack. `closing_`
  // makes `back()` answer true at once if the stack calls it here, so the panel is not disabled a
  // second time and no "goBack" message is sent.
  if (!goneBack && backStack) {
    closing_ = true;
    backStack->goBack(this);
    closing_ = false;
  }
  stopAllRoutines();
}

void SetupNewAccount::Step() {
  // With three canvases the last step is 2: there 2 + 1 >= 3 holds, the error is logged and the
  // step stays.
  if (current + 1 >= static_cast<int>(canvases.size())) {
    engine::Log::error("SetupNewAccount on \"" + object().name() + "\": no step after step " + std::to_string(current));
    return;
  }
  enableStep(current, false);
  ++current;
  enableStep(current, true);
}

bool SetupNewAccount::back() {
  // Taking itself off the stack while closing: the panel is already on its way out.
  if (closing_) return true;
  // Only the first step can be left by going back; from a later step the request is refused and
  // the panel stays.
  if (current != 0) return false;
  // Has to be set before `setEnabled(false)`, since `onDisable` reads it to tell whether the stack
  // is already handling the exit.
  goneBack = true;
  setEnabled(false);
  world().sendUpwards(&object(), "goBack", {}, false);
  return true;
}

void SetupNewAccount::Done() {
  if (Data* store = currentStore("SetupNewAccount")) lightReset(*store);
}

// ---- CreateAndPlay ----

void CreateAndPlay::describe(engine::TypeBuilder<CreateAndPlay>& b) {
  b.field("babyDataString", &CreateAndPlay::babyDataString)
      .field("gameDataString", &CreateAndPlay::gameDataString)
      .field("roomDataString", &CreateAndPlay::roomDataString)
      .field("objectivesDataString", &CreateAndPlay::objectivesDataString)
      .field("objectsDataString", &CreateAndPlay::objectsDataString)
      .field("babyStatusDataString", &CreateAndPlay::babyStatusDataString)
      .field("dressingDataString", &CreateAndPlay::dressingDataString)
      .field("parentFirstName", &CreateAndPlay::parentFirstName)
      .field("parentLastName", &CreateAndPlay::parentLastName)
      .field("maleName", &CreateAndPlay::maleName)
      .field("femaleName", &CreateAndPlay::femaleName)
      .field("color", &CreateAndPlay::color)
      .field("eye", &CreateAndPlay::eye)
      .field("hair", &CreateAndPlay::hair)
      .field("tutorial", &CreateAndPlay::tutorial)
      .field("tutorialScene", &CreateAndPlay::tutorialScene)
      .field("gameScene", &CreateAndPlay::gameScene)
      .method("ActionSelected", &CreateAndPlay::ActionSelected);
}

// Creates a game without an account. Both records are checked before anything is written, so a
// missing one leaves the other unchanged.
void CreateAndPlay::ActionSelected() {
  scene = SwapScene::GetScene();
  Data* store = currentStore("CreateAndPlay");
  if (!store) return;
  auto* baby = record<BabyData>(*store, babyDataString, "CreateAndPlay");
  auto* game = record<GameData>(*store, gameDataString, "CreateAndPlay");
  if (!baby || !game) return;
  // Only option 1 turns the tutorial off; every other value, including -1, keeps it on.
  const bool withTutorial = getOption(tutorial) != 1;
  baby->parentName = textOf(parentFirstName);
  baby->lastName = textOf(parentLastName);
  const std::string boy = textOf(maleName), girl = textOf(femaleName);
  bool male;
  if (!r) r = engine::Random::fromClock();
  // Next(2) gives 0 or 1, so the draw is even. It is used with the tutorial, whatever names were
  // typed, or when both names are filled in. Otherwise a girl's name alone gives a girl, a boy's
  // name alone gives a boy, and no name at all gives a boy with an empty name.
  if (withTutorial || (!boy.empty() && !girl.empty())) male = r->next(2) == 0;
  else if (boy.empty()) male = girl.empty();
  else male = true;
  baby->generateChildren(getOption(color), getOption(eye), getOption(hair), male);
  // With the tutorial the typed names are not used, and `name` is not set here.
  if (!withTutorial) baby->name = male ? boy : girl;
  game->withAccount = false;
  game->withTutorial = withTutorial;
  // The fields above were written directly, without `change()`; `lightReset` makes that call for
  // the records stored under "baby" and "game". It therefore has to follow the assignments and
  // precede the scene load.
  lightReset(*store);
  loadThroughManager(withTutorial ? tutorialScene : gameScene, "CreateAndPlay");
}

// ---- GameCreationAction ----

void GameCreationAction::describe(engine::TypeBuilder<GameCreationAction>& b) {
  b.field("scene", &GameCreationAction::scene)
      .field("gameData", &GameCreationAction::gameData)
      .field("babyData", &GameCreationAction::babyData)
      .field("parentName", &GameCreationAction::parentName)
      .field("lastName", &GameCreationAction::lastName)
      .field("babyMaleName", &GameCreationAction::babyMaleName)
      .field("babyFemaleName", &GameCreationAction::babyFemaleName)
      .field("skin", &GameCreationAction::skin)
      .field("eye", &GameCreationAction::eye)
      .field("hair", &GameCreationAction::hair)
      .field("tutorial", &GameCreationAction::tutorial)
      .field("tutorialScene", &GameCreationAction::tutorialScene)
      .field("gameScene", &GameCreationAction::gameScene)
      .method("ActionSelected", &GameCreationAction::ActionSelected)
      .method("startGame", &GameCreationAction::startGame);
}

std::string GameCreationAction::getString(const TextBox* box) { return box ? box->text : std::string(); }

// Prefers the store of the scene set in the field, or of the current scene if that is unset, and
// falls back to `currentStore`, which logs when there is none.
Data* GameCreationAction::store() {
  if (SwapScene* root = scene ? scene.get() : SwapScene::GetScene())
    if (Data* d = root->data()) return d;
  return currentStore("GameCreationAction");
}

void GameCreationAction::ActionSelected() {
  Data* d = store();
  if (!d) return;
  auto* baby = record<BabyData>(*d, babyData, "GameCreationAction");
  auto* game = record<GameData>(*d, gameData, "GameCreationAction");
  if (!baby || !game) return;
  // No sex is passed in. The next line reads `baby->male` to pick the name box, so the children
  // must be generated first.
  baby->generateChildren(getInt(skin), getInt(eye), getInt(hair), std::nullopt);
  baby->name = getString(baby->male ? babyMaleName.get() : babyFemaleName.get());
  baby->lastName = getString(lastName.get());
  baby->parentName = getString(parentName.get());
  game->withAccount = true;
  // Only option 0 gives the tutorial, so -1 means none here, the reverse of `CreateAndPlay`.
  game->withTutorial = getInt(tutorial) == 0;
  baby->change();
  game->change();
  startGame();
}

// Reads the tutorial flag back from the record instead of taking it as an argument, so it also
// works when called on its own. Without a store or game record it goes to `gameScene`.
void GameCreationAction::startGame() {
  Data* d = store();
  GameData* game = d ? record<GameData>(*d, gameData, "GameCreationAction") : nullptr;
  loadThroughManager(game && game->withTutorial ? tutorialScene : gameScene, "GameCreationAction");
}

// ---- SaveAndStart ----

void SaveAndStart::describe(engine::TypeBuilder<SaveAndStart>& b) {
  b.field("nextScene", &SaveAndStart::nextScene)
      .field("tutorial", &SaveAndStart::tutorial)
      .field("groupsToFinalize", &SaveAndStart::groupsToFinalize)
      .method("StartGame", &SaveAndStart::StartGame);
}

void SaveAndStart::StartGame() {
  Data* store = currentStore("SaveAndStart");
  if (!store) return;
  auto* baby = record<BabyData>(*store, "baby", "SaveAndStart");
  auto* game = record<GameData>(*store, "game", "SaveAndStart");
  if (!baby || !game) return;
  if (!r) r = engine::Random::fromClock();
  // With the tutorial the sex is drawn here, before the toggles are raised and the children
  // generated.
  if (tutorial) baby->setMale(r->next(2) == 0);
  for (auto& group : groupsToFinalize) {
    if (!group) continue;
    // Raises the change event again for each toggle that is on, so its listeners act on the final
    // choices before `GenerateChildren` runs.
    for (engine::Toggle* t : group->object().getComponentsInChildren<engine::Toggle>())
      if (t->isOn()) t->onValueChanged.raise(true);
  }
  baby->GenerateChildren();
  // The two flags are opposites here: a tutorial game has no account, and a game without the
  // tutorial has one.
  game->setWithAccount(!tutorial);
  game->setWithTutorial(tutorial);
  startReset(*store, world());
  loadScene(nextScene);
}

// ---- NewAccountAction, ContinueAction ----

void NewAccountAction::describe(engine::TypeBuilder<NewAccountAction>& b) {
  b.field("swapScene", &NewAccountAction::swapScene)
      .field("scene", &NewAccountAction::scene)
      .method("ActionSelected", &NewAccountAction::ActionSelected);
}

// Without `swapScene` or its manager nothing is loaded and nothing is logged.
void NewAccountAction::ActionSelected() {
  if (swapScene)
    if (MySceneManager* m = swapScene->manager()) m->loadScene(scene);
}

void ContinueAction::describe(engine::TypeBuilder<ContinueAction>& b) {
  b.field("swapScene", &ContinueAction::swapScene)
      .field("scene", &ContinueAction::scene)
      .method("ActionSelected", &ContinueAction::ActionSelected);
}

void ContinueAction::ActionSelected() {
  if (swapScene)
    if (MySceneManager* m = swapScene->manager()) m->loadScene(scene);
}

// ---- ForceSave ----

void ForceSave::describe(engine::TypeBuilder<ForceSave>& b) {
  b.field("successString", &ForceSave::successString)
      .field("failureString", &ForceSave::failureString)
      .method("Setup", static_cast<void (ForceSave::*)()>(&ForceSave::Setup))
      .method("Save", &ForceSave::Save)
      .method("SavingSucceded", &ForceSave::SavingSucceded)
      .method("SavingFailed", &ForceSave::SavingFailed);
}

namespace {
// Null when there is either no scene manager or no sync object on it; both callers handle that.
DataSync* managerSync() {
  MySceneManager* m = MySceneManager::getManager();
  return m ? m->dataSync.get() : nullptr;
}
}  // namespace

// The lookups and first setup happen on the first enabling only. Later changes of connection or
// conflict reach the button when `Setup` is called again.
void ForceSave::onEnable() {
  if (!first_) return;
  first_ = false;
  playGamesManager = CurrentPlayGames();
  button = object().getComponent<engine::Button>();
  Setup();
}

void ForceSave::onDestroy() {
  // The event is static and outlives this component, so a callback left behind would run on a
  // destroyed object.
  if (subscribed_) DataSync::onSnapshotSaved.remove(this, &ForceSave::SavingCallback);
  subscribed_ = false;
}

void ForceSave::Setup() { Setup(playGamesManager && playGamesManager->isConnected()); }

void ForceSave::Setup(bool v) {
  DataSync* sync = managerSync();
  // Being connected is not enough: an unresolved conflict also keeps the button off. A missing
  // sync object does not, and `Save` reports that case when pressed.
  setInteractable(object(), button.get(), v && !(sync && sync->conflicting));
}

void ForceSave::Save() {
  SetLoading(true);
  DataSync* sync = managerSync();
  if (!sync) {
    engine::Log::error("ForceSave: the scene manager has no cloud copy to write");
    SavingFailed("no cloud copy");
    return;
  }
  // Subscribes before `SaveOnCloud`, so a result reported during the call is not missed.
  // `subscribed_` keeps a second press from adding the callback twice and handling one result
  // twice.
  if (!subscribed_) DataSync::onSnapshotSaved.add(this, &ForceSave::SavingCallback);
  subscribed_ = true;
  sync->SaveOnCloud();
}

void ForceSave::SavingCallback(bool r, std::string) {
  if (r) SavingSucceded();
  else SavingFailed("");
}

void ForceSave::SavingSucceded() { startRoutine(outcome(successString)); }
void ForceSave::SavingFailed(std::string) { startRoutine(outcome(failureString)); }

// Waits one frame before `Act`, which removes the callback, so the list of handlers is not altered
// while the event is still calling them.
engine::Routine ForceSave::outcome(std::string text) {
  co_yield nullptr;
  Act(text);
}

// Success and failure both end here, so the loading state set by `Save` is lifted either way. When
// no sync object was found there is no subscription to remove.
void ForceSave::Act(std::string str) {
  if (subscribed_) DataSync::onSnapshotSaved.remove(this, &ForceSave::SavingCallback);
  subscribed_ = false;
  SetLoading(false);
  Box::Show<Box::Plain>(TranslatedString(str), false);
}

// ---- EraseAccount ----

void EraseAccount::describe(engine::TypeBuilder<EraseAccount>& b) {
  b.field("confirmMessageRef", &EraseAccount::confirmMessageRef)
      .field("animator", &EraseAccount::animator)
      .method("OnPanelOpening", &EraseAccount::OnPanelOpening)
      .method("OnPanelClosing", &EraseAccount::OnPanelClosing)
      .method("Erase", &EraseAccount::Erase);
}

void EraseAccount::onEnable() {
  if (!first_) return;
  first_ = false;
  if (!animator) animator = object().getComponent<engine::Animator>();
  button = object().getComponent<engine::Button>();
  OnPanelOpening();
}

// Erasing is offered only while the game record shows an account; a missing store or record counts
// as no account. The animator flag is the inverse, true when the button is off.
void EraseAccount::OnPanelOpening() {
  Data* store = currentStore("EraseAccount");
  GameData* game = store ? record<GameData>(*store, "game", "EraseAccount") : nullptr;
  const bool account = game && game->withAccount;
  setInteractable(object(), button.get(), account);
  if (animator) animator->setBool("Disabled", !account);
}

void EraseAccount::Erase() {
  // The answer may arrive after this component is gone; the Ref then yields null and nothing is
  // erased.
  engine::Ref<EraseAccount> self(this);
  Box::Show<Box::YesNo>(TranslatedString(confirmMessageRef), false, [self](Box::YesNo answer) {
    if (EraseAccount* e = self.get()) e->ConfirmErase(answer);
  });
}

// Any answer but Yes leaves everything as it was. A missing game or objects record is logged, but
// the backups and progressive saves are still deleted.
void EraseAccount::ConfirmErase(Box::YesNo confirm) {
  if (confirm != Box::YesNo::Yes) return;
  Data* store = currentStore("EraseAccount");
  if (!store) return;
  if (auto* game = record<GameData>(*store, "game", "EraseAccount")) game->setWithAccount(false);
  if (auto* objects = record<ObjectsData>(*store, "objects", "EraseAccount")) objects->setObjects({});
  data().DeleteBackups();
  store->deleteProgressiveSaves();
  // Reads the account flag again, now false, so the button switches off without the panel being
  // reopened.
  OnPanelOpening();
}

// ---- BackupAction ----

void BackupAction::describe(engine::TypeBuilder<BackupAction>& b) {
  b.field("backupNumber", &BackupAction::backupNumber)
      .field("box", &BackupAction::box)
      .field("change", &BackupAction::change)
      .field("selectableText", &BackupAction::selectableText)
      .method("ActionSelected", &BackupAction::ActionSelected);
}

void BackupAction::onEnable() {
  if (!first_) return;
  first_ = false;
  scene = SwapScene::GetScene();
  if (!selectableText) selectableText = object().getComponent<SelectableText>();
  Data* store = scene ? scene->data() : nullptr;
  if (selectableText && store) {
    // The flag is inverted: a slot with no ready backup is the one marked activated. `setup()`
    // follows so that it works from the new value.
    selectableText->activated = !store->backupReady(backupNumber);
    selectableText->setup();
  }
}

void BackupAction::ActionSelected() {
  // The scene found on first enabling is used if there is one, else the current store. If that
  // scene has no store, the action ends without a message.
  Data* store = scene ? scene->data() : currentStore("BackupAction");
  if (!store) return;
  // There are two slots, so 2 or -1 is logged and the store is left untouched.
  if (backupNumber < 0 || backupNumber > 1) {
    engine::Log::error("BackupAction on \"" + object().name() + "\": backupNumber " + std::to_string(backupNumber) +
                       " is neither 0 nor 1");
    return;
  }
  store->loadBackup(backupNumber);
  // The box and the follow-up selection are both optional, and they come after the load so that
  // they act on the restored data.
  if (box) box->show();
  if (change) change->selectFunction();
}

}  // namespace game
