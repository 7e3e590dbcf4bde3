/*
 * Carries the game from one scene to the next and holds the state that has to outlive them.
 * loadScene either starts loadSceneRoutine or queues the name; the routine moves change_ through
 * its states, pausing at each co_yield, and endChange sets it back to Idle and starts the queued
 * request. Two reports from scene roots end the waits: completeDisabled sets unloaded once the old
 * root has faded out, and sceneLoaded fills current once the new root exists. awake sets up the
 * shared statics that start and the scene changes rely on.
 */
#include "scene/my_scene_manager.h"

#include "engine/log.h"
#include "engine/render/quality.h"
#include "engine/world.h"
#include "scene/swap_scene.h"
#include "state/data_sync.h"
#include "state/game_data.h"
#include "state/play_games.h"

namespace game {
engine::Ref<SwapScene> MySceneManager::current;
engine::Ref<MySceneManager> MySceneManager::sceneManager;
bool MySceneManager::notificationsInitialized = false;

void MySceneManager::describe(engine::TypeBuilder<MySceneManager>& b) {
  b.field("firstScene", &MySceneManager::firstScene)
      .field("clientId", &MySceneManager::clientId)
      .field("playGamesDataString", &MySceneManager::playGamesDataString)
      .field("gameDataString", &MySceneManager::gameDataString)
      .field("dataSync", &MySceneManager::dataSync)
      .field("shadowQualitySetting", &MySceneManager::shadowQualitySetting)
      .field("notShadowQualitySetting", &MySceneManager::notShadowQualitySetting)
      .method("loadScene", &MySceneManager::loadScene)
      .method("reload", &MySceneManager::reload)
      .method("reloadAndForceUpdate", &MySceneManager::reloadAndForceUpdate)
      .method("completeDisabled", &MySceneManager::completeDisabled)
      .method("startDataSync", &MySceneManager::startDataSync)
      .method("preLoadScene", &MySceneManager::preLoadScene)
      .routine("loadSceneRoutine", &MySceneManager::loadSceneRoutine);
}

MySceneManager* MySceneManager::getManager() { return sceneManager.get(); }

SwapScene* MySceneManager::getCurrent() {
  // The registered root wins. The search through the world is a fallback whose result is not
  // stored, so current stays empty until a root registers.
  if (SwapScene* c = current.get()) return c;
  engine::World* w = engine::World::current();
  return w ? w->findObjectOfType<SwapScene>() : nullptr;
}

void MySceneManager::resetStatics() {
  current.reset();
  sceneManager.reset();
  notificationsInitialized = false;
}

// ---- Start-up ----

void MySceneManager::awake() {
  // A duplicate leaves before it touches the statics, so the first manager and its current root
  // stay in force.
  if (MySceneManager* other = sceneManager.get(); other && other != this) {
    engine::Log::error("A second scene manager came with scene \"" +
                       (object().scene() ? object().scene()->name : std::string()) +
                       "\"; it is removed so that one save store writes the files");
    world().destroy(&object());
    return;
  }
  // loadScene compares requests with this name. If the object has no scene the name is empty and
  // that check is skipped.
  homeScene_ = object().scene() ? object().scene()->name : std::string();
  current = firstScene;
  for (engine::Object* o : world().findObjectsWithTag("DontDestroy")) world().dontDestroyOnLoad(o);
  sceneManager = this;
}

void MySceneManager::start() {
  notificationsInitialized = true;
  SwapScene* root = getCurrent();
  if (!root) {
    engine::Log::error("The scene manager found no scene root to start with");
    return;
  }
  // Reading the record loads the save store.
  if (Data* d = root->data()) (void)d->getData<BaseData>(playGamesDataString);
  PlayGames::firstSetup(clientId);
  engine::Log::info("scene: " + root->sceneName);
  root->swap();
  setupShadows();
}

// ---- Scene changes ----

void MySceneManager::loadScene(std::string next) {
  if (!homeScene_.empty() && next == homeScene_) {
    engine::Log::error("Scene \"" + next + "\" holds the scene manager and is never loaded again; request ignored");
    return;
  }
  // A scene that is not there is refused before anything changes: the current scene goes on.
  if (!world().hasScene(next)) {
    SwapScene* root = current.get();
    engine::Log::error("Scene \"" + next + "\" couldn't be loaded: there is no such scene (" + world().sceneFile(next) +
                       ")" + (root ? "; staying in \"" + root->sceneName + "\"" : std::string()));
    return;
  }
  // Once the old fade-out has closed, restarting would fade out a scene that is already gone: keep the
  // request for when the new scene has been entered.
  bool pastFadeOut = change_ != Change::Idle && (change_ != Change::FadingOut || unloaded);
  // While the fade-out is still open (FadingOut, unloaded false) the running routine is stopped
  // and started afresh with the new name. With unloaded already true, or in a later state, the
  // name only replaces what queued_ holds: requests for B and then C leave C.
  if (pastFadeOut) {
    queued_ = std::move(next);
    return;
  }
  stopRoutine("loadSceneRoutine");
  startRoutine(std::string("loadSceneRoutine"), loadSceneRoutine(std::move(next)));
}

void MySceneManager::reload() {
  if (SwapScene* root = current.get()) loadScene(root->sceneName);
  else engine::Log::error("Reload asked for with no current scene root");
}

void MySceneManager::reloadAndForceUpdate() {
  // Set before reload, because the routine reads the flag between unloading the old scene and
  // loading the next, then clears it.
  forceUpdate = true;
  reload();
}

void MySceneManager::completeDisabled() { unloaded = true; }

void MySceneManager::sceneLoaded(SwapScene* scene) { current = scene; }

bool MySceneManager::isSceneLoaded(const std::string& scene) const {
  SwapScene* root = current.get();
  return root && root->sceneName == scene;
}

engine::Routine MySceneManager::loadSceneRoutine(std::string next) {
  // 1-2: the old scene fades out and reports its end.
  change_ = Change::FadingOut;
  // Cleared before exitSwap is called: a report left from the last change would end the wait at
  // once, and clearing it afterwards could wipe a report made during the call.
  unloaded = false;
  SwapScene* old = current.get();
  std::string from = old ? old->sceneName : std::string();
  if (old) old->exitSwap();
  else unloaded = true;  // no root to fade out: nobody would report
  while (!unloaded && current) co_yield nullptr;

  // 3-4: unload what this manager loaded last, then the old root goes with its per-scene services.
  change_ = Change::Unloading;
  // Empty on the first change, since the home scene was not loaded by this manager. That scene
  // therefore stays loaded and just its root is destroyed below.
  if (!sceneLoadedString.empty()) co_yield world().unloadSceneAsync(sceneLoadedString);
  sceneLoadedString.clear();
  if (SwapScene* root = current.get()) world().destroy(&root->object());
  // Must be empty before the next scene loads, because the wait for the new root ends as soon as
  // current is filled.
  current.reset();

  // 5-7: memory, the cloud copy when asked, time.
  change_ = Change::Releasing;
  // Runs between the two scenes, when the old one no longer holds its assets and the next has not
  // yet asked for memory.
  co_yield world().unloadUnusedAssets();
  world().collectGarbage();
  if (forceUpdate) {
    if (DataSync* sync = dataSync.get()) sync->forceUpdate(true);
    else engine::Log::error("A forced refresh of the cloud copy was asked for, but the scene manager has no dataSync");
    forceUpdate = false;
  }
  // A scene left while time was slowed or stopped would otherwise pass its time scale on to the
  // next one.
  world().setTimeScale(1);

  // 8-10: the next scene, then its root registering.
  change_ = Change::Loading;
  auto op = world().loadSceneAsync(next);
  co_yield op;
  // Going from A to B, a failed B loads A again. A failed reload has from equal to next and is not
  // tried twice, and the home scene is ruled out as a target.
  if (!op->succeeded() && !from.empty() && from != next && from != homeScene_) {
    engine::Log::error("Scene \"" + next + "\" couldn't be entered; going back to \"" + from + "\"");
    next = from;
    op = world().loadSceneAsync(next);
    co_yield op;
  }
  if (!op->succeeded()) {
    // Nothing to go back to: the change ends here, so that the next request is carried out.
    engine::Log::error("Scene \"" + next + "\" couldn't be entered and there is no scene to go back to");
    endChange();
    co_return;
  }
  // Holds the scene really entered, which after a fallback is the previous one, so the next change
  // unloads the right scene.
  sceneLoadedString = next;
  change_ = Change::WaitingForRoot;
  while (!current) co_yield nullptr;

  // 11: in.
  SwapScene* root = current.get();
  root->object().setActive(true);
  root->setEnabled(true);
  root->swap();
  engine::Log::info("scene: " + (from.empty() ? std::string("(none)") : from) + " -> " + root->sceneName);
  endChange();
}

void MySceneManager::endChange() {
  // Idle comes first: otherwise loadScene would see a running change and put the request back in
  // the queue.
  change_ = Change::Idle;
  if (!queued_) return;
  std::string again = std::move(*queued_);
  queued_.reset();
  loadScene(std::move(again));
}

// ---- Settings and services ----

void MySceneManager::startDataSync(bool force) {
  if (DataSync* sync = dataSync.get()) sync->startDataSync(true);
}

void MySceneManager::setupShadows(std::optional<bool> shadows) {
  SwapScene* root = getCurrent();
  Data* store = root ? root->data() : nullptr;
  GameData* game = store ? store->getData<GameData>(gameDataString) : nullptr;
  // Without the record the quality level stays as it is. A passed value is stored in the record
  // first, so the level below is always chosen from the record.
  if (!game) {
    engine::Log::error("Shadows: no \"" + gameDataString + "\" record in the save store");
    return;
  }
  if (shadows) {
    game->withShadows = *shadows;
    game->change();
  }
  world().service<engine::QualitySettings>().setLevel(
      game->withShadows ? shadowQualitySetting : notShadowQualitySetting, true);
}

void MySceneManager::addDailyNotification(int, int, const std::string&, const std::string&) {}
void MySceneManager::addWeeklyNotification(int, int, int, const std::string&, const std::string&) {}
void MySceneManager::addInternationalizedDailyNotification(int, int, const std::string&, const std::string&) {}
void MySceneManager::addInternationalizedWeeklyNotification(int, int, int, const std::string&, const std::string&) {}

}  // namespace game
