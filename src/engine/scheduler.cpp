/*
 * Drives routines and delayed calls from the world's frame phases. Starting a routine runs it to
 * its first wait; advance() records in the entry what it yielded, and a later phase resumes it
 * once that wait is over. An ending clears the running flag in the shared RoutineState, which
 * handles and waiters use to recognise the routine. Ended entries and cancelled calls are only
 * marked, because the phases walk the lists by index and user code may change them meanwhile;
 * compact() erases them afterwards.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {
// Sums of frame deltas drift by a few ulps; a wait that ends within this of the clock is due.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Scheduler::~Scheduler() = default;

// An entry without an owner is never gone. An inactive object counts as gone, so its routines are
// stopped at the next phase and not paused.
bool Scheduler::ownerGone(const Entry& e) const {
  return e.owner && (!e.owner->isAlive() || !e.owner->object().isAlive() || !e.owner->object().activeInHierarchy());
}

RoutineHandle Scheduler::start(Behaviour* owner, std::string name, Routine routine) {
  if (owner && (!owner->isAlive() || !owner->object().activeInHierarchy())) {
    Log::error("Routine \"" + name + "\" couldn't be started because the object \"" + owner->object().name() +
               "\" is inactive");
    return {};
  }
  auto e = std::make_unique<Entry>();
  e->owner = owner;
  e->state = std::make_shared<RoutineState>();
  e->state->name = std::move(name);
  e->routine = std::move(routine);
  // The entry lives on the heap, so this reference survives when the routine starts others and
  // entries_ reallocates.
  Entry& ref = *e;
  entries_.push_back(std::move(e));
  RoutineHandle handle(ref.state);
  advance(ref);
  return handle;
}

// Runs the routine until a wait is recorded or it ends. It loops only when a nested routine is
// already over, so the parent goes on without losing a frame. The executing flag keeps the phases
// from re-entering the routine and compact() from erasing it.
void Scheduler::advance(Entry& e) {
  for (;;) {
    e.executing = true;
    bool more;
    try {
      more = e.routine.next();
    } catch (...) {
      e.executing = false;
      // A throwing routine counts as ended: its waiters resume before the exception travels on.
      finish(e);
      throw;
    }
    e.executing = false;
    if (!e.state->running) return;  // stopped from inside: never resumed
    if (!more) return finish(e);
    e.yieldFrame = world_.frame();
    const Instruction& ins = e.routine.current();
    if (auto* w = std::get_if<WaitSeconds>(&ins)) {
      e.wait = Wait::Seconds;
      e.until = world_.time() + w->seconds;
    } else if (std::holds_alternative<WaitEndOfFrame>(ins)) {
      e.wait = Wait::EndOfFrame;
      e.yieldedAtEndOfFrame = world_.stage() == Stage::EndOfFrame;
    } else if (auto* r = std::get_if<WaitRoutine>(&ins)) {
      e.wait = Wait::Routine;
      e.awaited = r->handle;
    } else if (auto* a = std::get_if<WaitAsync>(&ins)) {
      e.wait = Wait::Async;
      e.operation = a->operation;
    } else if (std::holds_alternative<NestedRoutine>(ins)) {
      auto nested = e.routine.takeNested();
      // The nested routine runs under the parent's owner and name, so a stop by name matches both.
      RoutineHandle child = nested ? start(e.owner, e.state->name, std::move(*nested)) : RoutineHandle();
      if (!e.state->running) return;     // the nested routine stopped us
      if (!child.isRunning()) continue;  // ended at once: go on with the parent
      e.wait = Wait::Routine;
      e.awaited = child;
      // Stopping follows child, not awaited: a nested routine ends with its parent, while one
      // merely waited for through its handle keeps running.
      e.child = child;
    } else {
      e.wait = Wait::Frame;  // empty yield or any other value
    }
    return;
  }
}

void Scheduler::finish(Entry& e) {
  // A routine that was stopped earlier has had its waiters dealt with by stopWhere, so they aren't
  // resumed again.
  if (!e.state->running) return;
  e.state->running = false;
  resumeWaiters({e.state});  // waiters on a routine that ended naturally go on at once
}

void Scheduler::resumeWaiters(const std::vector<std::shared_ptr<RoutineState>>& ended) {
  // The size is read anew on each pass because advance() can add entries. A waiter that ends here
  // calls finish() in turn, so a chain of waiters unwinds within this call.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& w = *entries_[i];
    if (!w.state->running || w.executing || w.wait != Wait::Routine || ownerGone(w)) continue;
    if (std::find(ended.begin(), ended.end(), w.awaited.state()) != ended.end()) advance(w);
  }
}

// Marks the routine and then its running chain of nested ones, collecting the states so that
// waiters are looked at only after all are marked.
void Scheduler::stopEntry(Entry& e, std::vector<std::shared_ptr<RoutineState>>& stopped) {
  if (!e.state->running) return;
  e.state->running = false;
  stopped.push_back(e.state);
  if (!e.child.isRunning()) return;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->state == e.child.state()) return stopEntry(*entries_[i], stopped);
}

void Scheduler::stopWhere(const std::function<bool(const Entry&)>& match) {
  std::vector<std::shared_ptr<RoutineState>> stopped;
  // Everything that matches is stopped before a waiter resumes. With A and B both matching and B
  // waiting for A, B is already marked and doesn't run again.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (match(*entries_[i])) stopEntry(*entries_[i], stopped);
  if (stopped.empty()) return;
  // Waiters resume in the frame of the stop: this frame's routine phase takes them when it is still to come.
  const Stage stage = world_.stage();
  const bool routinePhaseAhead =
      stage == Stage::FixedSteps || stage == Stage::Input || stage == Stage::Start || stage == Stage::Update;
  if (!routinePhaseAhead) resumeWaiters(stopped);
}

void Scheduler::stop(Behaviour* owner, std::string_view name) {
  stopWhere([&](const Entry& e) { return e.owner == owner && e.state->name == name; });
}

void Scheduler::stop(const RoutineHandle& handle) {
  if (!handle.isRunning()) return;
  stopWhere([&](const Entry& e) { return e.state == handle.state(); });
}

void Scheduler::stopAll(Behaviour* owner) {
  stopWhere([&](const Entry& e) { return e.owner == owner; });
}

int Scheduler::runningRoutines(const Behaviour* owner) const {
  int n = 0;
  for (auto& e : entries_) n += e->state->running && (!owner || e->owner == owner);
  return n;
}

void Scheduler::runRoutines() {
  const long frame = world_.frame();
  // Routines started during this phase lie beyond n; start() has already run them to their first
  // wait.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (!e.state->running || e.executing) continue;
    if (ownerGone(e)) {
      stop(RoutineHandle(e.state));
      continue;
    }
    bool ready = false;
    switch (e.wait) {
      case Wait::Frame: ready = frame > e.yieldFrame; break;
      // Zero seconds yielded in frame 10 is past its end at once, but the frame test holds it
      // until frame 11.
      case Wait::Seconds: ready = frame > e.yieldFrame && world_.time() >= e.until - kTimeEpsilon; break;
      case Wait::EndOfFrame: break;
      case Wait::Routine: ready = !e.awaited.isRunning(); break;
      case Wait::Async: ready = !e.operation || (e.operation->isDone() && frame > e.operation->doneFrame()); break;
    }
    if (ready) advance(e);
  }
}

void Scheduler::runEndOfFrame() {
  const long frame = world_.frame();
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (!e.state->running || e.executing || e.wait != Wait::EndOfFrame) continue;
    if (ownerGone(e)) {
      stop(RoutineHandle(e.state));
      continue;
    }
    // A wait yielded during Update of frame 5 resumes at the end of frame 5; one yielded at the
    // end of frame 5 resumes at the end of frame 6.
    if (e.yieldedAtEndOfFrame && e.yieldFrame == frame) continue;
    advance(e);
  }
}

void Scheduler::invoke(Behaviour* owner, std::string name, double delay, double period, std::function<void()> fn) {
  // A negative period makes a single call, and a negative delay counts as none.
  if (period < 0 || (period == 0 && delay < 0)) period = 0;
  calls_.push_back(Call{owner, std::move(name), world_.time() + (delay > 0 ? delay : 0), period, std::move(fn)});
}

void Scheduler::cancel(const Behaviour* owner, std::string_view name) {
  for (auto& c : calls_)
    if (c.owner == owner && c.name == name) c.cancelled = true;
}

void Scheduler::cancelAll(const Behaviour* owner) {
  for (auto& c : calls_)
    if (c.owner == owner) c.cancelled = true;
}

bool Scheduler::isInvoking(const Behaviour* owner, std::string_view name) const {
  for (auto& c : calls_)
    if (!c.cancelled && c.owner == owner && c.name == name) return true;
  return false;
}

void Scheduler::runDelayed() {
  ++running_;
  const size_t n = calls_.size();
  for (size_t i = 0; i < n; ++i) {
    Call& c = calls_[i];
    if (c.cancelled) continue;
    // Only a dead owner drops the call; unlike routines, delayed calls still run while the object
    // is inactive.
    if (c.owner && (!c.owner->isAlive() || !c.owner->object().isAlive())) {
      c.cancelled = true;
      continue;
    }
    if (world_.time() < c.due - kTimeEpsilon) continue;
    std::function<void()> fn = c.fn;  // calls_ may grow while it runs
    // The call is rescheduled or retired before it runs, so it can cancel itself from inside. It
    // fires once per pass: due at 1.0 with period 0.5, at time 2.2 it runs once and becomes due at
    // 1.5, leaving the next pass to catch up.
    if (c.period > 0) c.due += c.period;
    else c.cancelled = true;
    // Copied like fn, since a new call may reallocate calls_ and leave c dangling.
    Behaviour* owner = c.owner;
    std::string name = c.name;
    world_.guarded(owner, name.c_str(), fn);
  }
  --running_;
}

void Scheduler::compact() {
  if (running_) return;
  // A routine stopped from inside stays until its advance() returns, because that call still uses
  // the entry.
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->state->running && !e->executing; });
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
