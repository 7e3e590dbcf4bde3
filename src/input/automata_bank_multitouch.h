#pragma once
// The multitouch arbiter: several gesture recognisers (MultitouchEvent) share one touch screen. The bank
// keeps a record per finger down; after every raw touch event and once a frame, while no gesture is
// active, every gesture looks at the fingers (listenEvent) and the highest-priority claimant becomes the one
// active gesture, unless a pending claim of higher priority holds the choice back. The active gesture alone
// follows the fingers (listenEventActive) until it ends or cancels itself; until it confirms, a standing
// claim of higher priority can take over. The bank listens only from a frame in which no finger is down,
// so it never follows a finger whose start it missed.
#include <map>
#include <optional>
#include <vector>

#include "engine/device/input.h"
#include "engine/event.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "input/automata_banks.h"

namespace game {

class AutomataBankMultitouch;

class MultitouchEvent {
 public:
  MultitouchEvent(bool enable, float pr);
  virtual ~MultitouchEvent() = default;

  bool isActive = false;
  bool isEnded = false;
  bool maybeEndedPermanent = false;
  bool maybeEndedEvent = false;  // cleared by the bank before each active step
  bool isCancelled = false;
  bool maybeCancelPermanent = false;
  bool maybeCancelEvent = false;  // cleared by the bank before each active step
  bool isActivable = false;       // may be chosen when nobody holds the input
  bool shouldBeActive = false;    // claims the input
  bool isConfirmed = false;       // owns the input; nobody may take over
  bool completeRelease = false;   // the bank's release flag, copied in by the bank
  bool endEvent = false;          // for subclasses
  bool maybeActive = false;       // a pending claim: holds back claims of lower priority
  bool enabled = false;
  float priority = 0;
  AutomataBankMultitouch* parent = nullptr;

  virtual void enable(bool e) { enabled = e; }
  virtual void OnResetEvent() {}
  virtual void OnExitOtherState() {}
  virtual void register_(AutomataBankMultitouch* bank) { parent = bank; }
  virtual void listenEvent(std::optional<int> n) {}
  virtual void listenEventActive(std::optional<int> n) {}
  virtual bool cancel(bool force) {
    isCancelled = true;
    return true;
  }

  // Clears every claim and state flag, then OnResetEvent().
  void resetState();
  // Clears the state flags but keeps the claims, then OnExitOtherState().
  void exitOtherState();
  bool isEnabled() const { return enabled; }
  void disable() { enable(false); }

 protected:
  // The qualification of a touch for a gesture that waits: set again once all fingers are up, lost until
  // then when the gesture cannot take it (disabled or already active), when more than `mostFingers` are down
  // or while fingers of a finished gesture are still down.
  void qualify(bool& flag, int mostFingers) const;
};

class AutomataBankMultitouch {
 public:
  enum class eventType { Begin = 0, End = 1, Move = 2, Cancel = 3, timeUpdate = 4 };

  // One finger's record; times are the frame clock in seconds.
  struct InfoTouch {
    engine::Vec2 start{0}, drag{0}, totalDrag{0}, pos{0};
    float startTime = 0, time = 0, deltaTime = 0, totalDeltaTime = 0;
    engine::Touch touch;
    void begin(const engine::Touch& t, float now);
    void standardUpdate(const engine::Touch& t, float now);
    void updateTime(float now);
  };

  AutomataBankMultitouch(AutomataBankBasicTouches* ins, AutomataBankBasicEvents* evs, bool e);
  virtual ~AutomataBankMultitouch();
  AutomataBankMultitouch(const AutomataBankMultitouch&) = delete;
  AutomataBankMultitouch& operator=(const AutomataBankMultitouch&) = delete;

  engine::Ref<AutomataBankBasicTouches> input;
  engine::Ref<AutomataBankBasicEvents> events;
  bool enabled = false;
  std::vector<MultitouchEvent*> inputEvents;  // in registration order; the owner keeps the objects
  std::optional<int> removeTouchNum;
  bool resetStates = false;  // once set, the gestures not in charge leave their states at every step
  engine::Event<> StartedDelegate;
  engine::Event<std::optional<int>> EventDelegateBackground;
  engine::Event<std::optional<int>> EventDelegatePartialBackground;
  std::map<int, InfoTouch> touches;
  int touchCount = 0;
  bool completeRelease = true;
  MultitouchEvent* activeEvent = nullptr;
  eventType lastEvent = eventType::Begin;

  // Adds a gesture and calls its register_.
  void register_(MultitouchEvent* evt);
  // Takes a gesture out before its owner goes, so the bank never calls into a gone object; a gesture that
  // only should not compete is disabled instead.
  void unregister_(MultitouchEvent* evt);
  // Enabling waits for a frame without a finger, then listens; disabling forgets every finger and unhooks
  // the bank from both banks (the active gesture stays recorded).
  virtual void enable(bool e);
  void disable() { enable(false); }
  bool isEnabled() const { return enabled; }

  // The step is a finger's end or cancel.
  bool lastEventEnds() const { return lastEvent == eventType::End || lastEvent == eventType::Cancel; }
  // The fingers down, counting one that ends or is cancelled in this step.
  int fingersCounted() const { return touchCount + (lastEventEnds() ? 1 : 0); }

  // The arbitration step after a finger event (its id) or the frame's time update (none).
  virtual void updateEvent(std::optional<int> n);
  virtual void timeUpdate();
  virtual MultitouchEvent* selectElement(std::optional<int> n, bool change, bool maybe);

  void touchBegin(const engine::Touch& touch);
  void touchMove(const engine::Touch& touch);
  void touchEnd(const engine::Touch& touch);
  void touchCancel(const engine::Touch& touch);
  void update();

 private:
  void removeTouch();
  void finish(const engine::Touch& touch, eventType kind);
  void doResetStates(MultitouchEvent* evt);
  void doCompleteRelease();
  void unhook();
  bool anyDeviceTouch() const;
  float now() const;
};

// The active step of a one-finger gesture: it is confirmed, given up unless it is enabled with exactly one
// finger counted, and it follows the finger `followed` alone. The followed finger's record for this step, or
// none (also when the gesture was given up).
const AutomataBankMultitouch::InfoTouch* followOneFinger(MultitouchEvent& gesture, std::optional<int> finger,
                                                         int followed);

}  // namespace game
