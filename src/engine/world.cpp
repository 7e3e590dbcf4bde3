/*
 * Runs a world of objects and components: frames, activation, destruction, messages, scenes and
 * copies. step() drives a fixed order of stages, and behaviours reach its per-frame lists through
 * behaviourRunningChanged(), by way of the start list at first. New object trees are built
 * detached and then handed to adopt() or replaceScenes(), which activate them. Destruction runs
 * the hooks first and parks the memory in the graveyard, because callers further up the stack may
 * still hold pointers. depth_ counts the engine calls in progress, and freeGraveyard() releases
 * memory only when it is zero.
 */
#include "engine/world.h"

#include <algorithm>
#include <filesystem>

#include "engine/component_log.h"
#include "engine/log.h"
#include "engine/scene_builder.h"

namespace engine {
namespace {
// The world constructed last; destroying an older world leaves it alone.
World* g_current = nullptr;

// A few receivers without allocation; more spill to the heap.
template <class T, size_t N>
class SmallList {
 public:
  void push(T v) {
    if (size_ < N) inline_[size_] = v;
    else extra_.push_back(v);
    ++size_;
  }
  size_t size() const { return size_; }
  // Indices run on from the inline part into the spill: with N = 8, the tenth item has index 9 and
  // sits in extra_[1].
  T& operator[](size_t i) { return i < N ? inline_[i] : extra_[i - N]; }

 private:
  T inline_[N];
  std::vector<T> extra_;
  size_t size_ = 0;
};

// Plain pointers are enough here: deliver() raises depth_ before the first call, so a destroyed
// receiver stays in memory until delivery is over.
struct Receiver {
  Component* component;
  const MethodInfo* method;
};

void sceneNotLoaded(std::string_view name) { Log::error("Scene \"" + std::string(name) + "\" couldn't be loaded"); }

// A scene name stays inside the scenes folder; one that would leave it is an error line naming it.
bool sceneNameAllowed(std::string_view name) {
  std::string fault = pathFault(name);
  if (!fault.empty()) Log::error("Scene \"" + std::string(name) + "\" couldn't be loaded: refused: " + fault);
  return fault.empty();
}
}  // namespace

World::World(Registry& registry, WorldConfig config)
    : registry_(registry),
      config_(std::move(config)),
      resources_(config_.dataRoot + "/resources"),
      ownClock_(std::make_unique<SystemClock>()),
      clock_(ownClock_.get()),
      scheduler_(*this),
      persistent_(std::make_unique<Scene>()) {
  persistent_->name = "DontDestroyOnLoad";
  persistent_->persistent = true;
  // Set before the setups run, so that they can already reach this world through current().
  g_current = this;
  registry_.check();
  for (auto& setup : registry_.worldSetups()) setup(*this);
}

World::~World() {
  // Holds back freeGraveyard() while the hooks run, since they may destroy further objects.
  ++depth_;
  // Every scene goes, with its hooks, the kept objects last.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
    for (auto& r : (*it)->roots) destroyNow(r.get());
  for (auto& r : persistent_->roots) destroyNow(r.get());
  --depth_;
  scheduler_.compact();  // routine frames go before the components they belong to
  scenes_.clear();
  persistent_->roots.clear();
  freeGraveyard();
  // Services outlast the components, whose destructors may still call them: a watching UIBehaviour
  // takes itself out of UiSystem.
  services_.clear();
  if (g_current == this) g_current = nullptr;
}

World* World::current() { return g_current; }

// A null clock brings back the world's own system clock. The second clock, when given, is moved on
// by each frame's unscaled time.
void World::setClock(Clock* clock, FakeClock* advanceWithFrames) {
  clock_ = clock ? clock : ownClock_.get();
  frameClock_ = advanceWithFrames;
}

FileSystem& World::files() {
  if (!files_) files_ = std::make_unique<DiskFileSystem>(app_.dataFolder.empty() ? "." : app_.dataFolder);
  return *files_;
}

void World::setFileSystem(std::unique_ptr<FileSystem> fs) {
  files_ = std::move(fs);
  // Preferences are built over files(), so they are dropped here and made again over the new file
  // system at the next use.
  preferences_.reset();
}

Preferences& World::preferences() {
  if (!preferences_) preferences_ = std::make_unique<Preferences>(files());
  return *preferences_;
}

// ---- Frames ----

void World::step() { step(config_.frameDelta); }

// Full frames, then one for the remainder: 0.05 seconds with a frame of 0.02 gives steps of 0.02,
// 0.02 and 0.01. The 1e-9 tolerance keeps rounding from adding a tiny extra frame, and the 1e-6
// floor makes sure that time moves on.
void World::advance(double seconds) {
  double end = unscaledTime_ + seconds - 1e-9;
  while (unscaledTime_ < end) step(std::min(config_.frameDelta, std::max(1e-6, end + 1e-9 - unscaledTime_)));
}

void World::step(double dt) {
  if (dt < 0) dt = 0;
  ++depth_;
  ++frame_;
  unscaledDelta_ = dt;
  unscaledTime_ += dt;
  // Only this time is scaled: a dt of 0.02 at time scale 0.5 moves time_ by 0.01 and unscaledTime_
  // by 0.02.
  delta_ = dt * timeScale_;
  time_ += delta_;
  if (frameClock_) frameClock_->advance(dt);

  stage_ = Stage::FixedSteps;
  runFixedSteps();
  stage_ = Stage::Input;
  runPhase(Phase::Input);
  stage_ = Stage::Start;
  runStarts();
  stage_ = Stage::Update;
  runList(updateList_, &Behaviour::update, "update");
  stage_ = Stage::Routines;
  scheduler_.runRoutines();
  scheduler_.runDelayed();
  stage_ = Stage::Animation;
  runPhase(Phase::Animation);
  stage_ = Stage::LateUpdate;
  runList(lateList_, &Behaviour::lateUpdate, "lateUpdate");
  stage_ = Stage::Rendering;
  runPhase(Phase::Rendering);
  runPhase(Phase::Drawing);
  stage_ = Stage::EndOfFrame;
  scheduler_.runEndOfFrame();
  stage_ = Stage::Destruction;
  // Runs after all drawing and end-of-frame work, so an object destroyed during the frame gets its
  // last hooks here.
  runDeferredDestruction();
  stage_ = Stage::AsyncOperations;
  runAsyncOperations();
  stage_ = Stage::Idle;
  // Must come before the cleanup below, as freeGraveyard() returns at once while depth_ is above
  // zero. The lists are compacted out here because that changes the indices the passes rely on.
  --depth_;
  scheduler_.compact();
  compactLists();
  freeGraveyard();
}

void World::runFixedSteps() {
  if (timeScale_ <= 0) return;
  // Time left over carries into later frames: with a fixed step of 0.02, a frame of 0.05 runs two
  // steps and keeps 0.01.
  fixedAccumulator_ += delta_;
  int n = 0;
  while (fixedAccumulator_ + 1e-9 >= config_.fixedDelta && n < config_.maxFixedStepsPerFrame) {
    fixedAccumulator_ -= config_.fixedDelta;
    ++n;
    runList(fixedList_, &Behaviour::fixedUpdate, "fixedUpdate");
    runPhase(Phase::FixedStep);
  }
  // At the cap the backlog is cut to one fixed step. With a cap of 5 and a step of 0.02, a
  // one-second frame runs 5 steps and keeps 0.02 of the remaining 0.9, so one slow frame does not
  // burden the ones after it.
  if (n == config_.maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, config_.fixedDelta);
}

void World::runPhase(Phase p) {
  for (size_t i = 0; i < handlers_.size(); ++i)
    if (handlers_[i].phase == p) {
      // A copy, because the handler may add or remove handlers, which moves or destroys the stored
      // function while it runs.
      auto fn = handlers_[i].fn;
      guardedCall(nullptr, "phase handler", fn);
    }
}

// One list serves all phases, sorted by order; handlers of equal order run as they were added. The
// returned id is what removePhaseHandler() takes.
int World::addPhaseHandler(Phase phase, std::function<void()> fn, int order) {
  auto at =
      std::find_if(handlers_.begin(), handlers_.end(), [order](const PhaseHandler& h) { return h.order > order; });
  handlers_.insert(at, {nextHandlerId_, phase, order, std::move(fn)});
  return nextHandlerId_++;
}

void World::removePhaseHandler(int id) {
  std::erase_if(handlers_, [id](const PhaseHandler& h) { return h.id == id; });
}

void World::runStarts() {
  std::vector<Behaviour*> due;
  // Swapped out, so behaviours enabled by a start hook queue up in the fresh list for the next
  // frame.
  due.swap(startList_);
  for (Behaviour* b : due) {
    // unlist() leaves a null where a waiting behaviour was taken out.
    if (!b) continue;
    // A behaviour enabled in frame 5's update has startFrame 6 and starts in frame 6. One enabled
    // in frame 6's input phase has 7 and is put back here.
    if (b->slots(key_).startFrame > frame_) {  // made in this frame's fixed steps or input: waits for the next frame
      startList_.push_back(b);
      continue;
    }
    b->slots(key_).pendingStart = false;
    if (b->started(key_) || !b->running(key_) || !b->isAlive()) continue;  // disabled or destroyed since
    // Set before the call, so a start hook that disables and enables its own behaviour does not
    // queue a second start.
    b->setStarted(key_);
    guardedCall(b, "start", [b] { b->start(); });
    // Only now does it join the per-frame lists, so update never comes before start, though both
    // can fall in the same frame.
    if (b->running(key_)) behaviourRunningChanged(key_, *b, true);
  }
}

void World::runList(std::vector<Behaviour*>& list, void (Behaviour::*hook)(), const char* name) {
  // The lists hold only running, live behaviours: disable and destroy take them out at once.
  const size_t n = list.size();  // behaviours enabled during the pass wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (!b) continue;
    try {
      (b->*hook)();
    } catch (const std::exception& e) {
      Log::error(b->typeName() + "." + name + ": " + e.what());
    }
  }
}

// A slot holds the behaviour's index in the list, or -1 when it is not listed; the check keeps a
// behaviour from being listed twice.
void World::addToList(std::vector<Behaviour*>& list, int& slot, Behaviour* b) {
  if (slot >= 0) return;
  slot = static_cast<int>(list.size());
  list.push_back(b);
}

void World::removeFromList(std::vector<Behaviour*>& list, int& slot) {
  if (slot < 0) return;
  // A hole keeps the other behaviours' slots right and lets a running pass go on; compactLists()
  // closes it after the frame.
  list[slot] = nullptr;
  slot = -1;
  ++listHoles_;
}

void World::unlist(Behaviour& b) {
  auto& s = b.slots(key_);
  removeFromList(updateList_, s.update);
  removeFromList(lateList_, s.late);
  removeFromList(fixedList_, s.fixed);
  if (s.pendingStart) {
    // The start list has no slots, so it has to be searched.
    std::replace(startList_.begin(), startList_.end(), &b, static_cast<Behaviour*>(nullptr));
    s.pendingStart = false;
  }
}

void World::behaviourRunningChanged(EngineKey, Behaviour& b, bool running) {
  ++runningVersion_;
  auto& s = b.slots(key_);
  // The mask tells which per-frame hooks the type has, so a behaviour is listed only where it has
  // something to run.
  uint8_t mask = b.hookMask(key_);
  if (running && b.isAlive()) {
    // An unstarted behaviour only queues for its start; runStarts() calls this method again once
    // start has run.
    if (!b.started(key_)) {
      if (!s.pendingStart) {
        s.pendingStart = true;
        s.startFrame = frame_ + 1;
        startList_.push_back(&b);
      }
      return;
    }
    if (mask & kHookUpdate) addToList(updateList_, s.update, &b);
    if (mask & kHookLateUpdate) addToList(lateList_, s.late, &b);
    if (mask & kHookFixedUpdate) addToList(fixedList_, s.fixed, &b);
  } else {
    unlist(b);
  }
}

void World::compactLists() {
  if (listHoles_ == 0) return;
  // Closes the holes in order and corrects the slots: [A, null, B] becomes [A, B], and B's slot
  // goes from 2 to 1.
  auto compact = [this](std::vector<Behaviour*>& list, int Behaviour::Slots::*slot) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
      if (list[r]) {
        list[w] = list[r];
        list[w]->slots(key_).*slot = static_cast<int>(w);
        ++w;
      }
    list.resize(w);
  };
  compact(updateList_, &Behaviour::Slots::update);
  compact(lateList_, &Behaviour::Slots::late);
  compact(fixedList_, &Behaviour::Slots::fixed);
  listHoles_ = 0;
}

void World::guarded(Component* c, const char* hook, const std::function<void()>& fn) { guardedCall(c, hook, fn); }

// ---- Activation and lifetime ----

template <class Visit>
void World::preorder(std::span<Object* const> roots, bool activeChildrenOnly, Visit&& visit) {
  // Pushing in reverse makes the stack pop in natural order: roots A and B, with children 1 and 2
  // under A, are visited as A, 1, 2, B. A visit that returns false leaves out everything below
  // that object.
  std::vector<Object*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    if (!visit(*x)) continue;
    auto& children = x->ownedChildren(key_);  // read after the visit: its hooks may change them
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (!activeChildrenOnly || (*it)->activeSelf()) stack.push_back(it->get());
  }
}

void World::updateActivation(EngineKey, Object& o, bool active) {
  if (!o.isAlive() || o.activeInHierarchy() == active) return;
  if (active) {
    Object* root = &o;
    activateTrees({&root, 1});
    return;
  }
  // Deactivation, depth-first preorder: each object reads as inactive from its own disable hooks on.
  ++depth_;
  Object* root = &o;
  preorder({&root, 1}, true, [&](Object& x) {
    // A hook that ran earlier in this walk may have destroyed or deactivated this object already;
    // its subtree is then left out.
    if (!x.isAlive() || !x.activeInHierarchy()) return false;
    x.setActiveInHierarchyFlag(key_, false);
    for (Component* c : x.components())
      if (auto* b = dynamic_cast<Behaviour*>(c); b && b->isAlive() && !x.activeInHierarchy()) {
        b->syncRunning(key_);
        scheduler_.stopAll(b);
      }
    return true;
  });
  --depth_;
}

void World::activateTrees(std::span<Object* const> roots) {
  // The whole of every tree reads as active before the first hook runs, so creation and enable hooks see
  // the children and the later trees (lookups, messages); then the hooks run object by object, in order.
  ++depth_;
  std::vector<Object*> order;
  preorder(roots, true, [&](Object& x) {
    // An object that is already active is left out with its subtree, so its hooks do not run
    // twice.
    if (!x.isAlive() || x.activeInHierarchy()) return false;
    x.setActiveInHierarchyFlag(key_, true);
    order.push_back(&x);
    return true;
  });
  for (Object* x : order)
    for (Component* c : x->components()) {
      if (!c->isAlive() || !x->isAlive() || !x->activeInHierarchy()) continue;  // a hook deactivated it meanwhile
      if (!c->awakened(key_)) {
        // Marked before the call, so awake runs once in a component's life, even when the hook
        // itself switches the object off and on.
        c->setAwakened(key_);
        guardedCall(c, "awake", [c] { c->awake(); });
      }
      // Comes after awake, so a component is awake before its enable hook runs.
      if (auto* b = dynamic_cast<Behaviour*>(c)) b->syncRunning(key_);
    }
  --depth_;
}

Component* World::addComponent(Object& o, const TypeInfo& type) {
  // A type without a factory can be registered but not created by name.
  if (!type.factory) {
    Log::error("Cannot add component \"" + type.name + "\": the type cannot be created");
    return nullptr;
  }
  return attachNew(o, type.factory(), &type, type.hookMask);
}

Component* World::attachNew(Object& o, std::unique_ptr<Component> c, const TypeInfo* type, uint8_t hooks) {
  // Bound and attached before any hook, so awake can already use the object and find its
  // neighbours. On an inactive object awake waits for activateTrees().
  c->bind(key_, &o, type, hooks);
  Component* raw = o.attach(key_, std::move(c));
  if (o.activeInHierarchy()) {
    raw->setAwakened(key_);
    guardedCall(raw, "awake", [raw] { raw->awake(); });
    if (auto* b = dynamic_cast<Behaviour*>(raw)) b->syncRunning(key_);
  }
  return raw;
}

// New root objects go to the scene loaded last; with no scene loaded, an empty one is made to hold
// them.
Scene& World::sceneForNewObjects() {
  if (scenes_.empty()) {
    auto s = std::make_unique<Scene>();
    s->name = "Untitled";
    scenes_.push_back(std::move(s));
  }
  return *scenes_.back();
}

Object* World::createObject(std::string name, Object* parent) {
  auto o = std::make_unique<Object>(*this, std::move(name));
  Object* raw = o.get();
  // A destroyed parent counts as none, so the object becomes a root.
  adopt(key_, std::move(o), parent && parent->isAlive() ? parent : nullptr);
  return raw;
}

void World::adopt(EngineKey, std::unique_ptr<Object> o, Object* parent) {
  // The reference is taken first, since ownership moves away in the lines below.
  Object& ref = *o;
  if (parent) {
    parent->adoptChild(key_, std::move(o));
  } else {
    Scene& s = sceneForNewObjects();
    ref.setSceneOfRoot(key_, &s);
    s.roots.push_back(std::move(o));
  }
  // Works both ways: an active tree put under an inactive parent is deactivated here, and an
  // inactive one under an active parent is woken.
  bool active = ref.activeSelf() && (parent ? parent->activeInHierarchy() : true);
  if (active != ref.activeInHierarchy()) updateActivation(key_, ref, active);
}

// Hands ownership to the caller without running a hook or changing the active flag. Gives null
// when the object is in neither a parent nor a scene.
std::unique_ptr<Object> World::detach(EngineKey, Object* o) {
  if (Object* p = o->parent()) return p->detachChild(key_, o);
  Scene* s = o->scene();
  if (!s) return nullptr;
  auto it = std::find_if(s->roots.begin(), s->roots.end(), [o](auto& p) { return p.get() == o; });
  if (it == s->roots.end()) return nullptr;
  auto out = std::move(*it);
  s->roots.erase(it);
  out->setSceneOfRoot(key_, nullptr);
  return out;
}

void World::dontDestroyOnLoad(Object* o) {
  if (!o || !o->isAlive()) return;
  if (o->parent()) {
    Log::warning("dontDestroyOnLoad only works for root objects: \"" + o->name() + "\"");
    return;
  }
  if (o->scene() == persistent_.get()) return;
  // Only the owner changes, so no hooks run. The kept scene is not in scenes_, which is why
  // replaceScenes() passes it by.
  auto self = detach(key_, o);
  if (!self) return;
  self->setSceneOfRoot(key_, persistent_.get());
  persistent_->roots.push_back(std::move(self));
}

template <class T>
void World::destroyLater(Ref<T> target, double delay) {
  // The ref makes the call do nothing when the target is gone by then. No behaviour owns the call,
  // so destroying the one that asked does not cancel it.
  scheduler_.invoke(nullptr, "destroy", delay, 0, [this, target] {
    if (target) destroy(target.get());
  });
}

void World::destroy(Object* o, double delay) {
  if (!o || !o->isAlive()) return;
  if (delay > 0) return destroyLater(Ref<Object>(o), delay);
  // Marked at once (the object and its subtree read as missing); hooks run at the end of the frame.
  for (Object* x : subtree(*o)) {
    for (auto& c : x->ownedComponents(key_))
      if (c->isAlive()) markForDestroy(*c);
    x->markDestroyed(key_);
  }
  // Only the top object is queued; runDeferredDestruction() handles its subtree along with it.
  pendingObjects_.push_back(o);
}

void World::destroy(Component* c, double delay) {
  if (!c || !c->isAlive()) return;
  if (delay > 0) return destroyLater(Ref<Component>(c), delay);
  markForDestroy(*c);
  pendingComponents_.push_back(c);
}

void World::markForDestroy(Component& c) {
  c.markDestroyed(key_);
  if (auto* b = dynamic_cast<Behaviour*>(&c)) unlist(*b);
}

void World::disableForDestroy(Component& c) {
  // Already set for a deferred destroy, but needed for immediate ones and scene changes, which
  // come straight here.
  c.markDestroyed(key_);
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    b->syncRunning(key_);  // runs onDisable when it was running, which takes it out of the per-frame lists
    scheduler_.stopAll(b);
    // Destruction also cancels what the behaviour has scheduled, which mere deactivation in
    // updateActivation() does not.
    scheduler_.cancelAll(b);
  }
}

void World::runOnDestroy(Component& c) {
  // A component that never woke, because its object was never active, gets no onDestroy.
  if (c.awakened(key_)) guardedCall(&c, "onDestroy", [&c] { c.onDestroy(); });
}

void World::destroyComponentNow(Component& c) {
  disableForDestroy(c);
  runOnDestroy(c);
  // It may also be waiting for a deferred destroy, which would otherwise run its hooks a second
  // time on freed memory.
  std::erase(pendingComponents_, &c);
  if (auto self = c.object().detachComponent(key_, &c)) graveComponents_.push_back(std::move(self));
}

std::vector<Object*> World::subtree(Object& o) {
  std::vector<Object*> order;
  Object* root = &o;
  preorder({&root, 1}, false, [&](Object& x) {
    order.push_back(&x);
    return true;
  });
  return order;
}

void World::disableAndDestroyHooks(Object& o) {
  ++depth_;
  // A fixed list for both loops, so hooks that move objects about do not change who gets called.
  const std::vector<Object*> order = subtree(o);
  for (Object* x : order) {
    for (auto& c : x->ownedComponents(key_)) disableForDestroy(*c);
    x->markDestroyed(key_);
  }
  // A second loop, so the whole subtree is disabled and marked before the first onDestroy runs.
  for (Object* x : order)
    for (auto& c : x->ownedComponents(key_)) runOnDestroy(*c);
  --depth_;
}

// Drops queued destroys at or below this object. The object itself has to be matched too, or
// runDeferredDestruction() would find it at the front again and never end.
void World::forget(Object& o) {
  std::erase_if(pendingObjects_, [&](Object* p) { return p->isChildOf(&o); });
  std::erase_if(pendingComponents_, [&](Component* c) { return c->object().isChildOf(&o); });
}

// Runs the hooks but leaves the object with its owner; the caller then moves it to the graveyard
// or clears the list that holds it.
void World::destroyNow(Object* o) {
  disableAndDestroyHooks(*o);
  forget(*o);
  o->setActiveInHierarchyFlag(key_, false);
}

void World::destroyImmediate(Object* o) {
  if (!o) return;
  // An object in the graveyard, or below one there, has had its hooks already and only waits to be
  // freed.
  bool inGrave =
      std::any_of(graveObjects_.begin(), graveObjects_.end(), [o](auto& g) { return o->isChildOf(g.get()); });
  if (inGrave) return;
  destroyNow(o);
  if (auto self = detach(key_, o)) graveObjects_.push_back(std::move(self));
  if (depth_ == 0) freeGraveyard();
}

void World::destroyImmediate(Component* c) {
  if (!c) return;
  Object& o = c->object();
  auto owned = std::find_if(o.ownedComponents(key_).begin(), o.ownedComponents(key_).end(),
                            [c](auto& p) { return p.get() == c; });
  // A component that was detached earlier is no longer owned by its object, so a second call ends
  // here.
  if (owned == o.ownedComponents(key_).end()) return;
  // Keeps the component in memory while its hooks run, even when this call comes from outside a
  // frame.
  ++depth_;
  destroyComponentNow(*c);
  --depth_;
  if (depth_ == 0) freeGraveyard();
}

void World::runDeferredDestruction() {
  // Destroys requested during these hooks are handled in the same pass.
  while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
    // One entry at a time, with both lists read afresh, because the hooks may add to them or
    // remove from them. Components go before objects.
    if (!pendingComponents_.empty()) {
      Component* c = pendingComponents_.front();
      pendingComponents_.erase(pendingComponents_.begin());
      destroyComponentNow(*c);
      continue;
    }
    Object* o = pendingObjects_.front();
    destroyNow(o);  // removes it and its subtree from the pending lists
    if (auto self = detach(key_, o)) graveObjects_.push_back(std::move(self));
  }
}

void World::freeGraveyard() {
  if (depth_ > 0) return;
  // Releases finished routine frames before the components they may refer to.
  scheduler_.compact();
  // Destructors may bury more. Each round moves both lists into locals first, so such additions go
  // to the emptied members and are freed in the next round.
  while (!graveObjects_.empty() || !graveComponents_.empty()) {
    auto objects = std::move(graveObjects_);
    auto components = std::move(graveComponents_);
    graveObjects_.clear();
    graveComponents_.clear();
    components.clear();
    objects.clear();
  }
}

int World::objectCount() const {
  int n = 0;
  forEachObject([&](Object&) { return ++n, true; }, true);
  return n;
}

// ---- Finds ----

std::vector<Scene*> World::scenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

Scene* World::activeScene() const { return scenes_.empty() ? nullptr : scenes_.back().get(); }

// Visits parents before children, kept objects first and then the scenes in load order. A false
// from fn ends the whole walk, while a skipped object leaves out only its own subtree.
void World::forEachObject(const std::function<bool(Object&)>& fn, bool includeInactive) const {
  std::function<bool(Object&)> walk = [&](Object& o) {
    if (!o.isAlive() || (!includeInactive && !o.activeInHierarchy())) return true;
    if (!fn(o)) return false;
    for (auto& ch : o.ownedChildren(key_))
      if (!walk(*ch)) return false;
    return true;
  };
  auto walkScene = [&](Scene& s) {
    for (size_t i = 0; i < s.roots.size(); ++i)
      if (!walk(*s.roots[i])) return false;
    return true;
  };
  if (!walkScene(*persistent_)) return;
  for (auto& s : scenes_)
    if (!walkScene(*s)) return;
}

// This order, kept objects first, is also the one UiSystem uses to rank canvases by their root.
std::vector<Object*> World::rootObjects() const {
  std::vector<Object*> out;
  for (auto& r : persistent_->roots)
    if (r->isAlive()) out.push_back(r.get());
  for (auto& s : scenes_)
    for (auto& r : s->roots)
      if (r->isAlive()) out.push_back(r.get());
  return out;
}

Object* World::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    // A path starts at a root: "/Panel/Row/Text" looks for a root named "Panel" and then for
    // "Row/Text" below it. When several roots share the name, each is tried until one leads to an
    // active object.
    std::string_view p = nameOrPath.front() == '/' ? nameOrPath.substr(1) : nameOrPath;
    size_t slash = p.find('/');
    std::string_view first = p.substr(0, slash);
    for (Object* r : rootObjects())
      if (r->name() == first && r->activeInHierarchy()) {
        Object* o = slash == std::string_view::npos ? r : r->findPath(p.substr(slash + 1));
        if (o && o->activeInHierarchy()) return o;
      }
    return nullptr;
  }
  // A plain name matches at any depth; the first active object in walking order wins.
  Object* found = nullptr;
  forEachObject([&](Object& o) {
    if (o.name() == nameOrPath) found = &o;
    return found == nullptr;
  });
  return found;
}

Object* World::findWithTag(std::string_view tag) const {
  Object* found = nullptr;
  forEachObject([&](Object& o) {
    if (o.tag() == tag) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<Object*> World::findObjectsWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  forEachObject([&](Object& o) {
    if (o.tag() == tag) out.push_back(&o);
    return true;
  });
  return out;
}

// ---- Messages ----

template <class F>
int World::deliver(std::string_view name, const MessageArg& arg, bool require, Object* target, F&& collect) {
  if (!target || !target->isAlive()) return 0;  // a missing target: nothing happens
  // A negative id means that no receiver can have the method, so collecting is skipped.
  int id = registry_.methodId(name);
  SmallList<Receiver, 8> receivers;
  // All receivers are gathered before the first call, so objects that a receiver creates or moves
  // do not change who gets this message.
  if (id >= 0) collect(id, receivers);
  ++depth_;
  for (size_t i = 0; i < receivers.size(); ++i) {
    Receiver r = receivers[i];
    Component* c = r.component;
    // An earlier receiver may have destroyed this one or switched its object off.
    if (!c->isAlive() || !c->object().activeInHierarchy()) continue;
    bool matched = true;
    try {
      matched = r.method->call(*c, arg);
    } catch (const std::exception& e) {
      Log::error(c->typeName() + "." + std::string(name) + ": " + e.what());
    } catch (...) {
      --depth_;
      throw;
    }
    if (!matched)
      Log::error("Message \"" + std::string(name) + "\" to " + componentLabel(*c) +
                 ": the argument type does not match the receiver");
  }
  --depth_;
  // Counts the receivers found, including those skipped since or given an argument of the wrong
  // type.
  int n = static_cast<int>(receivers.size());
  if (n == 0 && require)
    Log::error("Message \"" + std::string(name) + "\" has no receiver on \"" + target->name() + "\"");
  return n;
}

namespace {
template <class L>
void collectOn(EngineKey key, Object& o, int id, L& out) {
  for (auto& c : o.ownedComponents(key)) {
    // Methods are looked up through the type, so a component without one cannot receive messages.
    if (!c->isAlive() || !c->type()) continue;
    if (const MethodInfo* m = c->type()->method(id)) out.push({c.get(), m});
  }
}
template <class L>
void collectBelow(EngineKey key, Object& o, int id, L& out) {
  // An inactive object cuts off its whole branch.
  if (!o.isAlive() || !o.activeInHierarchy()) return;
  collectOn(key, o, id, out);
  for (auto& ch : o.ownedChildren(key)) collectBelow(key, *ch, id, out);
}
}  // namespace

int World::send(Object* target, std::string_view name, const MessageArg& arg, bool require) {
  return deliver(name, arg, require, target, [&](int id, auto& out) {
    if (target->activeInHierarchy()) collectOn(key_, *target, id, out);
  });
}

int World::broadcast(Object* target, std::string_view name, const MessageArg& arg, bool require) {
  return deliver(name, arg, require, target, [&](int id, auto& out) { collectBelow(key_, *target, id, out); });
}

int World::sendUpwards(Object* target, std::string_view name, const MessageArg& arg, bool require) {
  return deliver(name, arg, require, target, [&](int id, auto& out) {
    // Inactive objects are passed over without ending the climb, so an active ancestor of an
    // inactive target still hears the message.
    for (Object* o = target; o; o = o->parent())
      if (o->isAlive() && o->activeInHierarchy()) collectOn(key_, *o, id, out);
  });
}

// ---- Scenes ----

std::string World::sceneFile(std::string_view name) const {
  return config_.dataRoot + "/scenes/" + std::string(name) + ".json";
}

void World::replaceScenes(std::unique_ptr<Scene> next, std::vector<std::unique_ptr<Object>> roots) {
  // Single mode: every loaded scene goes (the kept objects stay), then the new one comes in.
  ++depth_;
  auto old = std::move(scenes_);
  scenes_.clear();
  // Every old scene runs its hooks before any root moves to the graveyard, so the hooks still find
  // the objects in place.
  for (auto& s : old)
    for (auto& r : s->roots) destroyNow(r.get());
  for (auto& s : old)
    for (auto& r : s->roots) graveObjects_.push_back(std::move(r));
  Scene& scene = *next;
  scenes_.push_back(std::move(next));
  std::vector<Object*> raw;
  for (auto& r : roots) {
    r->setSceneOfRoot(key_, &scene);
    // The plain pointer is taken before ownership moves into the scene. Roots that are switched
    // off join it without being activated.
    if (r->activeSelf()) raw.push_back(r.get());
    scene.roots.push_back(std::move(r));
  }
  activateTrees(raw);
  --depth_;
  if (depth_ == 0) freeGraveyard();
}

// Asks quietly: a refused name or a missing file gives false without an error line, unlike
// readSceneFile().
bool World::hasScene(std::string_view name) const {
  std::error_code ec;
  return pathFault(name).empty() && std::filesystem::is_regular_file(sceneFile(name), ec);
}

std::optional<Json> World::readSceneFile(std::string_view name) const {
  if (!sceneNameAllowed(name)) return std::nullopt;
  auto content = readJsonFile(sceneFile(name));
  if (!content) sceneNotLoaded(name);
  return content;
}

bool World::loadSceneContent(std::string_view name, const Json& content) {
  std::string file = sceneFile(name);
  SceneBuilder builder(*this, file);
  // Built completely before anything is replaced, so a scene that fails to build leaves the loaded
  // ones as they were.
  auto roots = builder.buildScene(content);
  if (!builder.ok()) {
    sceneNotLoaded(name);
    return false;
  }
  auto scene = std::make_unique<Scene>();
  scene->name = std::string(name);
  scene->file = std::move(file);
  replaceScenes(std::move(scene), std::move(roots));
  return true;
}

bool World::loadScene(std::string_view name) {
  auto content = readSceneFile(name);
  return content && loadSceneContent(name, *content);
}

std::shared_ptr<AsyncOperation> World::loadSceneAsync(std::string_view sceneName) {
  // The file is read in the first frame, the scene built and put in place in the next.
  auto op = std::make_shared<AsyncOperation>();
  struct State {
    std::string name;
    std::optional<Json> content;
  };
  auto st = std::make_shared<State>();
  st->name = std::string(sceneName);
  // The step returns true when the operation is finished. Whether content is filled tells the
  // first call from the second.
  operations_.push_back({op, [this, st, op]() {
                           if (!st->content) {
                             st->content = readSceneFile(st->name);
                             if (!st->content) return op->complete(key_, frame_, false), true;
                             op->setProgress(key_, 0.9f);
                             return false;
                           }
                           op->complete(key_, frame_, loadSceneContent(st->name, *st->content));
                           return true;
                         }});
  return op;
}

std::shared_ptr<AsyncOperation> World::unloadSceneAsync(std::string_view sceneName) {
  auto op = std::make_shared<AsyncOperation>();
  std::string name(sceneName);
  // The scene is looked up when the step runs, not when the unload is asked for, so one that has
  // gone by then is reported as a failure.
  operations_.push_back({op, [this, name, op]() {
                           auto it =
                               std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->name == name; });
                           if (it == scenes_.end()) {
                             Log::error("Scene \"" + name + "\" couldn't be unloaded: it is not loaded");
                             op->complete(key_, frame_, false);
                             return true;
                           }
                           auto scene = std::move(*it);
                           // Taken out of the list before the hooks run, so they no longer find
                           // the scene among the loaded ones.
                           scenes_.erase(it);
                           for (auto& r : scene->roots) destroyNow(r.get());
                           for (auto& r : scene->roots) graveObjects_.push_back(std::move(r));
                           op->complete(key_, frame_, true);
                           return true;
                         }});
  return op;
}

std::shared_ptr<AsyncOperation> World::unloadUnusedAssets() {
  auto op = std::make_shared<AsyncOperation>();
  operations_.push_back({op, [this, op]() {
                           resources_.releaseUnused();
                           op->complete(key_, frame_, true);
                           return true;
                         }});
  return op;
}

void World::runAsyncOperations() {
  // Operations started during this phase begin in the next frame.
  auto ops = std::move(operations_);
  operations_.clear();
  std::vector<PendingOp> keep;
  for (auto& p : ops) {
    // Starts as true, so an operation whose step throws before giving an answer is dropped and not
    // tried again every frame.
    bool done = true;
    guardedCall(nullptr, "async operation", [&] { done = p.step(); });
    if (!done) keep.push_back(std::move(p));
  }
  // Unfinished operations stay ahead of those started during this pass, which keeps them in the
  // order they were begun.
  keep.insert(keep.end(), std::make_move_iterator(operations_.begin()), std::make_move_iterator(operations_.end()));
  operations_ = std::move(keep);
}

// ---- Instantiation ----

namespace {
// Sets the local pose of a detached object so that it has this world pose once it is under `parent`.
void setWorldPoseUnder(Object& o, Object* parent, Vec3 position, Quat rotation) {
  if (parent) {
    // Takes the parent's pose out of the wanted one: under a parent turned 90 degrees about y, a
    // world turn of 120 degrees about y becomes a local 30.
    o.transform().setLocalPosition(parent->transform().inverseTransformPoint(position));
    o.transform().setLocalRotation(glm::inverse(parent->transform().rotation()) * rotation);
  } else {
    o.transform().setLocalPosition(position);
    o.transform().setLocalRotation(rotation);
  }
}
}  // namespace

Object* World::instantiate(const TemplateResource& t, Object* parent) {
  SceneBuilder builder(*this, t.file);
  auto root = builder.buildTemplate(t.object);
  if (!root) return nullptr;
  Object* raw = root.get();
  // The tree is complete before it is adopted, so awake hooks see all of its objects and field
  // values.
  adopt(key_, std::move(root), parent && parent->isAlive() ? parent : nullptr);
  return raw;
}

Object* World::instantiate(const TemplateResource& t, Vec3 position, Quat rotation, Object* parent) {
  SceneBuilder builder(*this, t.file);
  auto root = builder.buildTemplate(t.object);
  if (!root) return nullptr;
  Object* raw = root.get();
  // The pose is in world space; set it before activation so creation hooks see it.
  Object* p = parent && parent->isAlive() ? parent : nullptr;
  setWorldPoseUnder(*raw, p, position, rotation);
  adopt(key_, std::move(root), p);
  return raw;
}

Object* World::instantiate(std::string_view resourceName, Object* parent) {
  auto t = resources_.load<TemplateResource>(resourceName);
  return t ? instantiate(*t, parent) : nullptr;
}

Object* World::instantiate(Object& original, Object* parent, bool keepWorldPose) {
  if (!original.isAlive()) return nullptr;
  CloneContext ctx;
  std::vector<std::pair<Component*, Component*>> pairs;
  auto copy = cloneObject(original, ctx, pairs);
  // Fields are copied only after the whole tree exists. By then ctx knows the copy of each object
  // and component, so a reference within the original tree can be turned into one within the copy.
  for (auto& [src, dst] : pairs)
    if (src->type())
      for (auto& f : src->type()->fields) f.copy(*dst, *src, ctx);
  Object* raw = copy.get();
  Object* p = parent && parent->isAlive() ? parent : nullptr;
  // Otherwise the copy keeps the original's local pose, which then counts in the new parent's
  // space.
  if (keepWorldPose) setWorldPoseUnder(*raw, p, original.transform().position(), original.transform().rotation());
  adopt(key_, std::move(copy), p);
  return raw;
}

std::unique_ptr<Object> World::cloneObject(Object& original, CloneContext& ctx,
                                           std::vector<std::pair<Component*, Component*>>& pairs) {
  auto o = std::make_unique<Object>(*this, original.name());
  o->setTag(original.tag());
  o->setLayer(original.layer());
  // Sets only the flag; activation and its hooks wait for adopt().
  o->setActiveSelfFlag(key_, original.activeSelf());
  o->transform().setLocalPosition(original.transform().localPosition());
  o->transform().setLocalRotation(original.transform().localRotation());
  o->transform().setLocalScale(original.transform().localScale());
  ctx.add(&original, o.get());
  for (Component* c : original.components()) {
    const TypeInfo* t = c->type();
    if (!t || !t->factory) {
      Log::warning("Cloning \"" + original.name() + "\": a component of an unregistered type is left out");
      continue;
    }
    auto copy = t->factory();
    copy->bind(key_, o.get(), t, t->hookMask);
    // The cast holds because the factory makes the same type as the source. The new object is not
    // active yet, so this starts nothing.
    if (auto* b = dynamic_cast<Behaviour*>(c)) static_cast<Behaviour*>(copy.get())->setEnabled(b->enabled());
    ctx.add(c, copy.get());
    pairs.emplace_back(c, copy.get());
    o->attach(key_, std::move(copy));
  }
  for (Object* ch : original.children()) o->adoptChild(key_, cloneObject(*ch, ctx, pairs));
  return o;
}

}  // namespace engine
