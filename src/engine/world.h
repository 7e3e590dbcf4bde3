#pragma once
// The world: scenes, objects, the frame loop and the services of the engine.
//
// Frame order (one step):
//   1. fixed steps        while a whole fixed step (0.02 s of scaled time) is due, at most 8 per frame:
//                         fixedUpdate hooks, then the FixedStep handlers (physics simulation and contacts)
//   2. input              Input handlers (device poll, gesture callbacks, pointer events)
//   3. start              start() of the behaviours due (enabled and active, not started, made before this frame)
//   4. update             update() of started, enabled behaviours on active objects
//   5. routines, calls    routines due, then delayed calls due
//   6. animation          Animation handlers (clips, animator, clip events)
//   7. late update        lateUpdate()
//   8. rendering          Rendering handlers (cameras, after-render and visibility hooks), then Drawing handlers
//   9. end of frame       routines waiting for the end of the frame
//  10. destruction        deferred destroys: onDisable, then onDestroy, then the objects go
//  11. async operations   scene loads and unloads, asset release; they complete here
// Time scale 0 stops scaled time, frame delta, waits, delayed calls and fixed steps; frames still run.
//
// Messages by name: objects not active in the hierarchy receive nothing; components of an active object
// receive whether enabled or not. Receivers are collected when the send begins; one destroyed meanwhile is
// skipped. A receiver without parameter takes a message with an argument; a one-parameter receiver gets a
// null or default value when the message has none; an argument of the wrong type is one error line and no
// call. A required receiver that nobody answers is one error line; a message to a missing target does nothing.
//
// "Among loaded objects" lookups see the objects active in the hierarchy, in load order (the objects kept
// across loads first) and then hierarchy order; include-inactive forms see every object. Components keep
// data order, then the order in which they were added at run time.
//
// Instantiate, scene loads and activation first make the whole new hierarchy read as active (a scene: every
// root of its file), then run creation, then enable, of every new component, object by object in hierarchy
// order (a scene in its file's order), before the call returns, so each hook finds the objects below and
// after it; objects made inactive are created when first activated. Destroy is deferred to the end of the
// frame but reads as missing at once; destroying twice, or nothing, does nothing; a delayed destroy counts
// scaled seconds. A single-mode load destroys every object not kept across loads (disable, then destroy
// hooks); unloading the only loaded scene is allowed.
// Asynchronous operations complete in the last phase of a frame; a routine waiting for one resumes in the next.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/app.h"
#include "engine/component.h"
#include "engine/datetime.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/scheduler.h"

namespace engine {

enum class Phase { FixedStep, Input, Animation, Rendering, Drawing };
enum class Stage {
  Idle,
  FixedSteps,
  Input,
  Start,
  Update,
  Routines,
  Animation,
  LateUpdate,
  Rendering,
  EndOfFrame,
  Destruction,
  AsyncOperations
};

class Scene {
 public:
  std::string name;
  std::string file;
  bool persistent = false;
  std::vector<std::unique_ptr<Object>> roots;
};

struct WorldConfig {
  std::string dataRoot = "data";  // holds scenes/ and resources/
  double frameDelta = 1.0 / 60;   // length of a step() without argument
  double fixedDelta = 0.02;
  int maxFixedStepsPerFrame = 8;
};

class World {
 public:
  explicit World(Registry& registry, WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  // The world most recently made and still alive.
  static World* current();

  Registry& registry() { return registry_; }
  Resources& resources() { return resources_; }
  App& app() { return app_; }
  const WorldConfig& config() const { return config_; }
  // The device clock: the system clock unless one is set. A clock set with advanceWithFrames moves on by
  // every frame's unscaled delta (a FakeClock in tests and accelerated sessions).
  Clock& clock() { return *clock_; }
  void setClock(Clock* clock, FakeClock* advanceWithFrames = nullptr);
  // The app's data folder and the preferences in it; made on first use from app().dataFolder.
  FileSystem& files();
  void setFileSystem(std::unique_ptr<FileSystem> fs);
  Preferences& preferences();

  // Frames.
  void step();
  void step(double unscaledDelta);
  // Runs frames of the configured length until `seconds` of unscaled time have passed.
  void advance(double seconds);
  double time() const { return time_; }
  double deltaTime() const { return delta_; }
  double unscaledTime() const { return unscaledTime_; }
  double unscaledDeltaTime() const { return unscaledDelta_; }
  double fixedDeltaTime() const { return config_.fixedDelta; }
  double timeScale() const { return timeScale_; }
  void setTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }
  long frame() const { return frame_; }
  Stage stage() const { return stage_; }
  // Handlers the media areas plug into the frame, run by ascending order, then in order of addition;
  // returns an id for removal. Device input polls at order -100, before the gesture libraries.
  int addPhaseHandler(Phase phase, std::function<void()> fn, int order = 0);
  void removePhaseHandler(int id);
  // One engine service of type T per world (device input, gesture libraries, ...), made on first use as T(World&).
  template <class T>
  T& service();

  // Objects.
  Object* createObject(std::string name, Object* parent = nullptr);
  template <class T>
  T* addComponent(Object& o);
  Component* addComponent(Object& o, const TypeInfo& type);
  // Deferred to the end of the frame (or after `delay` scaled seconds); reads as missing at once.
  void destroy(Object* o, double delay = 0);
  void destroy(Component* c, double delay = 0);
  void destroyImmediate(Object* o);
  void destroyImmediate(Component* c);
  // Moves a root object (with its children) into the scene kept across loads.
  void dontDestroyOnLoad(Object* o);
  // Clones a live object with its components' registered fields at their current values (run-time-only state
  // starts at its defaults); references inside the clone point at the copies. Creation and enable run inside
  // the call. The clone keeps the original's name.
  Object* instantiate(Object& original, Object* parent = nullptr, bool keepWorldPose = false);
  Object* instantiate(const TemplateResource& t, Object* parent = nullptr);
  Object* instantiate(const TemplateResource& t, Vec3 position, Quat rotation, Object* parent = nullptr);
  // A template whose root carries a T: the T of the new root.
  template <class T>
  T* instantiate(const TemplateResource& t, Object* parent = nullptr) {
    Object* o = instantiate(t, parent);
    return o ? o->getComponent<T>() : nullptr;
  }
  // Loads the template resource by name and instantiates it; null when missing.
  Object* instantiate(std::string_view resourceName, Object* parent = nullptr);

  // Finds among loaded objects.
  Object* find(std::string_view nameOrPath) const;
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  // Every loaded object, depth-first, in load order; stops when fn returns false.
  void forEachObject(const std::function<bool(Object&)>& fn, bool includeInactive = false) const;
  std::vector<Object*> rootObjects() const;

  // Messages by name; each returns the number of receivers.
  int send(Object* target, std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false);
  int broadcast(Object* target, std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false);
  int sendUpwards(Object* target, std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false);

  // Scenes from dataRoot/scenes/NAME.json. Single mode: every object not kept across loads is destroyed.
  // A missing or malformed file is an error line naming it, and nothing changes.
  bool loadScene(std::string_view name);
  std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> unloadSceneAsync(std::string_view name);
  std::vector<Scene*> scenes() const;  // loaded scenes in load order, without the kept objects
  Scene* activeScene() const;
  Scene* persistentScene() const { return persistent_.get(); }
  std::string sceneFile(std::string_view name) const;
  // True when `name` is an allowed scene name whose file is there (a regular file); says nothing.
  bool hasScene(std::string_view name) const;

  // Drops the resources nothing references (completes in a later frame) and collects garbage.
  std::shared_ptr<AsyncOperation> unloadUnusedAssets();
  void collectGarbage() { ++gcCount_; }
  int gcCount() const { return gcCount_; }
  int releasedAssets() const { return resources_.releasedCount(); }

  Scheduler& scheduler() { return scheduler_; }
  // Runs fn inside a try block: a std::exception becomes an error line naming the component and the hook.
  void guarded(Component* c, const char* hook, const std::function<void()>& fn);
  template <class F>
  void guardedCall(Component* c, const char* hook, F&& fn);
  // Changes whenever a behaviour starts or stops running: per-frame passes that look for behaviours of a kind
  // among loaded objects cache what they found until it changes.
  long runningVersion() const { return runningVersion_; }
  // Changes whenever an object is destroyed: hot loops may keep plain pointers to objects they also hold Refs
  // to, and refresh the pointers from the Refs only when it changed.
  long destroyEpoch() const { return destroyEpoch_; }
  // The loaded objects, inactive ones included.
  int objectCount() const;

  // The engine's own operations (see engine/engine_key.h).
  // Brings an object and its subtree to the given activation, with their enable or disable hooks.
  void updateActivation(EngineKey, Object& o, bool activeInHierarchy);
  // A behaviour started or stopped running: it joins or leaves the per-frame lists.
  void behaviourRunningChanged(EngineKey, Behaviour& b, bool running);
  void noteDestroyed(EngineKey) { ++destroyEpoch_; }
  // Puts a detached object under `parent` (null: a root of the scene for new objects), then activates or
  // deactivates it to match.
  void adopt(EngineKey, std::unique_ptr<Object> o, Object* parent);
  // Takes an object out of its parent or its scene; null when it is in neither.
  std::unique_ptr<Object> detach(EngineKey, Object* o);

 private:
  static constexpr EngineKey key_{};
  void activateTrees(std::span<Object* const> roots);
  void runFixedSteps();
  void runStarts();
  void runList(std::vector<Behaviour*>& list, void (Behaviour::*hook)(), const char* name);
  void runPhase(Phase p);
  void runDeferredDestruction();
  void runAsyncOperations();
  void compactLists();
  void freeGraveyard();
  void addToList(std::vector<Behaviour*>& list, int& slot, Behaviour* b);
  // Takes a behaviour out of the per-frame lists (it stays running until its hooks say otherwise).
  void unlist(Behaviour& b);
  void removeFromList(std::vector<Behaviour*>& list, int& slot);
  // Destroys the target after `delay` scaled seconds, unless it is gone by then.
  template <class T>
  void destroyLater(Ref<T> target, double delay);
  // A deferred destroy of a component: it reads as destroyed and leaves the per-frame lists at once; its hooks
  // wait for the end of the frame.
  void markForDestroy(Component& c);
  // A component's teardown comes in two halves, so that destroying an object disables its whole subtree
  // before anything in it is destroyed. First: it reads as destroyed; a behaviour that was running runs
  // onDisable (and leaves the per-frame lists); its routines and delayed calls end.
  void disableForDestroy(Component& c);
  // Second: onDestroy, when its creation ran.
  void runOnDestroy(Component& c);
  // Both halves for one component, which then leaves its object for the graveyard.
  void destroyComponentNow(Component& c);
  void destroyNow(Object* o);
  void disableAndDestroyHooks(Object& o);
  // Depth-first preorder from the roots, in child order, without recursion: visit(object) says whether to go
  // below it; below it only the children active on their own when activeChildrenOnly.
  template <class Visit>
  void preorder(std::span<Object* const> roots, bool activeChildrenOnly, Visit&& visit);
  // The object and every object below it, each parent before its children, in child order.
  std::vector<Object*> subtree(Object& o);
  void forget(Object& o);
  Scene& sceneForNewObjects();
  // Binds a new component to the object and adds it; on an active object its creation and enable run.
  Component* attachNew(Object& o, std::unique_ptr<Component> c, const TypeInfo* type, uint8_t hooks);
  void replaceScenes(std::unique_ptr<Scene> next, std::vector<std::unique_ptr<Object>> roots);
  // The content of a scene's file; nothing (and the error lines) when the name is refused or the file unusable.
  std::optional<Json> readSceneFile(std::string_view name) const;
  // Builds the scene from its file's content and puts it in place of the loaded scenes (single mode); false
  // (and the error lines) when the file's structure is unusable, and then nothing changes.
  bool loadSceneContent(std::string_view name, const Json& content);
  std::unique_ptr<Object> cloneObject(Object& original, CloneContext& ctx,
                                      std::vector<std::pair<Component*, Component*>>& pairs);
  template <class F>
  int deliver(std::string_view name, const MessageArg& arg, bool require, Object* target, F&& collect);

  Registry& registry_;
  WorldConfig config_;
  Resources resources_;
  App app_;
  std::unique_ptr<Clock> ownClock_;
  Clock* clock_;
  FakeClock* frameClock_ = nullptr;
  std::unique_ptr<FileSystem> files_;
  std::unique_ptr<Preferences> preferences_;
  Scheduler scheduler_;

  double time_ = 0, delta_ = 0, unscaledTime_ = 0, unscaledDelta_ = 0, timeScale_ = 1, fixedAccumulator_ = 0;
  long frame_ = 0;
  Stage stage_ = Stage::Idle;

  struct PhaseHandler {
    int id;
    Phase phase;
    int order;
    std::function<void()> fn;
  };
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
  std::vector<PhaseHandler> handlers_;
  int nextHandlerId_ = 1;

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Behaviour*> startList_, updateList_, lateList_, fixedList_;
  int listHoles_ = 0;
  std::vector<Object*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
  std::vector<std::unique_ptr<Object>> graveObjects_;
  std::vector<std::unique_ptr<Component>> graveComponents_;
  struct PendingOp {
    std::shared_ptr<AsyncOperation> op;
    std::function<bool()> step;  // true when done
  };
  std::vector<PendingOp> operations_;
  int gcCount_ = 0;
  long runningVersion_ = 0;
  long destroyEpoch_ = 0;
  int depth_ = 0;  // > 0 while engine callbacks run: memory is freed only at 0
};

template <class F>
void World::guardedCall(Component* c, const char* hook, F&& fn) {
  ++depth_;
  try {
    fn();
  } catch (const std::exception& e) {
    Log::error((c ? c->typeName() : std::string("engine")) + "." + hook + ": " + e.what());
  } catch (...) {
    --depth_;
    throw;
  }
  --depth_;
}

template <class T>
T& World::service() {
  for (auto& [type, ptr] : services_)
    if (type == std::type_index(typeid(T))) return *static_cast<T*>(ptr.get());
  auto made = std::make_shared<T>(*this);
  T& ref = *made;
  services_.emplace_back(std::type_index(typeid(T)), std::move(made));
  return ref;
}

template <class T>
T* World::addComponent(Object& o) {
  static_assert(std::is_base_of_v<Component, T>);
  if (const TypeInfo* t = registry_.find<T>()) return static_cast<T*>(addComponent(o, *t));
  // An unregistered class: usable from code, unknown to scene data and messages.
  return static_cast<T*>(attachNew(o, std::make_unique<T>(), nullptr, hookMaskOf<T>()));
}

template <class T>
T* Object::addComponent() {
  return world_->addComponent<T>(*this);
}

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  forEachObject(
      [&](Object& o) {
        found = o.getComponent<T>();
        return found == nullptr;
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  forEachObject(
      [&](Object& o) {
        for (T* t : o.getComponents<T>()) out.push_back(t);
        return true;
      },
      includeInactive);
  return out;
}

}  // namespace engine
