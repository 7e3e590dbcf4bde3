/*
 * Runs a scene's entry and exit and finds or makes the services it uses. creationStep prepares the
 * root once: it sets the scene up, gathers the steps by level and hands the root to the manager if
 * there is one. swap and exitSwap each start fadeRoutine, which runs the steps one level after
 * another and opens or closes the inputs at the end. Services are fetched on demand through one
 * cached lookup that falls back to creating them. pipelineRuns_ is shared by all pipelines of the
 * root, so a newer one makes an older one stop.
 */
#include "scene/swap_scene.h"

#include <set>
#include <type_traits>

#include "care/objective_manager.h"
#include "care/shop.h"
#include "controls/wait.h"
#include "engine/component_log.h"
#include "engine/log.h"
#include "engine/world.h"
#include "input/input_manager.h"
#include "input/input_stack.h"
#include "scene/back_stack.h"
#include "scene/destroyer.h"
#include "scene/easer.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene_action.h"
#include "scene/text_box_shower.h"
#include "scene/utilities.h"
#include "state/game_data.h"
#include "state/play_games.h"
#include "text/internationalization_base.h"
#include "text/language_selector.h"

namespace game {
namespace {

// A routine that yields nothing this many times in a row within one frame is taken for one that never
// waits; it is held for a frame so the game goes on.
constexpr int kMaxEmptyYieldsPerFrame = 10000;

template <class T>
T* firstChildWith(engine::Object* parent) {
  if (!parent) return nullptr;
  for (engine::Object* c : parent->children())
    if (T* t = c->getComponent<T>()) return t;
  return nullptr;
}

// The service's component on a made object: a `Preferred` one first when it is another type.
template <class T, class Preferred = T>
T* takeComponent(engine::Object& o) {
  if constexpr (!std::is_same_v<T, Preferred>)
    if (T* p = o.getComponent<Preferred>()) return p;
  return o.getComponent<T>();
}

// Makes a service from its resource under `parent` and takes its component. A missing resource, or one without
// the component, gives none (with one error line per root and resource).
template <class T, class Preferred>
T* createService(SwapScene& root, const std::string& resource, engine::Object* parent,
                 std::set<std::string>& reported) {
  engine::Object* o = root.world().instantiate(resource, parent);
  T* t = o ? takeComponent<T, Preferred>(*o) : nullptr;
  // The caller's cache stays empty after a failure, so a later request tries again; insert()
  // reports a new name just the first time, which keeps the log to one line.
  if (!t && reported.insert(resource).second)
    engine::Log::error("Scene \"" + root.sceneName + "\": the service resource \"" + resource + "\" is " +
                       (o ? "missing its component" : "missing"));
  // An object without the component is removed, or repeated requests would pile up useless copies.
  if (o && !t) root.world().destroy(o);
  return t;
}

}  // namespace

void SwapScene::describe(engine::TypeBuilder<SwapScene>& b) {
  b.field("sceneName", &SwapScene::sceneName)
      .field("internationalizationString", &SwapScene::internationalizationString)
      .field("backStackString", &SwapScene::backStackString)
      .field("dataString", &SwapScene::dataString)
      .field("inputString", &SwapScene::inputString)
      .field("waiterString", &SwapScene::waiterString)
      .field("destroyerString", &SwapScene::destroyerString)
      .field("shopString", &SwapScene::shopString)
      .field("playGamesString", &SwapScene::playGamesString)
      .field("touchManager", &SwapScene::touchManager)
      .field("musicMixer", &SwapScene::musicMixer)
      .field("boxFallback", &SwapScene::boxFallback)
      .field("objectiveManager", &SwapScene::objectiveManager)
      .field("shaderVariantCollection", &SwapScene::shaderVariantCollection)
      .field("canChangeSaving", &SwapScene::canChangeSaving)
      .field("recreateBackStack", &SwapScene::recreateBackStack)
      .method("swap", &SwapScene::swap)
      .method("exitSwap", &SwapScene::exitSwap)
      .method("setupScene", &SwapScene::setupScene)
      .method("babyAnimationEndedUp", &SwapScene::babyAnimationEndedUp)
      .routine("fadeRoutine", &SwapScene::fadeRoutine);
}

// ---- The current root ----

SwapScene* SwapScene::GetScene(engine::Transform*) { return MySceneManager::getCurrent(); }

Data* SwapScene::GetData(engine::Transform*) {
  SwapScene* root = GetScene();
  return root ? root->data() : nullptr;
}

Destroyer* SwapScene::GetDestroyer(engine::Transform*) {
  SwapScene* root = GetScene();
  return root ? root->destroyer() : nullptr;
}

// ---- Services ----

MySceneManager* SwapScene::manager() {
  if (!_manager) _manager = MySceneManager::getManager();
  return _manager.get();
}

engine::Object* SwapScene::managerObject() {
  MySceneManager* m = manager();
  return m ? &m->object() : nullptr;
}

// Services placed under the manager can be found there by other roots through the children lookup;
// without a manager they belong to this root.
engine::Object* SwapScene::servicesParent() {
  engine::Object* m = managerObject();
  return m ? m : &object();
}

template <class T, class Preferred>
T* SwapScene::service(engine::Ref<T>& cache, const std::string& resource, Lookup lookup, bool underRoot) {
  if (cache) return cache.get();
  T* s = nullptr;
  if (lookup == Lookup::children) {
    engine::Object* m = managerObject();
    // The preferred type is sought across all children before the plain one, so a LanguageSelector
    // in the second child wins over another InternationalizationBase in the first.
    s = firstChildWith<Preferred>(m);
    if constexpr (!std::is_same_v<T, Preferred>)
      if (!s) s = firstChildWith<T>(m);
  } else if (lookup == Lookup::descendants) {
    engine::Object* m = managerObject();
    s = m ? m->getComponentInChildren<T>() : nullptr;
  }
  if (!s) s = createService<T, Preferred>(*this, resource, underRoot ? &object() : servicesParent(), reportedServices_);
  cache = s;
  return cache.get();
}

Data* SwapScene::data() { return service(_data, dataString, Lookup::children); }

InternationalizationBase* SwapScene::internationalization() {
  return service<InternationalizationBase, LanguageSelector>(_internationalization, internationalizationString,
                                                             Lookup::children);
}

Wait* SwapScene::waiter() { return service(_waiter, waiterString, Lookup::children); }

Destroyer* SwapScene::destroyer() {
  // Lets the destroyer be requested before awake() has run. creationStep also calls this method,
  // and its `initialized` flag stops the recursion.
  creationStep();
  return service(_destroyer, destroyerString, Lookup::children);
}

Shop* SwapScene::shop() { return service(_shop, shopString, Lookup::children); }

PlayGames* SwapScene::playGames() { return service(_playGames, playGamesString, Lookup::descendants); }

BackStack* SwapScene::backStack() {
  // A recreated back stack skips the search and becomes a child of this root, so it is not shared
  // through the manager.
  return service(_backStack, backStackString, recreateBackStack ? Lookup::none : Lookup::children, recreateBackStack);
}

InputManager* SwapScene::input() {
  if (!_input && service(_input, inputString, Lookup::none, true))
    engine::Log::info("Scene \"" + sceneName + "\": input manager " + engine::componentLabel(*_input));
  return _input.get();
}

InputStack* SwapScene::inputStack() {
  if (!currentStack_) currentStack_ = object().getComponentInChildren<InputStack>(true);
  return currentStack_.get();
}

// ---- Creation, enable, disable ----

void SwapScene::awake() { creationStep(); }

void SwapScene::creationStep() {
  if (initialized) return;
  // First, so that the memory cleaner's lookup at the end does not run the step again.
  initialized = true;
  setupScene();
  actions.clear();
  engine::Object* managerObject = world().find("SceneManager");
  MySceneManager* found = managerObject ? managerObject->getComponent<MySceneManager>() : nullptr;
  // Each scene makes its own touch manager (none when the name is empty) and keeps no reference to it.
  if (!touchManager.empty())
    if (auto t = requiredResource<engine::TemplateResource>(*this, touchManager, "object template"))
      world().instantiate(*t, nullptr);
  // Steps sharing a level land in one list and later run side by side: levels 0, 0 and 1 give a
  // list of two and a list of one.
  for (SwapSceneAction* step : object().getComponents<SwapSceneAction>()) actions[step->level].push_back(step);
  if (found) {
    setEnabled(false);  // the scene manager enables the root once its scene has loaded
    _manager = found;
    found->sceneLoaded(this);
  }
  if (Destroyer* d = destroyer()) d->cleanMemory();
}

void SwapScene::start() { Easer::Initialize(); }

void SwapScene::onEnable() {
  wasEnabled = true;
  if (!manager()) swap();
  // Must follow swap(), whose stopAllRoutines() would otherwise end this routine before it moves
  // the mixer.
  startRoutine(std::string("mixerRoutine"), mixerRoutine());
}

void SwapScene::onDisable() {
  // creationStep may disable the root before its first enable; without this test that could start
  // a fade out of a scene never entered.
  if (!wasEnabled) return;
  stopAllRoutines();
  // A disable that comes from the root's destruction or its object's deactivation starts nothing.
  if (isAlive() && object().isAlive() && object().activeInHierarchy()) startPipeline(false);
}

// ---- Entering and leaving ----

void SwapScene::swap() {
  stopAllRoutines();
  startPipeline(true);
  // Can only raise the store's flag; a root with canChangeSaving false leaves the existing value
  // alone.
  if (canChangeSaving)
    if (Data* d = data()) d->canChangeSaving = true;
}

void SwapScene::exitSwap() {
  if (musicMixer) moveMixer(0);
  stopAllRoutines();
  startPipeline(false);
}

void SwapScene::startPipeline(bool fadeIn) { startRoutine(std::string("fadeRoutine"), fadeRoutine(fadeIn)); }

// Called from creationStep and again at the start of each fade in, so receivers of changeScene
// must accept repeated calls.
void SwapScene::setupScene() {
  broadcastMessage("changeScene", this);
  // Services under the manager are outside this root's own tree, so they need a broadcast of their
  // own.
  if (InternationalizationBase* i = internationalization()) world().broadcast(&i->object(), "changeScene", this);
  if (BackStack* b = backStack()) world().broadcast(&b->object(), "changeScene", this);
  TextBoxShower::resetAll();
  if (shaderVariantCollection) shaderVariantCollection->warmUp();
}

void SwapScene::babyAnimationEndedUp(std::string reference) { broadcastMessage("babyAnimationEnded", reference); }

void SwapScene::moveMixer(double seconds) {
  if (!musicMixer) return;
  // Stays true when the record is missing or reading it throws, so the music snapshot is the
  // fallback.
  bool withMusic = true;
  try {
    if (GameData* game = DataType<GameData>()) withMusic = game->withMusic;
  } catch (const std::exception& e) {
    engine::Log::error("Scene \"" + sceneName + "\": music setting unknown: " + e.what());
  }
  if (engine::AudioMixerSnapshot* s = musicMixer->findSnapshot(withMusic ? "WithMusic" : "WithoutMusic"))
    s->transitionTo(seconds);
}

engine::Routine SwapScene::mixerRoutine() {
  co_yield nullptr;
  if (musicMixer) moveMixer(1);
}

void SwapScene::closeInputs() {
  if (InputStack* s = inputStack()) s->disableInputs({}, true, false);
}

// ---- The pipeline ----

engine::Routine SwapScene::fadeRoutine(bool fadeIn) {
  // A new pipeline (swap, exitSwap, the disable hook) supersedes this one, also when a step starts it
  // from inside its own advance: this pipeline then touches nothing more.
  const long run = ++pipelineRuns_;
  // If this run took number 4 and a step calls swap(), the new pipeline raises the counter to 5
  // and the comparison turns true here.
  auto superseded = [this, run] { return pipelineRuns_ != run; };

  if (fadeIn) {
    if (Wait* w = waiter()) w->stopWait(true);
    setupScene();
  } else {
    closeInputs();
  }
  if (superseded()) co_return;

  struct Running {
    engine::Ref<SwapSceneAction> step;
    engine::Routine routine;
  };
  // A level begins after every step of the one before has finished or been destroyed, so one step
  // that never ends holds back the later levels.
  for (auto& [level, steps] : actions) {
    std::vector<Running> active;
    for (auto& s : steps)
      if (s) active.push_back({s, s->fade(fadeIn)});
    // Each pass of this loop is one frame. Steps that yield an empty value go round again within
    // the frame; other yields move to `waiting` and resume in the next, whatever value they carry.
    while (!active.empty()) {
      std::vector<Running> waiting;
      bool held = false;
      for (int round = 0; !active.empty(); ++round) {
        // `round` counts from 0, so round 9999 is the 10000th pass; there even an empty yield is
        // put in `waiting`, which leaves `active` empty and ends the inner loop.
        const bool hold = round + 1 >= kMaxEmptyYieldsPerFrame;
        std::vector<Running> again;
        for (Running& r : active) {
          if (!r.step) continue;  // a step destroyed meanwhile is abandoned
          bool more = r.routine.next();
          if (superseded()) co_return;
          if (!more) continue;
          if (std::holds_alternative<std::monostate>(r.routine.current()) && !hold) {
            again.push_back(std::move(r));
          } else {
            held = held || hold;
            waiting.push_back(std::move(r));
          }
        }
        active = std::move(again);
      }
      if (held)
        engine::Log::error("Scene \"" + sceneName + "\": a transition step keeps yielding nothing; held for a frame");
      // With no step left, the next level starts in this same frame, without the yield below.
      if (waiting.empty()) break;
      co_yield nullptr;
      active = std::move(waiting);
    }
  }

  // Inputs open only after the last level has finished, so the player cannot act through them
  // while entry steps are still running.
  if (fadeIn) {
    if (InputStack* s = inputStack()) s->enableInputs();
  } else {
    closeInputs();
    if (Wait* w = waiter()) w->startWait(true);
    // Comes last, after the steps have ended and the waiter has started. A superseded fade out
    // returns earlier, so that run does not report completion to the manager.
    if (MySceneManager* m = manager()) m->completeDisabled();
  }
}

}  // namespace game
