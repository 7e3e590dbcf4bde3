#pragma once
// Components and behaviours. A component belongs to one object; a behaviour adds the enabled flag and the
// lifecycle hooks. Hooks (each runs inside a try block: a std::exception is logged and the game goes on):
//   awake       creation: once, when the object is first active in the hierarchy (inside instantiate or load)
//   onEnable    each time the behaviour becomes enabled on an object active in the hierarchy
//   start       once, in the start phase of the first frame in which it is enabled and active, before update;
//               a behaviour made or enabled during a frame (in any phase) starts in the next frame
//   fixedUpdate each fixed step (0.02 s of scaled time), before the physics simulation
//   update      every frame, for started, enabled behaviours on active objects
//   lateUpdate  every frame, after all updates, routines and animation
//   onDisable   on its own disable, on deactivation of its object or an ancestor, and before onDestroy
//   onDestroy   when the component or its object is destroyed (after onDisable)
//   onTriggerEnter   in the fixed step, after the simulation: a trigger pair began touching
//   onTriggerStay    in the fixed step, after the simulation: every step a trigger pair touches (its first too)
//   onTriggerExit    in the fixed step, after the simulation, or at once when a touching collider leaves
//   onCollisionEnter in the fixed step, after the simulation: two solid colliders began touching
// Contact hooks reach only enabled behaviours on active objects, on either side (see engine/physics/physics.h).
// A behaviour that changes its own enabled flag inside onEnable or onDisable: the flag changes at once and
// the matching hook runs right after the current one, only while the object is active in the hierarchy.
// Routines survive disable and end with deactivation or destruction of the object; delayed calls survive
// disable and deactivation and end with destruction.
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/message.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class Collider;
class TypeInfo;
class World;
struct Collision;

class Component : public Lifetime {
 public:
  ~Component() override;
  // Components come from size-class pools, so the behaviours a frame walks sit close together in memory.
  // Components are made and destroyed on the main thread only.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  Object& object() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  World& world() const { return object_->world(); }
  const TypeInfo* type() const { return type_; }
  // The registered type name, or "Component" for unregistered types.
  const std::string& typeName() const;

  virtual void awake() {}
  virtual void onDestroy() {}

  template <class T>
  T* getComponent() const {
    return object_->getComponent<T>();
  }

  // Messages by name (see World::send): to this object, to it and its descendants, to it and its ancestors.
  void sendMessage(std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false) const;
  void broadcastMessage(std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false) const;
  void sendMessageUpwards(std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false) const;

  // The engine's own operations (see engine/engine_key.h).
  void bind(EngineKey, Object* o, const TypeInfo* t, uint8_t hooks) {
    object_ = o;
    type_ = t;
    hookMask_ = hooks;
  }
  uint8_t hookMask(EngineKey) const { return hookMask_; }
  // Creation (awake) has run, or is running.
  bool awakened(EngineKey) const { return awakened_; }
  void setAwakened(EngineKey) { awakened_ = true; }
  void markDestroyed(EngineKey) { markDead(); }

 private:
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint8_t hookMask_ = 0;
  bool awakened_ = false;
};

class Behaviour : public Component {
 public:
  using Base = Component;
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled on an object active in the hierarchy (and not destroyed).
  bool isActiveAndEnabled() const;

  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onTriggerEnter(Collider& other) {}
  virtual void onTriggerStay(Collider& other) {}
  virtual void onTriggerExit(Collider& other) {}
  virtual void onCollisionEnter(const Collision& collision) {}

  // Routines. The routine runs at once up to its first yield, inside the call.
  // Starting one on an object not active in the hierarchy gives an error line and runs nothing.
  RoutineHandle startRoutine(Routine routine) { return startRoutineAs({}, std::move(routine)); }
  template <std::same_as<Routine> R>
  RoutineHandle startRoutine(std::string name, R routine) {
    return startRoutineAs(std::move(name), std::move(routine));
  }
  // A callable that makes the routine, such as a coroutine lambda with captures: pass the lambda itself, not
  // its call. The routine reads the captures from the lambda, so the lambda is kept (moved or copied into the
  // routine's frame) for as long as the routine runs; a lambda called on the spot would die with the statement.
  template <class F>
  requires(std::is_invocable_r_v<Routine, std::decay_t<F>&> && !std::is_same_v<std::decay_t<F>, Routine>) RoutineHandle
      startRoutine(F&& make) {
    return startRoutine(std::string(), std::forward<F>(make));
  }
  template <class F>
  requires(std::is_invocable_r_v<Routine, std::decay_t<F>&> && !std::is_same_v<std::decay_t<F>, Routine>) RoutineHandle
      startRoutine(std::string name, F&& make) {
    return startRoutineAs(std::move(name), keepingAlive(std::decay_t<F>(std::forward<F>(make))));
  }
  // Starts the routine method registered under `name`, with no argument or one (`{}` is none).
  RoutineHandle startRoutine(std::string_view name, const MessageArg& arg = {});
  // Stops the routines started under that name on this behaviour.
  void stopRoutine(std::string_view name);
  void stopRoutine(const RoutineHandle& handle);
  void stopAllRoutines();

  // Delayed calls by name, in scaled seconds. Several of one name may be pending; a zero delay runs in the
  // next delayed-call phase, never inline.
  void invoke(std::string name, double delay, std::function<void()> fn);
  // Calls the method registered under `name` (no argument) after the delay.
  void invoke(std::string_view name, double delay);
  // Cancels the pending calls of that name first, so at most one of the name is pending.
  void invokeReplacing(std::string name, double delay, std::function<void()> fn);
  // First after `delay`, then every `period` seconds.
  void invokeRepeating(std::string name, double delay, double period, std::function<void()> fn);
  void invokeRepeating(std::string_view name, double delay, double period);
  bool isInvoking(std::string_view name) const;
  void cancelInvoke(std::string_view name);
  void cancelInvoke();

  // The engine's own operations (see engine/engine_key.h).
  // Where the behaviour stands in the world's per-frame lists: its index in each (-1: not listed), and
  // whether it waits in the start list.
  struct Slots {
    int update = -1, late = -1, fixed = -1;
    bool pendingStart = false;
    long startFrame = 0;  // the first frame whose start phase may start it
  };
  Slots& slots(EngineKey) { return slots_; }
  bool started(EngineKey) const { return started_; }
  void setStarted(EngineKey) { started_ = true; }
  // Its onEnable ran and no onDisable since.
  bool running(EngineKey) const { return running_; }
  // Brings the hook state in line with enabled && active: runs onEnable or onDisable as needed.
  void syncRunning(EngineKey);

 private:
  RoutineHandle startRoutineAs(std::string name, Routine routine);
  // The callable is a parameter, so it lives in this routine's frame while the routine it made runs nested.
  template <class F>
  static Routine keepingAlive(F make) {
    co_yield make();
  }
  bool enabled_ = true;
  bool running_ = false;
  bool started_ = false;
  bool inHook_ = false;
  Slots slots_;
};

enum HookBits : uint8_t { kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4 };

// Which per-frame hooks a class overrides, known at compile time, so the frame loop calls only those.
template <class T>
constexpr uint8_t hookMaskOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    uint8_t m = 0;
    if (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) m |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)()>) m |= kHookLateUpdate;
    if (!std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>) m |= kHookFixedUpdate;
    return m;
  }
}

// ---- Object's component lookups ----

template <class T>
T* Object::getComponent() const {
  for (auto& c : components_)
    if (c->isAlive())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (c->isAlive())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T, class F>
void Object::forEachInChildren(bool includeInactive, F&& f) const {
  // Depth-first preorder in child order, with an explicit stack.
  std::vector<const Object*> stack{this};
  while (!stack.empty()) {
    const Object* o = stack.back();
    stack.pop_back();
    if (!o->isAlive() || (!includeInactive && !o->activeInHierarchy_)) continue;
    for (auto& c : o->components_)
      if (c->isAlive())
        if (auto* t = dynamic_cast<T*>(c.get()))
          if (!f(t)) return;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  forEachInChildren<T>(includeInactive, [&](T* t) {
    found = t;
    return false;
  });
  return found;
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  forEachInChildren<T>(includeInactive, [&](T* t) {
    out.push_back(t);
    return true;
  });
  return out;
}

template <class T>
T* Object::getComponentInParent(bool includeInactive) const {
  for (const Object* o = this; o; o = o->parent_)
    if (includeInactive || o->activeInHierarchy_)
      if (auto* t = o->getComponent<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::getComponentsInParent(bool includeInactive) const {
  std::vector<T*> out;
  for (const Object* o = this; o; o = o->parent_)
    if (includeInactive || o->activeInHierarchy_)
      for (auto* t : o->getComponents<T>()) out.push_back(t);
  return out;
}

}  // namespace engine
