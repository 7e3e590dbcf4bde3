/*
 * Routes a typed event to the matching operation and remembers the action in progress, so that a
 * cancel or change can close it later with its last payload. inputSocket records or clears
 * lastAction before it calls the unfiltered_ entry, which by default forwards to the plain
 * operation. The area controller overrides those entries to compare positions with its area first,
 * and keeps per-action flags so that the place where an action started is judged once.
 */
#include "input/input_controller.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace game {

bool InputTypes::compareEventContinuation(int evt, int actions) {
  // The first test compares the whole mask, not a bit: a Drag (16) continues 16 but not 20, while
  // 48 matches through its EndDrag bit (32).
  return evt == actions || (evt == PartialTouch && (actions & Touch)) || (evt == Drag && (actions & EndDrag)) ||
         (evt == RotoTranslateScale && (actions & EndRotoTranslateScale));
}

int InputTypes::correspondentCancellableEvent(int evt) {
  switch (evt) {
    case Touch: return PartialTouch;
    case EndDrag: return Drag;
    case EndRotoTranslateScale: return RotoTranslateScale;
    default: return 0;
  }
}

// ---- InputController ----

void InputController::describe(engine::TypeBuilder<InputController>& b) {
  b.field("initialPriority", &InputController::initialPriority);
}

void InputController::awake() {
  priority = initialPriority;
  cancelAsEnd = InputTypes::All;
  changeAsRevert = InputTypes::None;
  changeAsCancel = InputTypes::None;
  changeAsEnd = InputTypes::All;
  // A controller that does not choose its types receives none.
  filter = InputTypes::None;
}

void InputController::reset() {
  // The action is dropped, not closed: no end is sent from here. lastData may stay, since
  // closeAction ignores it while lastAction is 0.
  lastAction = 0;
  OnReset();
}

void InputController::sample() {
  // The dispatcher calls this before it checks the filter, so a controller that ignores the
  // current event still gets its touches cleared.
  if (world().service<engine::Input>().touchCount() == 0) unfiltered_clearTouches();
  OnSample();
}

namespace {
// A missing payload or one of another type yields a default-constructed T instead of an exception.
// The result refers into the given any, which must outlive its use.
template <class T>
const T& payload(const std::any& data) {
  static const T none{};
  const T* p = std::any_cast<T>(&data);
  return p ? *p : none;
}
}  // namespace

InputController::Mask InputController::inputSocket(const InputTypes::Event& evt) {
  // Recorded before routing and whatever the operation answers, so even an unhandled action can be
  // closed later. Cancel, Revert and Change leave lastAction alone because their handling depends
  // on it.
  if (evt.type & InputTypes::Cancellable) {
    lastAction = evt.type;
    lastData = evt.data;
  } else if (evt.type & InputTypes::EndCancellable) {
    lastAction = 0;
  }
  switch (evt.type) {
    case InputTypes::Acceleration: return unfiltered_acceleration(payload<engine::Vec3>(evt.data));
    case InputTypes::TouchEvent: return unfiltered_touchEvent(payload<engine::Touch>(evt.data));
    case InputTypes::PartialTouch: return unfiltered_touch(payload<InputTypes::TouchInfo>(evt.data), false);
    case InputTypes::Touch: return unfiltered_touch(payload<InputTypes::TouchInfo>(evt.data), true);
    case InputTypes::Drag: return unfiltered_drag(payload<InputTypes::DragInfo>(evt.data), false);
    case InputTypes::EndDrag: return unfiltered_drag(payload<InputTypes::DragInfo>(evt.data), true);
    case InputTypes::RotoTranslateScale:
      return unfiltered_rotoTranslateScale(payload<InputTypes::RotoTranslateScaleInfo>(evt.data), false);
    case InputTypes::EndRotoTranslateScale:
      return unfiltered_rotoTranslateScale(payload<InputTypes::RotoTranslateScaleInfo>(evt.data), true);
    case InputTypes::Other: return unfiltered_other();
    case InputTypes::Revert: return unfiltered_revert();
    case InputTypes::Cancel: return unfiltered_cancel(false);
    case InputTypes::Change: return unfiltered_change(payload<InputTypes::Event>(evt.data));
    // The switch compares whole values, so a type that combines bits, such as 20, ends here and
    // counts as not handled.
    default:
      engine::Log::error(object().path() + ": Tipo non previsto (event type " + std::to_string(evt.type) + ")");
      return std::nullopt;
  }
}

InputController::Mask InputController::closeAction() {
  const int action = lastAction;
  // Copied because the operation receives a reference into this payload, and lastData could be
  // replaced while it runs.
  const std::any data = lastData;
  lastAction = 0;
  switch (action) {
    case InputTypes::PartialTouch: return unfiltered_touch(payload<InputTypes::TouchInfo>(data), true);
    case InputTypes::Drag: return unfiltered_drag(payload<InputTypes::DragInfo>(data), true);
    case InputTypes::RotoTranslateScale:
      return unfiltered_rotoTranslateScale(payload<InputTypes::RotoTranslateScaleInfo>(data), true);
    default: return std::nullopt;
  }
}

InputController::Mask InputController::unfiltered_cancel(bool resetting) {
  // Presence counts, not value: a mask of 0 also means handled and skips the automatic close.
  if (Mask m = cancel(resetting)) return m;
  if (resetting || !(lastAction & cancelAsEnd)) return std::nullopt;
  return closeAction();
}

InputController::Mask InputController::unfiltered_change(const InputTypes::Event& evt) {
  if (Mask m = change(evt)) return m;
  // The first matching mask wins, in the order revert, cancel, end. With the defaults a running
  // Drag (16) matches only changeAsEnd and is closed; with nothing running lastAction is 0 and
  // matches none. cancel is called directly, so here it does not fall back to closing the action.
  if (lastAction & changeAsRevert) return revert();
  if (lastAction & changeAsCancel) return cancel(false);
  if (!(lastAction & changeAsEnd)) return std::nullopt;
  return closeAction();
}

// ---- InputControllerArea ----

void InputControllerArea::describe(engine::TypeBuilder<InputControllerArea>&) {}

void InputControllerArea::awake() {
  InputController::awake();
  acceptFromExtern = InputTypes::None;
  acceptToExtern = InputTypes::All;
  acceptExtern = InputTypes::None;
  inDragAction = false;
  inMultiTouchAction = false;
}

void InputControllerArea::OnReset() {
  inDragAction = false;
  inMultiTouchAction = false;
}

bool InputControllerArea::refused(int type) const {
  // With the default masks an EndDrag (32) that started outside is refused (32 & 0), while one
  // that started inside and is now outside passes (32 & 4095). When both flags are set, both masks
  // must accept the type.
  return (fromExtern && !(type & acceptFromExtern)) || (toExtern && !(type & acceptToExtern));
}

InputController::Mask InputControllerArea::unfiltered_touch(const InputTypes::TouchInfo& info, bool end) {
  // Only the place where the series first went down is judged; the last lift may be outside.
  isExtern = !inArea(info.positions[0]);
  const int type = end ? InputTypes::Touch : InputTypes::PartialTouch;
  if (isExtern && !(type & acceptExtern)) return unfiltered_unacceptedAction(type, info, end);
  return InputController::unfiltered_touch(info, end);
}

InputController::Mask InputControllerArea::unfiltered_drag(const InputTypes::DragInfo& info, bool end) {
  // While a handled drag runs, the answer from its start is kept; toExtern is worked out again for
  // each event.
  if (!inDragAction) fromExtern = !inArea(info.start);
  toExtern = !inArea(info.stop);
  const int type = end ? InputTypes::EndDrag : InputTypes::Drag;
  if (refused(type)) return unfiltered_unacceptedAction(type, info, end);
  Mask m = InputController::unfiltered_drag(info, end);
  // Refused events have already returned, so the flag follows only events the operation answered:
  // up on a drag, down on its end.
  if (m) inDragAction = !end;
  return m;
}

InputController::Mask InputControllerArea::unfiltered_rotoTranslateScale(const InputTypes::RotoTranslateScaleInfo& info,
                                                                         bool end) {
  // One finger outside is enough to make the whole action count as outside.
  if (!inMultiTouchAction) fromExtern = !inArea(info.starts[0]) || !inArea(info.starts[1]);
  toExtern = !inArea(info.stops[0]) || !inArea(info.stops[1]);
  const int type = end ? InputTypes::EndRotoTranslateScale : InputTypes::RotoTranslateScale;
  if (refused(type)) return unfiltered_unacceptedAction(type, info, end);
  Mask m = InputController::unfiltered_rotoTranslateScale(info, end);
  if (m) inMultiTouchAction = !end;
  return m;
}

}  // namespace game
