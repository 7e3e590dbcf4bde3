/*
 * Shares one stream of touches among several gestures. The touch handlers and the per-frame
 * timeUpdate first bring the finger records up to date, then call updateEvent, which either lets
 * the gestures compete or steps the active one. A finger that ends keeps its record through its
 * own step, although touchCount has already dropped, and the next step erases it first. Enabling
 * hooks only update, which puts the touch handlers and timeUpdate in its place once the device has
 * no finger down.
 */
#include "input/automata_bank_multitouch.h"

#include "engine/world.h"

namespace game {

// ---- MultitouchEvent ----

MultitouchEvent::MultitouchEvent(bool enable, float pr) : enabled(enable), priority(pr) { OnResetEvent(); }

// enabled, priority and the copied completeRelease are not touched, so a reset gesture can compete
// again under the same conditions.
void MultitouchEvent::resetState() {
  maybeActive = shouldBeActive = isConfirmed = isActive = isEnded = false;
  maybeEndedPermanent = maybeEndedEvent = isCancelled = maybeCancelPermanent = maybeCancelEvent = false;
  isActivable = false;
  OnResetEvent();
}

void MultitouchEvent::exitOtherState() {
  isConfirmed = maybeCancelEvent = isCancelled = maybeCancelPermanent = false;
  isActive = isEnded = maybeEndedPermanent = maybeEndedEvent = false;
  OnExitOtherState();
}

// With mostFingers 1, a second finger makes touchCount 2 and clears the flag; going back to 1 does
// not restore it, only a count of 0 does. The restoring test comes first so that the second one
// can still veto it, for instance for a disabled gesture.
void MultitouchEvent::qualify(bool& flag, int mostFingers) const {
  if (parent->touchCount <= 0) flag = true;
  if (!enabled || isActive || parent->touchCount > mostFingers || !completeRelease) flag = false;
}

const AutomataBankMultitouch::InfoTouch* followOneFinger(MultitouchEvent& gesture, std::optional<int> finger,
                                                         int followed) {
  const AutomataBankMultitouch& bank = *gesture.parent;
  gesture.isConfirmed = true;
  // The count includes a finger ending in this step: lifting the only finger gives 0 + 1 = 1 and
  // the gesture can still handle the lift, while lifting one of two gives 1 + 1 = 2 and cancels.
  if (!gesture.enabled || bank.fingersCounted() != 1) {
    gesture.cancel(false);
    return nullptr;
  }
  // A time update carries no finger, so it yields no record but leaves the gesture running.
  if (!finger || *finger != followed) return nullptr;
  auto it = bank.touches.find(*finger);
  return it == bank.touches.end() ? nullptr : &it->second;
}

// ---- InfoTouch ----

void AutomataBankMultitouch::InfoTouch::begin(const engine::Touch& t, float now) {
  // Both positions are set before the common update, so the first drag and totalDrag are zero.
  start = pos = t.position;
  startTime = now;
  standardUpdate(t, now);
}

void AutomataBankMultitouch::InfoTouch::standardUpdate(const engine::Touch& t, float now) {
  drag = t.position - pos;
  pos = t.position;
  totalDrag = t.position - start;
  deltaTime = now - time;
  totalDeltaTime = now - startTime;
  time = now;
  touch = t;
}

// Leaves time alone, so deltaTime grows from the finger's last touch event: after an event at 2.0,
// frames at 2.25 and 2.5 give 0.25 and 0.5.
void AutomataBankMultitouch::InfoTouch::updateTime(float now) {
  deltaTime = now - time;
  totalDeltaTime = now - startTime;
}

// ---- AutomataBankMultitouch ----

AutomataBankMultitouch::AutomataBankMultitouch(AutomataBankBasicTouches* ins, AutomataBankBasicEvents* evs, bool e)
    : input(ins), events(evs) {
  // Pretending to be enabled makes enable(false) take its full disabling path, so the real setting
  // starts from a known state.
  enabled = true;
  enable(false);
  enable(e);
}

AutomataBankMultitouch::~AutomataBankMultitouch() { unhook(); }

float AutomataBankMultitouch::now() const {
  const AutomataBankBasicTouches* bank = input.get();
  return bank ? static_cast<float>(bank->world().time()) : 0.0f;
}

bool AutomataBankMultitouch::anyDeviceTouch() const {
  const AutomataBankBasicTouches* bank = input.get();
  return bank && bank->world().service<engine::Input>().touchCount() > 0;
}

void AutomataBankMultitouch::register_(MultitouchEvent* evt) {
  inputEvents.push_back(evt);
  evt->register_(this);
}

void AutomataBankMultitouch::unregister_(MultitouchEvent* evt) {
  std::erase(inputEvents, evt);
  // Without this the next step would still call the removed gesture as the active one.
  if (activeEvent == evt) activeEvent = nullptr;
}

void AutomataBankMultitouch::unhook() {
  if (AutomataBankBasicTouches* in = input.get()) {
    in->CancelTouchDelegate.remove(this, &AutomataBankMultitouch::touchCancel);
    in->BeginTouchDelegate.remove(this, &AutomataBankMultitouch::touchBegin);
    in->MoveTouchDelegate.remove(this, &AutomataBankMultitouch::touchMove);
    in->EndTouchDelegate.remove(this, &AutomataBankMultitouch::touchEnd);
  }
  if (AutomataBankBasicEvents* ev = events.get()) {
    // Either handler may be the one hooked, depending on whether the wait for a finger-free frame
    // is over, so both are removed.
    ev->updateDelegate.remove(this, &AutomataBankMultitouch::update);
    ev->updateDelegate.remove(this, &AutomataBankMultitouch::timeUpdate);
  }
}

void AutomataBankMultitouch::enable(bool e) {
  if (e && !enabled) {
    if (AutomataBankBasicEvents* ev = events.get()) ev->updateDelegate.add(this, &AutomataBankMultitouch::update);
  } else if (!e && enabled) {
    touchCount = 0;
    completeRelease = true;
    doCompleteRelease();
    touches.clear();
    unhook();
  }
  enabled = e;
}

void AutomataBankMultitouch::update() {
  if (anyDeviceTouch()) return;
  if (AutomataBankBasicTouches* in = input.get()) {
    in->CancelTouchDelegate.add(this, &AutomataBankMultitouch::touchCancel);
    in->BeginTouchDelegate.add(this, &AutomataBankMultitouch::touchBegin);
    in->MoveTouchDelegate.add(this, &AutomataBankMultitouch::touchMove);
    in->EndTouchDelegate.add(this, &AutomataBankMultitouch::touchEnd);
  }
  if (AutomataBankBasicEvents* ev = events.get()) {
    // The waiting handler removes itself, so the touch handlers are added once per enabling.
    ev->updateDelegate.remove(this, &AutomataBankMultitouch::update);
    ev->updateDelegate.add(this, &AutomataBankMultitouch::timeUpdate);
  }
  StartedDelegate.raise();
}

void AutomataBankMultitouch::removeTouch() {
  if (!removeTouchNum) return;
  touches.erase(*removeTouchNum);
  removeTouchNum.reset();
}

void AutomataBankMultitouch::touchBegin(const engine::Touch& touch) {
  // Erasing the ended finger first lets a new touch that reuses its id be accepted below; a start
  // for an id that still has a record is ignored and not counted.
  removeTouch();
  auto [it, added] = touches.try_emplace(touch.fingerId);
  if (!added) return;
  ++touchCount;
  lastEvent = eventType::Begin;
  it->second.begin(touch, now());
  updateEvent(touch.fingerId);
}

void AutomataBankMultitouch::touchMove(const engine::Touch& touch) {
  removeTouch();
  lastEvent = eventType::Move;
  auto it = touches.find(touch.fingerId);
  if (it == touches.end()) return;
  it->second.standardUpdate(touch, now());
  updateEvent(touch.fingerId);
}

void AutomataBankMultitouch::finish(const engine::Touch& touch, eventType kind) {
  // Only one ended finger can be remembered. When two end in the same frame, the first must be
  // erased here before its id is overwritten.
  removeTouch();
  removeTouchNum = touch.fingerId;
  --touchCount;
  lastEvent = kind;
  auto it = touches.find(touch.fingerId);
  if (it == touches.end()) return;
  it->second.standardUpdate(touch, now());
  updateEvent(touch.fingerId);
}

void AutomataBankMultitouch::touchEnd(const engine::Touch& touch) { finish(touch, eventType::End); }
void AutomataBankMultitouch::touchCancel(const engine::Touch& touch) { finish(touch, eventType::Cancel); }

void AutomataBankMultitouch::timeUpdate() {
  removeTouch();
  lastEvent = eventType::timeUpdate;
  // If the device reports no touch, or the count has fallen below zero, records and count start
  // afresh, so a finger whose end was missed does not linger.
  if (anyDeviceTouch() && touchCount >= 0) {
    for (auto& [id, info] : touches) info.updateTime(now());
  } else {
    touchCount = 0;
    touches.clear();
  }
  updateEvent(std::nullopt);
}

void AutomataBankMultitouch::doCompleteRelease() {
  for (MultitouchEvent* e : inputEvents) e->completeRelease = completeRelease;
}

void AutomataBankMultitouch::doResetStates(MultitouchEvent* evt) {
  if (!resetStates) return;
  for (MultitouchEvent* e : inputEvents)
    if (e != evt) e->exitOtherState();
}

// With a claim of priority 5 and a pending one of 8, nothing is chosen; a pending 5 would not
// block it, since only a strictly higher priority does. Among equal claims the one registered
// first wins. When `change` is set, isActivable alone is not enough, so only shouldBeActive can
// displace an active gesture.
MultitouchEvent* AutomataBankMultitouch::selectElement(std::optional<int>, bool change, bool maybe) {
  if (maybe) return nullptr;
  MultitouchEvent* best = nullptr;
  std::optional<float> maybePriority;
  for (MultitouchEvent* e : inputEvents) {
    if (!e->enabled) continue;
    if ((e->shouldBeActive || (e->isActivable && !change)) && (!best || e->priority > best->priority)) best = e;
    if (e->maybeActive && (!maybePriority || e->priority > *maybePriority)) maybePriority = e->priority;
  }
  if (!best || (maybePriority && *maybePriority > best->priority)) return nullptr;
  return best;
}

void AutomataBankMultitouch::updateEvent(std::optional<int> n) {
  MultitouchEvent* active = activeEvent;
  if (!active) {
    doResetStates(nullptr);
    // The last finger's record is still present in its own end step, so full release is noticed
    // one step later.
    if (touches.empty()) {
      completeRelease = true;
      doCompleteRelease();
    }
    // By index: a gesture's handler may register another gesture during the step.
    for (size_t i = 0; i < inputEvents.size(); ++i) inputEvents[i]->listenEvent(n);
    // The winner is only marked here; its first listenEventActive comes with the next step.
    if (MultitouchEvent* chosen = selectElement(n, false, false)) {
      activeEvent = chosen;
      chosen->isActive = true;
    }
    return;
  }
  // This changes the bank's flag alone. The gestures receive it through doCompleteRelease, and
  // then cannot qualify until no finger record is left.
  completeRelease = false;
  const bool undecided = !active->isConfirmed || active->maybeEndedPermanent || active->maybeEndedEvent ||
                         active->maybeCancelPermanent || active->maybeCancelEvent;
  // Background listeners run before the active gesture's own step, and through one delegate only:
  // the partial one takes precedence when both are hooked.
  if (undecided) {
    if (EventDelegatePartialBackground.count() > 0) {
      doResetStates(active);
      EventDelegatePartialBackground.raise(n);
      selectElement(n, true, true);
    } else if (EventDelegateBackground.count() > 0) {
      EventDelegateBackground.raise(n);
      resetStates = true;
      doCompleteRelease();
    }
  }
  // Cleared only after `undecided` has read them, so the gesture must raise them again in each
  // step for them to count in the next.
  active->maybeEndedEvent = false;
  active->maybeCancelEvent = false;
  active->listenEventActive(n);
  if (active->isEnded || active->isCancelled) {
    // Only a confirmed gesture puts the others out of their states when it finishes. This is
    // tested before resetState clears isConfirmed.
    if (active->isConfirmed) {
      resetStates = true;
      doCompleteRelease();
      doResetStates(active);
    }
    activeEvent = nullptr;
    active->resetState();
    return;
  }
  if (active->isConfirmed) return;
  if (MultitouchEvent* chosen = selectElement(n, true, false)) {
    activeEvent = chosen;
    doResetStates(active);
    active->resetState();
    // Set last because the choice may be the active gesture itself, if its own claim ranks
    // highest, and resetState has just cleared its isActive.
    chosen->isActive = true;
  }
}

}  // namespace game
