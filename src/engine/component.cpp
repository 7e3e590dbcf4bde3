/*
 * Gives components their memory and carries a behaviour's requests to the world and its scheduler.
 * Messages, routines and delayed calls are forwarded with this component or its object as the
 * owner, while the by-name forms first look the method up in the registered type and log an error
 * when it is not there. The enabled flag is only a wish: syncRunning compares it with the state of
 * the object and runs the enable or disable hook until the two agree.
 */
#include "engine/component.h"

#include <memory_resource>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace engine {

Component::~Component() = default;

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every component is a heap block of its own, so use-after-free is caught.
void* Component::operator new(std::size_t size) { return ::operator new(size); }
void Component::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
#else
namespace {
// The pool takes no locks, which is why components must stay on one thread. It is never destroyed,
// so a component deleted during static teardown still has a pool to return to.
std::pmr::memory_resource& componentPool() {
  static auto* pool = new std::pmr::unsynchronized_pool_resource();  // lives as long as the process
  return *pool;
}
}  // namespace
void* Component::operator new(std::size_t size) { return componentPool().allocate(size, alignof(std::max_align_t)); }
// Size and alignment must equal those given to allocate, because the pool picks the block's list
// from them. The virtual destructor makes the compiler pass the size of the most derived class,
// even when deleting through a Component pointer.
void Component::operator delete(void* p, std::size_t size) noexcept {
  componentPool().deallocate(p, size, alignof(std::max_align_t));
}
#endif

const std::string& Component::typeName() const {
  static const std::string unregistered = "Component";
  return type_ ? type_->name : unregistered;
}

void Component::sendMessage(std::string_view name, const MessageArg& arg, bool require) const {
  world().send(object_, name, arg, require);
}
void Component::broadcastMessage(std::string_view name, const MessageArg& arg, bool require) const {
  world().broadcast(object_, name, arg, require);
}
void Component::sendMessageUpwards(std::string_view name, const MessageArg& arg, bool require) const {
  world().sendUpwards(object_, name, arg, require);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && isAlive() && object().isAlive() && object().activeInHierarchy();
}

// The flag is stored before the sync, so the hook already sees the new value. Setting the same
// value again runs no hook.
void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  syncRunning(EngineKey());
}

// Each pass runs at most one hook, then looks again, since the hook may have changed the flag. If
// onEnable calls setEnabled(false), the nested sync returns at inHook_, the second pass finds want
// false and runs onDisable, and the third finds nothing to do. Before awake, want is false, so no
// onEnable can come ahead of it.
void Behaviour::syncRunning(EngineKey key) {
  if (inHook_) return;  // the hook that is running settles it when it returns
  for (int guard = 0; guard < 16; ++guard) {
    bool want = awakened(key) && isActiveAndEnabled();
    if (want == running_) return;
    // Set before the hook, so running() already gives the new state inside it.
    running_ = want;
    inHook_ = true;
    if (want) world().guardedCall(this, "onEnable", [this] { onEnable(); });
    else world().guardedCall(this, "onDisable", [this] { onDisable(); });
    inHook_ = false;
    world().behaviourRunningChanged(key, *this, running_);
  }
  // Reached after sixteen hook calls in one sync; the limit keeps two hooks that undo each other
  // from hanging the frame.
  Log::error(typeName() + " keeps toggling its enabled flag in its enable and disable hooks");
}

RoutineHandle Behaviour::startRoutineAs(std::string name, Routine routine) {
  return world().scheduler().start(this, std::move(name), std::move(routine));
}

RoutineHandle Behaviour::startRoutine(std::string_view name, const MessageArg& arg) {
  const RoutineMethodInfo* m = type() ? type()->routine(name) : nullptr;
  if (!m) {
    Log::error("Routine \"" + std::string(name) + "\" couldn't be started: " + typeName() + " has no such routine");
    // Every refusal returns an empty handle after one error line, and nothing has reached the
    // scheduler by then.
    return {};
  }
  if (!object().activeInHierarchy()) {
    Log::error("Routine \"" + std::string(name) + "\" couldn't be started because the object \"" + object().name() +
               "\" is inactive");
    return {};
  }
  Routine r;
  if (!m->call(*this, arg, r)) {
    Log::error("Routine \"" + std::string(name) + "\" of " + typeName() + ": the argument type does not match");
    return {};
  }
  return world().scheduler().start(this, std::string(name), std::move(r));
}

void Behaviour::stopRoutine(std::string_view name) { world().scheduler().stop(this, name); }
void Behaviour::stopRoutine(const RoutineHandle& handle) { world().scheduler().stop(handle); }
void Behaviour::stopAllRoutines() { world().scheduler().stopAll(this); }

void Behaviour::invoke(std::string name, double delay, std::function<void()> fn) {
  world().scheduler().invoke(this, std::move(name), delay, 0, std::move(fn));
}

namespace {
// The method is looked up now, not when the call fires, so a wrong name is reported at the invoke.
// The closure holds a bare pointer to the behaviour and must not be run after its destruction. A
// failed lookup gives an empty function, which the callers test before scheduling.
std::function<void()> namedCall(Behaviour* self, std::string_view name) {
  const MethodInfo* m = self->type() ? self->type()->method(name) : nullptr;
  if (!m) {
    Log::error("Trying to invoke method " + self->typeName() + "." + std::string(name) + " couldn't be called");
    return nullptr;
  }
  return [self, m] { m->call(*self, MessageArg()); };
}
}  // namespace

void Behaviour::invoke(std::string_view name, double delay) {
  if (auto fn = namedCall(this, name)) invoke(std::string(name), delay, std::move(fn));
}

void Behaviour::invokeReplacing(std::string name, double delay, std::function<void()> fn) {
  // Cancelling has to come first: afterwards it would remove the new call too, and the name has
  // been moved from.
  cancelInvoke(name);
  invoke(std::move(name), delay, std::move(fn));
}

void Behaviour::invokeRepeating(std::string name, double delay, double period, std::function<void()> fn) {
  if (period <= 0) {
    Log::error("invokeRepeating \"" + name + "\": the period must be above zero; called once");
    // A period of 0 is what invoke passes for a single call.
    period = 0;
  }
  world().scheduler().invoke(this, std::move(name), delay, period, std::move(fn));
}

void Behaviour::invokeRepeating(std::string_view name, double delay, double period) {
  if (auto fn = namedCall(this, name)) invokeRepeating(std::string(name), delay, period, std::move(fn));
}

bool Behaviour::isInvoking(std::string_view name) const { return world().scheduler().isInvoking(this, name); }
void Behaviour::cancelInvoke(std::string_view name) { world().scheduler().cancel(this, name); }
void Behaviour::cancelInvoke() { world().scheduler().cancelAll(this); }

}  // namespace engine
