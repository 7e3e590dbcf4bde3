/*
 * Turns one finger's start, moves and end into reports to the drag targets on the same object. A
 * record passes skip first, and a new start also test; targets hear of it only while started is
 * set. A started sequence is closed by finish, or by cancel or OnReset, which replay the last
 * reported record through endOperation.
 */
#include "input/following_gesture.h"

#include "input/input_stack.h"
#include "objects/drop_area.h"

namespace game {

void FollowingGesture::describe(engine::TypeBuilder<FollowingGesture>& b) { b.field("area", &FollowingGesture::area); }

void FollowingGesture::awake() { gestures.collect(object()); }

void FollowingGesture::OnInitialize() {
  if (inputStack) inputStack->onReset.add(this, &FollowingGesture::resetRaised);
}

void FollowingGesture::OnDeinitialize() {
  if (inputStack) inputStack->onReset.remove(this, &FollowingGesture::resetRaised);
}

void FollowingGesture::resetRaised() {
  if (isAlive()) OnReset();
}

void FollowingGesture::passOn(const DragInfo& info) {
  gestures.forEachActive([&](IDragGesture& t) { t.drag(info); });
}

bool FollowingGesture::report(const Gesture& gesture, bool start, bool stop) {
  if (skip(gesture)) return true;  // held back: taken without a report
  // Every start is tested, also one that the hold-back lets through at once.
  if ((!started || start) && !test(gesture)) return false;
  // Held-back and refused records do not get this far, so a forced close repeats the last accepted
  // position.
  oldGesture = gesture;
  if (!started) return true;
  DragInfo info;
  info.start = start;
  info.stop = stop;
  info.startPos = gesture.startPosition;
  info.endPos = gesture.position;
  info.deltaTime = gesture.actionTime;
  info.area = area;
  passOn(info);
  return true;
}

FollowingGesture::State FollowingGesture::begin(const Gesture& gesture) {
  if (area && !area->drop(gesture.startPosition)) return State::DontCapture;
  // Set before send because report passes nothing on while started is false; a refusal takes it
  // back below.
  if (!skip(gesture)) started = true;
  if (send(gesture, true, false)) return State::Capture;
  started = false;
  return State::DontCapture;
}

bool FollowingGesture::resume(const Gesture& gesture) {
  // The order matters: a running drag is not tested again, and a late start sends its start report
  // before the caller reports the same record as a move or end.
  return skip(gesture) || started || (test(gesture) && startOperation(gesture) == State::Capture);
}

FollowingGesture::State FollowingGesture::move(const Gesture& gesture) {
  if (!resume(gesture)) return State::DontCapture;
  return send(gesture, false, false) ? State::Capture : State::DontCapture;
}

FollowingGesture::State FollowingGesture::finish(const Gesture& gesture) {
  // While the sequence is held back send answers true with nothing started, so started is checked
  // too and the end stays uncaptured.
  if (resume(gesture) && send(gesture, false, true) && started) {
    ended = true;
    return State::Capture;
  }
  return State::DontCapture;
}

void FollowingGesture::cancel() {
  if (started && !ended) endOperation(oldGesture);
}

void FollowingGesture::OnReset() {
  // For drags this leads to finish, which relies on started still being set; clearing the flags
  // first would lose the final report.
  if (started && !ended) endOperation(oldGesture);
  started = false;
  ended = false;
}

}  // namespace game
