/*
 * Carries gestures from the library's callbacks to the handlers through a queue and two nested
 * routines. send() appends a copy to `events`. main() looks at the front one, discards what cannot
 * open a sequence, and otherwise runs step(), which offers it to the candidates from elements()
 * until one captures it and then feeds that owner. Declining leaves the event in front, so the
 * next candidate sees the same one. `sequenceEnded`, `totalCount` and `current_` tie these parts
 * together.
 */
#include "input/input_stack.h"

#include <algorithm>
#include <cassert>

#include "engine/device/input.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "scene/back_stack.h"

namespace game {

void InputStack::describe(engine::TypeBuilder<InputStack>& b) {
  b.field("exclusiveMode", &InputStack::exclusiveMode)
      .field("exclusiveObjects", &InputStack::exclusiveObjects)
      .field("backSpecializations", &InputStack::backSpecializations)
      .method("enableInputs", &InputStack::enableInputs)
      .method("enableInputsAfterRelease", &InputStack::enableInputsAfterRelease)
      .method("rescanInputStack", &InputStack::rescanInputStack)
      .method("rescanInputStackFast", &InputStack::rescanInputStackFast);
}

BackStack* InputStack::backStack() {
  if (!backStack_) backStack_ = BackStack::getBackStack();
  return backStack_.get();
}

// ---- Exclusive mode ----

void InputStack::disableInputs(const std::vector<engine::Ref<InputObject>>& excluded, bool withBackStack,
                               bool backWithBack) {
  stopRoutine("EnableInputsTest");  // a newer set replaces a pending return to every input, too
  exclusiveObjects = excluded;
  exclusiveMode = true;
  if (withBackStack)
    if (BackStack* b = backStack()) b->backWithBack = backWithBack;
  doRescan = true;
}

void InputStack::enableInputs() {
  exclusiveMode = false;
  // Set without condition, so this also undoes a false `backWithBack` left by disableInputs() or
  // stopInputs().
  if (BackStack* b = backStack()) b->backWithBack = true;
  doRescan = true;
}

void InputStack::stopInputs(bool backStackPermitted) { disableInputs({}, true, backStackPermitted); }

void InputStack::enableInputsAfterRelease() {
  stopRoutine("EnableInputsTest");
  startRoutine(std::string("EnableInputsTest"), enableInputsTest());
}

engine::Routine InputStack::enableInputsTest() {
  auto& in = world().service<engine::Input>();
  while (in.touchCount() > 0 || in.getMouseButton(0) || in.getMouseButton(1) || in.getMouseButton(2)) co_yield nullptr;
  // Exclusive mode holds for two more resumptions after the release is seen, so a step begun in
  // that time still serves the exclusive list.
  co_yield nullptr;
  co_yield nullptr;
  enableInputs();
}

bool InputStack::isInBasecondition() const {
  return !exclusiveMode && world().service<engine::Input>().touchCount() == 0;
}

void InputStack::rescan(bool) { doRescan = true; }

namespace {
void sortObjects(std::vector<engine::Ref<InputObject>>& list) {
  // The stable sort keeps equal priorities in their incoming order: 1, 3, 1 becomes 3, first 1,
  // second 1. Empty references count as priority 0.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return (a ? a->priority : 0) > (b ? b->priority : 0); });
}
}  // namespace

void InputStack::orderExclusiveObjects() { sortObjects(exclusiveObjects); }

void InputStack::reorderAll() {
  objects.clear();
  for (auto& o : unorderedObjects)
    if (o) objects.push_back(o);
  sortObjects(objects);
}

// ---- Registration ----

void InputStack::addInput(InputObject* io) {
  assert(io && "an input object registers itself");
  for (InputSpecialization* s : io->getAllTheElements()) s->initialize(this);
  if (std::find(unorderedObjects.begin(), unorderedObjects.end(), io) == unorderedObjects.end())
    unorderedObjects.emplace_back(io);
  reorder = true;
}

void InputStack::removeInput(InputObject* io) {
  // Empty references are swept out along with `io`. `objects` keeps its old entries until
  // elements() sees `reorder` and rebuilds it.
  std::erase_if(unorderedObjects, [io](const engine::Ref<InputObject>& o) { return !o || o.get() == io; });
  reorder = true;
}

std::vector<engine::Ref<InputSpecialization>> InputStack::elements() {
  if (reorder) {
    reorderAll();
    reorder = false;
  }
  std::vector<engine::Ref<InputSpecialization>> out;
  for (auto& ref : exclusiveMode ? exclusiveObjects : objects) {
    InputObject* o = ref.get();
    // A locked object is served even while inactive; an unlocked one must be active and enabled.
    if (!o || (!o->locked && !o->isActiveAndEnabled())) continue;
    for (InputSpecialization* s : o->elements()) out.emplace_back(s);
  }
  return out;
}

// ---- The library's callbacks ----

namespace {
using State = InputSpecialization::State;
using Gesture = engine::Gesture;

// One selector per event kind: binds the handler's operation for that kind.
template <State (InputSpecialization::*op)(const Gesture&)>
InputStack::Callback select(InputSpecialization& s) {
  return [&s](const Gesture& g) { return (s.*op)(g); };
}
InputStack::Callback selectCancel(InputSpecialization& s) {
  return [&s](const Gesture& g) {
    s.OnCancel(g);
    // OnCancel gives no answer of its own. DontCapture ends any ownership and leaves the event in
    // front, so step() passes the cancel on to the candidates after the owner too.
    return State::DontCapture;
  };
}
}  // namespace

void InputStack::send(const Gesture& g, CallbackGenerator callback, bool start, bool stop, bool ignored) {
  // The count must already reflect this event's own finger. With two fingers down, the first
  // touch-up lowers it to 1 and its stop is dropped; the second lowers it to 0 and the stop
  // stands.
  events.push_back(Event{g, callback, start, stop && totalCount == 0, ignored});
}

void InputStack::OnCancel(const Gesture& g) { send(g, &selectCancel, false, true, false); }
void InputStack::OnTouchStart(const Gesture& g) {
  ++totalCount;
  send(g, &select<&InputSpecialization::OnTouchStart>, true, false, false);
}
void InputStack::OnTouchDown(const Gesture& g) {
  // A held report leaves `sequenceEnded` alone, so when the handlers have all declined a touch
  // start, the next report opens another step.
  send(g, &select<&InputSpecialization::OnTouchDown>, false, false, true);
}
void InputStack::OnTouchUp(const Gesture& g) {
  if (totalCount > 0) --totalCount;
  send(g, &select<&InputSpecialization::OnTouchUp>, false, true, false);
}
void InputStack::OnSimpleTap(const Gesture& g) {
  send(g, &select<&InputSpecialization::OnSimpleTap>, true, true, false);
}
void InputStack::OnSwipeStart(const Gesture& g) {
  send(g, &select<&InputSpecialization::OnSwipeStart>, true, false, false);
}
void InputStack::OnSwipe(const Gesture& g) { send(g, &select<&InputSpecialization::OnSwipe>, false, false, false); }
void InputStack::OnSwipeEnd(const Gesture& g) {
  send(g, &select<&InputSpecialization::OnSwipeEnd>, false, true, false);
}
void InputStack::OnTouchStart2Fingers(const Gesture& g) {
  send(g, &select<&InputSpecialization::OnTouchStart2Fingers>, true, false, false);
}
void InputStack::OnPinch(const Gesture& g) { send(g, &select<&InputSpecialization::OnPinch>, false, false, false); }
void InputStack::OnPinchEnd(const Gesture& g) {
  send(g, &select<&InputSpecialization::OnPinchEnd>, false, true, false);
}

void InputStack::subscribe(bool on) {
  auto& lib = world().service<engine::TouchGestures>();
  struct Hook {
    engine::Event<const Gesture&>& event;
    void (InputStack::*receiver)(const Gesture&);
  } hooks[] = {
      {lib.onCancel, &InputStack::OnCancel},
      {lib.onTouchStart, &InputStack::OnTouchStart},
      {lib.onTouchDown, &InputStack::OnTouchDown},
      {lib.onTouchUp, &InputStack::OnTouchUp},
      {lib.onSimpleTap, &InputStack::OnSimpleTap},
      {lib.onSwipeStart, &InputStack::OnSwipeStart},
      {lib.onSwipe, &InputStack::OnSwipe},
      {lib.onSwipeEnd, &InputStack::OnSwipeEnd},
      {lib.onTouchStart2Fingers, &InputStack::OnTouchStart2Fingers},
      {lib.onPinch, &InputStack::OnPinch},
      {lib.onPinchEnd, &InputStack::OnPinchEnd},
  };
  for (Hook& h : hooks) {
    // Removing first keeps a repeated subscribe(true) from delivering a gesture twice.
    h.event.remove(this, h.receiver);
    if (on) h.event.add(this, h.receiver);
  }
}

// ---- Routing ----

InputStack::Event InputStack::getEvent() {
  Event e = events.front();
  if (e.stop) sequenceEnded = true;
  else if (e.isContinuing()) sequenceEnded = false;
  return e;
}

engine::Routine InputStack::main() {
  auto& in = world().service<engine::Input>();
  while (in.touchCount() > 0) co_yield nullptr;
  // Whatever was queued during the wait is dropped, so that routing does not begin in the middle
  // of a touch.
  sequenceEnded = true;
  events.clear();
  totalCount = 0;
  current_.reset();
  onReset.raise();
  for (;;) {
    while (!events.empty()) {
      // getEvent() must run before the flag is read: a tap that also stops sets `sequenceEnded`
      // itself and so can open a step. A continuing event such as a swipe move clears it, and
      // later starts are then discarded until a stop.
      if (getEvent().isStartingOrIgnored() && sequenceEnded) {
        co_yield step();
        current_.reset();
        onReset.raise();
      } else {
        events.pop_front();
      }
    }
    co_yield nullptr;
  }
}

engine::Routine InputStack::step() {
  const std::vector<engine::Ref<InputSpecialization>> candidates = elements();
  bool someCapture = false;
  bool relaxed = false;
  for (const engine::Ref<InputSpecialization>& candidate : candidates) {
    bool captured = false;
    for (;;) {
      // An empty queue ends the step only once there has been an owner and the closing stop was
      // seen; otherwise the same candidate waits for the next event.
      if (events.empty()) {
        if (someCapture && relaxed) co_return;
        co_yield nullptr;
        continue;
      }
      InputSpecialization* handler = candidate.get();
      if (!handler) break;  // destroyed while the step ran: the next one is asked
      const Event e = getEvent();
      // The step does not end here: reports queued behind the stop, such as a swipe end after the
      // last touch-up, still go to the owner.
      if (someCapture && e.stop) relaxed = true;
      // A new sequence began after this one's stop: it goes back to the routing loop unasked.
      if (relaxed && someCapture && e.start) co_return;
      const State answer = e.calculate(*handler);
      if (answer == State::Capture) {
        someCapture = captured = true;
        current_ = handler;
        if (!events.empty()) events.pop_front();
      } else if (answer == State::Ignore && captured) {
        // Ignore consumes the event only for an owner. From a candidate that has not captured, it
        // counts as declining and the event stays queued.
        if (!events.empty()) events.pop_front();
      }
      if (!(captured && (answer == State::Capture || answer == State::Ignore))) break;
    }
  }
  // Reached when the list is used up or was empty. The refused event has to go, or main() would
  // open a step on it again and again.
  onReset.raise();
  if (!events.empty()) events.pop_front();
}

// ---- Lifecycle ----

void InputStack::onEnable() {
  subscribe(true);
  // onDisable() does not stop this routine, so re-enabling may find it running; a second main()
  // would compete for the same queue.
  if (!main_.isRunning()) main_ = startRoutine(std::string("main"), main());
}

void InputStack::onDisable() { subscribe(false); }

void InputStack::update() {
  doRescan = false;
  // A lost touch-up would keep the count above zero for good, and no later event would close a sequence.
  if (world().service<engine::Input>().touchCount() == 0) totalCount = 0;
}

}  // namespace game
