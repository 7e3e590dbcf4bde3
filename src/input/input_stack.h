#pragma once
// The gesture dispatcher of one scene, on a child of the scene root. It queues the touch-gesture library's
// callbacks and hands each touch sequence to one gesture handler, chosen by priority among the handlers of
// the registered input objects: the owner sees the following events first and may consume them, or decline
// and so hand the sequence on to the handlers after it. In exclusive mode only a given list of input objects
// is served, in the order of that list.
//
// Routing runs in the routine phase, never inside the library's callbacks; an event's stop flag is fixed
// when it is queued (no finger left down then). The served list is built once per step, so changes to the
// exclusive set, to objects and to handlers take effect at the next touch sequence.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/device/gestures.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/input_specialization.h"

namespace game {

class BackStack;
class InputObject;

class InputStack : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  using Gesture = engine::Gesture;
  using State = InputSpecialization::State;
  // A handler's answer to one event kind.
  using Callback = std::function<State(const Gesture&)>;
  // Picks the handler operation of one event kind; one per kind, shared by all its events.
  using CallbackGenerator = Callback (*)(InputSpecialization&);

  struct Event {
    Gesture gesture;  // a copy: read when the event is routed, possibly frames later
    CallbackGenerator callback = nullptr;
    bool start = false;    // may open a touch sequence
    bool stop = false;     // closes it: no finger was left down when it was queued
    bool ignored = false;  // may open a step but never marks a sequence as running
    State calculate(InputSpecialization& s) const { return callback(s)(gesture); }
    bool isStarting() const { return start; }
    bool isEnding() const { return stop; }
    bool isStartingOrIgnored() const { return start || ignored; }
    bool isContinuing() const { return !start && !ignored && !stop; }
  };

  static void describe(engine::TypeBuilder<InputStack>& b);

  // Configured.
  bool exclusiveMode = false;                                         // only `exclusiveObjects` are served while true
  std::vector<engine::Ref<InputObject>> exclusiveObjects;             // served in exclusive mode, in this order
  std::vector<engine::Ref<InputSpecialization>> backSpecializations;  // the scene's back handlers
  // Raised whenever the routing of a touch sequence is over (possibly more than once).
  engine::Event<> onReset;

  // Run time.
  bool doRescan = false;    // raised by rescans and exclusive-mode changes, cleared at the next frame
  uint32_t totalCount = 0;  // fingers down, from the library's touch-start and touch-up callbacks
  uint32_t touchCount() const { return totalCount; }
  bool sequenceEnded = true;
  bool reorder = false;
  std::vector<engine::Ref<InputObject>> objects;           // by descending priority, rebuilt lazily
  std::vector<engine::Ref<InputObject>> unorderedObjects;  // in order of registration
  std::deque<Event> events;
  // The owner of the sequence being routed, or null.
  InputSpecialization* CurrentInputSpecialization() const { return current_.get(); }

  // Exclusive mode serving only `excluded`, in its order (empty: no object is served); with
  // `withBackStack`, the back stack's back-key flag becomes `backWithBack`. Replaces any earlier set, and
  // cancels a pending enableInputsAfterRelease.
  void disableInputs(const std::vector<engine::Ref<InputObject>>& excluded, bool withBackStack, bool backWithBack);
  // Leaves exclusive mode (the exclusive list stays) and switches the back key on.
  void enableInputs();
  // Exclusive mode with no object served; the back key stays usable when `backStackPermitted`.
  void stopInputs(bool backStackPermitted);
  // enableInputs() two frames after every finger and mouse button is released.
  void enableInputsAfterRelease();
  // No exclusive mode and no finger on the device.
  bool isInBasecondition() const;
  void rescan(bool fast);
  void rescanInputStack() { rescan(false); }
  void rescanInputStackFast() { rescan(true); }
  void orderExclusiveObjects();
  void reorderAll();

  // Called by the input objects.
  void addInput(InputObject* io);
  void removeInput(InputObject* io);

  // The library's callbacks.
  void OnCancel(const Gesture& g);
  void OnTouchStart(const Gesture& g);
  void OnTouchDown(const Gesture& g);
  void OnTouchUp(const Gesture& g);
  void OnSimpleTap(const Gesture& g);
  void OnSwipeStart(const Gesture& g);
  void OnSwipe(const Gesture& g);
  void OnSwipeEnd(const Gesture& g);
  void OnTouchStart2Fingers(const Gesture& g);
  void OnPinch(const Gesture& g);
  void OnPinchEnd(const Gesture& g);

  // The handlers to ask in the next step, in order.
  std::vector<engine::Ref<InputSpecialization>> elements();

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void send(const Gesture& g, CallbackGenerator callback, bool start, bool stop, bool ignored);
  // A copy of the head event; follows it in `sequenceEnded`.
  Event getEvent();
  engine::Routine main();
  engine::Routine step();
  engine::Routine enableInputsTest();
  void subscribe(bool on);
  BackStack* backStack();

  engine::Ref<BackStack> backStack_;
  engine::Ref<InputSpecialization> current_;
  engine::RoutineHandle main_;
};

}  // namespace game
