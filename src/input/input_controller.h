#pragma once
// The receiving end of the older typed-event pipeline: event types as bits (InputTypes) with their payload
// records, the controller that routes each event to one overridable operation per type and keeps the one
// in-progress action it handles, and the controller with a screen area, which refuses events that start or
// happen outside it (to unacceptedAction) by fixed accept masks.
//
// Every routed operation answers an optional mask: a present value narrows the event types the controllers
// after it receive in the same dispatch (for an area controller's drags it also means "handled", which
// starts or continues its drag action); none means not handled.
#include <any>
#include <array>
#include <optional>

#include "engine/component.h"
#include "engine/device/input.h"
#include "engine/maths.h"
#include "engine/registry.h"

namespace game {

struct InputTypes {
  static constexpr int Acceleration = 1, TouchEvent = 2, PartialTouch = 4, Touch = 8, Drag = 16, EndDrag = 32,
                       RotoTranslateScale = 64, EndRotoTranslateScale = 128, Other = 256, Cancel = 512, Revert = 1024,
                       Change = 2048;
  static constexpr int Accelerometers = Acceleration, Touches = PartialTouch | Touch, Drags = Drag | EndDrag,
                       TouchScreenSingle = TouchEvent | Touches | Drags,
                       TouchScreenMulti = RotoTranslateScale | EndRotoTranslateScale,
                       TouchScreen = TouchScreenSingle | TouchScreenMulti, All = 4095, None = 0,
                       Utilities = Cancel | Revert | Change, Cancellable = PartialTouch | Drag | RotoTranslateScale,
                       EndCancellable = Touch | EndDrag | EndRotoTranslateScale;

  // One event: a single type bit and its payload (none, a Vec3, an engine::Touch, a TouchInfo, a DragInfo,
  // a RotoTranslateScaleInfo or, for Change, the Event it follows).
  struct Event {
    int type = None;
    std::any data;
  };
  struct TouchInfo {
    std::array<engine::Vec2, 2> positions{};  // where the series' first touch went down, where the last lifted
    engine::Vec2 delta{0};
    int n = 0;  // taps in the series
    float startTime = 0, endTime = 0;
  };
  struct DragInfo {
    engine::Vec2 start{0}, stop{0}, delta{0};
    float time = 0;
    engine::Vec2 speed{0};
    bool moving = false, moved = false;
  };
  struct RotoTranslateScaleInfo {
    enum class Behaviour { Rotation = 0, Translation = 1, Scale = 2, None = 3 };
    std::array<engine::Vec2, 2> starts{}, stops{}, deltas{};
    float time = 0, speed = 0, rotation = 0, scale = 1;
    engine::Vec2 delta{0};
    float rotationStrength = 0, translationStrength = 0, scaleStrength = 0;
    std::array<Behaviour, 3> initialBehaviours{Behaviour::None, Behaviour::None, Behaviour::None};
    std::array<Behaviour, 3> currentBehaviours{Behaviour::None, Behaviour::None, Behaviour::None};
  };

  // evt continues the action `actions` holds: the same type, or an in-progress type whose end is held.
  static bool compareEventContinuation(int evt, int actions);
  // The in-progress type of an end type (Touch: PartialTouch, EndDrag: Drag, EndRotoTranslateScale:
  // RotoTranslateScale), 0 for any other.
  static int correspondentCancellableEvent(int evt);
};

class InputController : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  using Mask = std::optional<int>;
  static void describe(engine::TypeBuilder<InputController>& b);

  int filter = InputTypes::None;  // the event types taken; each derived controller sets its own
  float priority = 1;             // dispatch order, higher first
  float initialPriority = 1;      // configured: the priority at creation
  int cancelAsEnd = InputTypes::All;
  int changeAsRevert = InputTypes::None;
  int changeAsCancel = InputTypes::None;
  int changeAsEnd = InputTypes::All;
  int lastAction = 0;  // the in-progress type handled now, or 0
  std::any lastData;   // its last payload

  // lastAction = 0, then OnReset().
  void reset();
  // Once per dispatched event while active: clears the touches when the device reports none.
  void sample();
  virtual void OnSample() {}
  virtual void OnReset() {}

  // The routing of one event.
  Mask inputSocket(const InputTypes::Event& evt);

  virtual void unfiltered_clearTouches() { clearTouches(); }
  virtual void clearTouches() {}
  virtual Mask unfiltered_acceleration(engine::Vec3 a) { return acceleration(a); }
  virtual Mask acceleration(engine::Vec3 a) { return std::nullopt; }
  virtual Mask unfiltered_touchEvent(const engine::Touch& touch) { return touchEvent(touch); }
  virtual Mask touchEvent(const engine::Touch& touch) { return std::nullopt; }
  virtual Mask unfiltered_touch(const InputTypes::TouchInfo& info, bool end) { return touch(info, end); }
  virtual Mask touch(const InputTypes::TouchInfo& info, bool end) { return std::nullopt; }
  virtual Mask unfiltered_drag(const InputTypes::DragInfo& info, bool end) { return drag(info, end); }
  virtual Mask drag(const InputTypes::DragInfo& info, bool end) { return std::nullopt; }
  virtual Mask unfiltered_rotoTranslateScale(const InputTypes::RotoTranslateScaleInfo& info, bool end) {
    return rotoTranslateScale(info, end);
  }
  virtual Mask rotoTranslateScale(const InputTypes::RotoTranslateScaleInfo& info, bool end) { return std::nullopt; }
  virtual Mask unfiltered_other() { return other(); }
  virtual Mask other() { return std::nullopt; }
  virtual Mask unfiltered_revert() { return revert(); }
  virtual Mask revert() { return std::nullopt; }
  // cancel(reset); without its mask, unless reset, a running action in cancelAsEnd is closed as ended.
  virtual Mask unfiltered_cancel(bool reset);
  virtual Mask cancel(bool reset) { return std::nullopt; }
  // change(evt); without its mask the running action is reverted, cancelled or closed as ended by the masks.
  virtual Mask unfiltered_change(const InputTypes::Event& evt);
  virtual Mask change(const InputTypes::Event& evt) { return std::nullopt; }

  void awake() override;
  void onDisable() override { reset(); }
  void onDestroy() override { reset(); }

 private:
  // The running action closed as ended, with its last payload, through the entry the routing uses (so an
  // area controller sends an action it refused to unacceptedAction). The action is then over: a later
  // cancel or change has nothing to close.
  Mask closeAction();
};

class InputControllerArea : public InputController {
 public:
  using Base = InputController;
  static void describe(engine::TypeBuilder<InputControllerArea>& b);

  // Set at creation, not configured.
  int acceptFromExtern = InputTypes::None;  // types accepted when the action started outside
  int acceptToExtern = InputTypes::All;     // types accepted when the action is now outside
  int acceptExtern = InputTypes::None;      // touch types accepted outside
  bool fromExtern = false, toExtern = false, isExtern = false;
  bool inDragAction = false;        // a drag of this controller runs
  bool inMultiTouchAction = false;  // a two-finger action of this controller runs

  virtual bool inArea(engine::Vec2 point) = 0;
  virtual Mask unfiltered_unacceptedAction(int type, const std::any& info, bool end) {
    return unacceptedAction(type, info, end);
  }
  virtual Mask unacceptedAction(int type, const std::any& info, bool end) { return std::nullopt; }

  void OnReset() override;
  Mask unfiltered_touch(const InputTypes::TouchInfo& info, bool end) override;
  Mask unfiltered_drag(const InputTypes::DragInfo& info, bool end) override;
  Mask unfiltered_rotoTranslateScale(const InputTypes::RotoTranslateScaleInfo& info, bool end) override;

  void awake() override;

 private:
  // Whether an action of `type` that started outside (fromExtern) or is now outside (toExtern) is refused.
  bool refused(int type) const;
};

}  // namespace game
