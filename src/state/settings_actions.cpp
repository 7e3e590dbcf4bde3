/*
 * Carries out the choices of the settings screens: account, sign-in, music, sync, shadows, rating
 * and daily notifications. Most actions change a record or preference at once, but two span
 * frames. PlayGamesToggle signs in, loads the cloud copy and then reports its result, going from
 * Set through authenticated, snapshotLoaded and afterLoad to ending. ChangeOptions starts a load
 * or save in ActionSelected and finishes in actionComplete. Both listen to events that can outlive
 * them, so their handlers hold weak-style Ref handles and check them before use.
 */
#include "state/settings_actions.h"

#include <charconv>

#include "controls/change_continue.h"
#include "controls/selectable_text.h"
#include "controls/wait.h"
#include "engine/app.h"
#include "engine/datetime.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/services/device_services.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "input/input_stack.h"
#include "scene/back_stack.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "scene/text_box_shower.h"
#include "state/data.h"
#include "state/data_sync.h"
#include "state/game_data.h"
#include "state/objects_data.h"
#include "state/play_games.h"

namespace game {

namespace {

// Null when there is no scene manager or when it has no sync; callers handle both the same way.
DataSync* managerSync() {
  MySceneManager* m = MySceneManager::getManager();
  return m ? m->dataSync.get() : nullptr;
}

// Closes a box through the back stack of the current scene.
void closeBox(TextBoxShower* box) {
  if (!box) return;
  SwapScene* root = SwapScene::GetScene();
  // Without a scene or back stack the box is told to go back by itself.
  if (BackStack* stack = root ? root->backStack() : nullptr) stack->goBack(box);
  else box->back();
}

}  // namespace

// ---- SelectIfCreateAccount ----

void SelectIfCreateAccount::describe(engine::TypeBuilder<SelectIfCreateAccount>& b) {
  b.field("createAccount", &SelectIfCreateAccount::createAccount)
      .field("dontCreateAccount", &SelectIfCreateAccount::dontCreateAccount)
      .method("Setup", &SelectIfCreateAccount::Setup)
      .method("OnPanelOpening", &SelectIfCreateAccount::OnPanelOpening)
      .method("OnPanelClosing", &SelectIfCreateAccount::OnPanelClosing);
}

void SelectIfCreateAccount::Setup() {
  auto* game = currentRecord<GameData>("game");
  // A missing record counts as having no account, so the create choice is the one shown.
  const bool account = game && game->withAccount;
  if (createAccount) createAccount->setActive(!account);
  if (dontCreateAccount) dontCreateAccount->setActive(account);
}

// ---- PlayGamesToggle ----

void PlayGamesToggle::describe(engine::TypeBuilder<PlayGamesToggle>& b) {
  b.field("logIn", &PlayGamesToggle::logIn)
      .field("otherButton", &PlayGamesToggle::otherButton)
      .field("selectIfCreateAccount", &PlayGamesToggle::selectIfCreateAccount)
      .field("onChangeState", &PlayGamesToggle::onChangeState);
}

bool PlayGamesToggle::IsSet() {
  auto* record = currentRecord<PlayGames::PlayGamesData>("playGames");
  // The two toggles of a pair differ in `logIn`, so for any record state one of them is set. With
  // no record the player counts as disconnected, and the toggle with `logIn` false is the set one.
  return logIn == (record && record->connected);
}

void PlayGamesToggle::start() { playGamesManager = CurrentPlayGames(); }

void PlayGamesToggle::onDestroy() {
  unsubscribe();
  Base::onDestroy();
}

// An id of 0 means not subscribed. Clearing both ids lets ending and onDestroy each call this
// without removing a listener twice.
void PlayGamesToggle::unsubscribe() {
  if (authListener_) PlayGames::onPlayGamesAuthentication.remove(authListener_);
  if (loadListener_) DataSync::onSnapshotLoaded.remove(loadListener_);
  authListener_ = loadListener_ = 0;
}

void PlayGamesToggle::Set() {
  // start may have run before the client was available, so the lookup is tried again.
  if (!playGamesManager) playGamesManager = CurrentPlayGames();
  PlayGames* client = playGamesManager.get();
  if (!logIn) {
    // Signing out is not awaited: the change is announced at once, even when there is no client to
    // disconnect.
    if (client) startRoutine(client->disconnect());
    onChangeState.raise(false);
    return;
  }
  // A second press during a sign-in must not pass, because it would overwrite the listener ids and
  // leave the first subscriptions impossible to remove.
  if ((client && client->isConnected()) || doingOperations) return;
  SetLoading(true);
  doingOperations = true;
  success = false;
  engine::Ref<PlayGamesToggle> self(this);
  // Both listeners are added before the sign-in is requested, so no answer can come before someone
  // is listening. The Ref makes a late call harmless once the toggle is gone.
  authListener_ = PlayGames::onPlayGamesAuthentication.add([self](bool ok, std::string text) {
    if (PlayGamesToggle* t = self.get()) t->authenticated(ok, std::move(text));
  });
  loadListener_ = DataSync::onSnapshotLoaded.add([self](bool ok, std::string text) {
    if (PlayGamesToggle* t = self.get()) t->snapshotLoaded(ok, std::move(text));
  });
  PlayGames::Authenticate(world(), false);
}

void PlayGamesToggle::authenticated(bool ok, std::string text) {
  // Only the answer of this toggle's sign-in; after it, the other subscription carries the operation.
  if (!doingOperations || !authListener_) return;
  PlayGames::onPlayGamesAuthentication.remove(authListener_);
  authListener_ = 0;
  if (!ok) {
    engine::Log::info("services: sign-in failed" + (text.empty() ? std::string() : ": " + text));
    // `success` is still false here, so ending will announce false after the toggles have moved
    // back.
    fallBack();
    startRoutine(endNextFrame());
    return;
  }
  // Must be set before the load starts, because snapshotLoaded ignores every answer that comes
  // while it is false.
  success = true;
  engine::Log::info("services: signed in from the settings");
  if (DataSync* sync = managerSync()) sync->Load();
  else snapshotLoaded(false, "no cloud copy");
}

void PlayGamesToggle::fallBack() {
  PlayGamesToggle* other = otherButton.get();
  engine::Toggle* otherToggle = other ? other->toggle.get() : nullptr;
  // `skipNextSet` is raised only when the other toggle is really about to change; set on one that
  // is already on, it would linger until some later change. The other goes on before this one goes
  // off, so the pair does not pass through a state with both off.
  if (otherToggle && !otherToggle->isOn()) {
    other->skipNextSet = true;
    otherToggle->setIsOn(true);
  }
  if (engine::Toggle* t = toggle.get()) t->setIsOn(false);
}

void PlayGamesToggle::snapshotLoaded(bool ok, std::string text) {
  if (!doingOperations || !success || !loadListener_) return;
  // Later loads started elsewhere raise the same event, so the listener goes after its first
  // answer.
  DataSync::onSnapshotLoaded.remove(loadListener_);
  loadListener_ = 0;
  startRoutine(afterLoad(ok, std::move(text)));
}

engine::Routine PlayGamesToggle::afterLoad(bool ok, std::string text) {
  co_yield nullptr;
  PlayGames* client = playGamesManager.get();
  // Runs even when the load failed, because the sign-in itself succeeded. Passing false leaves the
  // points to SendPoints below, which runs only after a good load has been taken in.
  if (client) client->SetConnected(false);
  if (ok) {
    if (DataSync* sync = managerSync()) {
      sync->lateLoad(text, false);
      // A device without a baby takes the cloud copy's, whatever the reconciliation would ask.
      auto* local = currentRecord<GameData>(sync->gameDataString);
      Data* mirror = sync->syncData.get();
      auto* remote = mirror ? mirror->getData<GameData>(sync->gameDataString) : nullptr;
      // Forced only when the cloud has an account and the device has none. In the other three
      // combinations the outcome of lateLoad stands.
      if (local && !local->withAccount && remote && remote->withAccount) sync->forceUpdate(false);
    }
    if (client) client->SendPoints(true);
    if (SelectIfCreateAccount* s = selectIfCreateAccount.get()) s->Setup();
  }
  // Reached after a failed load too, and `success` is true by then: onChangeState reports the
  // sign-in, not the load.
  ending();
}

engine::Routine PlayGamesToggle::endNextFrame() {
  // Waiting a frame keeps ending, and the listeners of onChangeState, out of the call that
  // delivers the sign-in answer.
  co_yield nullptr;
  ending();
}

void PlayGamesToggle::ending() {
  unsubscribe();
  // Cleared before the event is raised, so a listener may start a new operation through Set.
  doingOperations = false;
  SetLoading(false);
  onChangeState.raise(success);
}

// ---- ChangeOptions ----

void ChangeOptions::describe(engine::TypeBuilder<ChangeOptions>& b) {
  b.field("gameDataString", &ChangeOptions::gameDataString)
      .field("objectsDataString", &ChangeOptions::objectsDataString)
      .field("scene", &ChangeOptions::scene)
      .field("changeMusic", &ChangeOptions::changeMusic)
      .field("music", &ChangeOptions::music)
      .field("changeSync", &ChangeOptions::changeSync)
      .field("sync", &ChangeOptions::sync)
      .field("eraseAccount", &ChangeOptions::eraseAccount)
      .field("load", &ChangeOptions::load)
      .field("save", &ChangeOptions::save)
      .field("change", &ChangeOptions::change)
      .field("continueButton", &ChangeOptions::continueButton)
      .field("retrieveBox", &ChangeOptions::retrieveBox)
      .field("goBackBox", &ChangeOptions::goBackBox)
      .method("ActionSelected", &ChangeOptions::ActionSelected)
      .method("actionComplete", &ChangeOptions::actionComplete);
}

SwapScene* ChangeOptions::root() { return scene ? scene.get() : SwapScene::GetScene(); }

// Called again for each action, so that the action writes to the store's current records and not
// to pointers kept since start. Only a missing game record is logged; callers must cope with
// either pointer being null.
void ChangeOptions::bindRecords() {
  Data* store = SwapScene::DataOf(root());
  game = store ? store->getData<GameData>(gameDataString) : nullptr;
  objectsData = store ? store->getData<ObjectsData>(objectsDataString) : nullptr;
  if (!game)
    engine::Log::error("ChangeOptions on \"" + object().name() + "\": the save store has no \"" + gameDataString +
                       "\" record");
}

void ChangeOptions::showAccountState() {
  // Only the erase option mirrors the account flag; it is enabled while there is an account to
  // erase.
  if (!eraseAccount || !game) return;
  if (SelectableText* t = selectableText.get()) t->enable(game->withAccount, true);
}

void ChangeOptions::start() {
  bindRecords();
  selectableText = getComponent<SelectableText>();
  if (load || save) {
    dataSync = world().findObjectOfType<DataSync>();
    if (DataSync* sync = dataSync.get()) {
      engine::Ref<ChangeOptions> self(this);
      auto handler = [self](bool ok) {
        if (ChangeOptions* c = self.get()) c->actionComplete(ok);
      };
      // Remembers which event the id belongs to, since onDestroy has to remove it from that same
      // one. When both `load` and `save` are set, `load` wins here and in ActionSelected.
      listenedLoaded_ = load;
      listener_ = load ? sync->loaded.add(handler) : sync->saved.add(handler);
    }
  }
  showAccountState();
}

void ChangeOptions::onDestroy() {
  if (DataSync* sync = dataSync.get(); sync && listener_) {
    if (listenedLoaded_) sync->loaded.remove(listener_);
    else sync->saved.remove(listener_);
  }
  listener_ = 0;
}

// Applies each configured change to the game record, then closes the box and calls change once for
// all of them. A load or save is only started here; its answer arrives in actionComplete.
void ChangeOptions::ActionSelected() {
  bindRecords();
  if (!game) return;
  if (changeMusic) {
    game->withMusic = music;
    if (SwapScene* r = root()) r->moveMixer(1);
  }
  if (changeSync) game->autoSync = sync;
  if (eraseAccount) {
    if (SelectableText* t = selectableText.get()) t->skipNext = true;
    game->withAccount = false;
    if (objectsData) objectsData->setObjects({});
    if (changeContinue* c = change.get()) c->selectFunction();
    Data* store = SwapScene::DataOf(root());
    // The backups go together with the record, since a surviving copy would still hold the
    // account.
    ExtendedBehaviour::DataContainer(store).DeleteBackups();
    // The rolling saves would bring the erased account back when the main save is ever unreadable.
    if (store) store->deleteProgressiveSaves();
  }
  // Without a sync no wait begins, so the screen is never blocked for an answer that cannot come.
  if ((load || save) && dataSync) {
    SwapScene* r = root();
    if (Wait* w = r ? r->waiter() : nullptr) w->startWait(false);
    if (InputStack* inputs = r ? r->inputStack() : nullptr) inputs->disableInputs({}, true, false);
    // Raised before the call below, so an answer given during that call is still accepted.
    pending = true;
    if (load) dataSync->loadNow();
    else dataSync->discardUpdate(true);
  }
  closeBox(goBackBox.get());
  game->change();
  // Refreshed last, when `withAccount` has its new value.
  if (eraseAccount)
    if (SelectableText* t = selectableText.get()) t->enable(game->withAccount, false);
}

void ChangeOptions::actionComplete(bool ok) {
  // The sync's events also fire for loads and saves begun elsewhere; only the one started by this
  // option may stop the wait and move on.
  if (!pending) return;
  pending = false;
  SwapScene* r = root();
  if (Wait* w = r ? r->waiter() : nullptr) w->stopWait(false);
  if (ok) {
    // Success releases the inputs and continues; failure opens `retrieveBox` instead.
    if (InputStack* inputs = r ? r->inputStack() : nullptr) inputs->enableInputs();
    if (changeContinue* c = continueButton.get()) c->selectFunction();
  } else if (TextBoxShower* box = retrieveBox.get()) {
    box->show();
  }
}

// ---- ChangeShadowAction ----

void ChangeShadowAction::describe(engine::TypeBuilder<ChangeShadowAction>& b) {
  b.field("shadows", &ChangeShadowAction::shadows)
      .field("gameDataString", &ChangeShadowAction::gameDataString)
      .field("selectableText", &ChangeShadowAction::selectableText)
      .field("scene", &ChangeShadowAction::scene)
      .method("ActionSelected", &ChangeShadowAction::ActionSelected);
}

void ChangeShadowAction::start() {
  if (!selectableText) selectableText = getComponent<SelectableText>();
  Data* store = SwapScene::DataOf(scene.get());
  auto* game = store ? store->getData<GameData>(gameDataString) : nullptr;
  // Each option stands for one shadow value, and the one equal to the record is enabled: with
  // shadows on, the option whose `shadows` is true.
  if (game && selectableText) selectableText->enable(game->withShadows == shadows, true);
}

void ChangeShadowAction::ActionSelected() {
  if (MySceneManager* m = MySceneManager::getManager()) m->setupShadows(shadows);
}

// ---- RateAction and the reminder ----

void RateAction::describe(engine::TypeBuilder<RateAction>& b) {
  b.field("action", &RateAction::action)
      .field("shower", &RateAction::shower)
      .field("androidRatingURI", &RateAction::androidRatingURI)
      .field("nextBox", &RateAction::nextBox)
      .method("ActionSelected", &RateAction::ActionSelected);
}

namespace {
// Local time as a decimal number in text form, the format that reviewDue parses back.
std::string nowBinary(engine::World& world) {
  const engine::Clock& clock = world.clock();
  return std::to_string(engine::toBinary(clock.localNow(), clock.utcOffset()));
}
}  // namespace

void RateAction::ActionSelected() {
  engine::App& app = world().app();
  engine::Preferences& prefs = world().preferences();
  if (action == ActionType::Rate) app.openURL(engine::format(androidRatingURI, app.identifier));
  // Rating and declining are treated alike: both store the current version, which silences
  // reviewDue until the app's version changes. Any other action restarts the waiting period from
  // now.
  if (action == ActionType::Rate || action == ActionType::DontRate) {
    prefs.setString(rating::kLastRatedVersion, app.version);
    prefs.deleteKey(rating::kRemindRate);
  } else {
    prefs.setString(rating::kRemindRate, nowBinary(world()));
  }
  closeBox(shower.get());
  if (TextBoxShower* next = nextBox.get()) next->show();
}

namespace rating {

// Tells whether to ask for a rating, and starts the waiting period when no readable date is
// stored. With a wait of 3 days the first call stores the date and returns false, and calls return
// true from three full days later. A wait of 0 is due at once, unless this version was already
// answered.
bool reviewDue(engine::World& world, int waitRateForDays) {
  engine::Preferences& prefs = world.preferences();
  const engine::Clock& clock = world.clock();
  const bool rated = prefs.getString(kLastRatedVersion) == world.app().version;
  std::optional<engine::TimeSpan> elapsed;
  if (prefs.hasKey(kRemindRate)) {
    // A binary date: the kind sits in the top two bits, so a local date reads as a negative number.
    const std::string text = prefs.getString(kRemindRate);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number; an empty text or trailing characters count as unreadable.
    if (ec == std::errc() && end == text.data() + text.size()) {
      try {
        elapsed = clock.localNow() - engine::fromBinary(value, clock.utcOffset());
      } catch (const std::exception&) {}
    }
    if (!elapsed) engine::Log::info("rating: the stored reminder date \"" + text + "\" is unreadable; starting again");
  }
  // Done before the rated check, so the date is stored even for an answered version. After an
  // update the wait therefore counts from the first call that found no date, not from the update.
  if (!elapsed) {
    prefs.setString(kRemindRate, nowBinary(world));
    elapsed = engine::TimeSpan{};
  }
  if (rated) return false;
  // If the device clock was set back, the elapsed time is negative and the review simply waits
  // longer.
  return elapsed->ticks >= engine::TimeSpan::fromDays(waitRateForDays).ticks;
}

void requestReview(engine::World& world) {
  auto& review = world.service<engine::ReviewService>();
  // The review flow can only be launched once the request has succeeded; a failed request ends
  // quietly.
  review.requestReviewFlow([&review](bool ok) {
    if (ok) review.launchReviewFlow([] {});
  });
}

}  // namespace rating

// ---- AddDailyNotification ----

void AddDailyNotification::describe(engine::TypeBuilder<AddDailyNotification>& b) {
  b.field("seconds", &AddDailyNotification::seconds)
      .field("id", &AddDailyNotification::id)
      .field("weekId", &AddDailyNotification::weekId)
      .field("titles", &AddDailyNotification::titles)
      .field("texts", &AddDailyNotification::texts)
      .field("internationalize", &AddDailyNotification::internationalize)
      .method("setupNotifications", &AddDailyNotification::setupNotifications);
}

void AddDailyNotification::setupNotifications() {
  // The shorter list sets the limit, so an index is valid in both and a title keeps its own text.
  const size_t n = std::min(titles.size(), texts.size());
  if (n == 0) return;
  for (int d = 0; d < 7; ++d) {
    // Created on first use and kept, so the seven draws come from one sequence. Each day draws
    // independently, and a message may repeat within the week.
    if (!r) r = engine::Random::fromClock();
    const auto i = static_cast<size_t>(r->next(static_cast<int>(n)));
    // Each weekday needs its own id: with `id` 100 and `weekId` 10 they run from 100 to 160. A
    // `weekId` of 0 would give all seven the same one.
    const int notificationId = id + weekId * d;
    if (internationalize)
      MySceneManager::addInternationalizedWeeklyNotification(seconds, d, notificationId, titles[i], texts[i]);
    else MySceneManager::addWeeklyNotification(seconds, d, notificationId, titles[i], texts[i]);
  }
}

}  // namespace game
