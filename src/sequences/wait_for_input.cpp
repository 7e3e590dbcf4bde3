/*
 * Turns taps and drag ends into actions, and passes control along a chain of waits. The gesture
 * callbacks only set `canStop`; `update` reads it while the wait is armed. `swapWait` and
 * `onEnable` both lead to `setWait`, with `activatedWait` telling a handover from ordinary
 * enabling.
 */
#include "sequences/wait_for_input.h"

#include "input/input_object.h"
#include "sequences/sequence_dialogue.h"

namespace game {

void WaitForInput::describe(engine::TypeBuilder<WaitForInput>& b) {
  b.field("skipAnimation", &WaitForInput::skipAnimation)
      .field("autoSkipAnimation", &WaitForInput::autoSkipAnimation)
      .field("activatedWait", &WaitForInput::activatedWait)
      .field("successiveWait", &WaitForInput::successiveWait)
      .field("input", &WaitForInput::input)
      .field("canStop", &WaitForInput::canStop)
      .method("swapWait", &WaitForInput::swapWait)
      .method("setWait", &WaitForInput::setWait);
}

InputObject* WaitForInput::inputObject() {
  if (!input) input = getComponent<InputObject>();
  return input.get();
}

void WaitForInput::act() { canStop = true; }

void WaitForInput::drag(const DragGesture::DragInfo& info) {
  if (info.stop) canStop = true;
}

bool WaitForInput::changeWait() { return false; }

void WaitForInput::setWait() {
  skipAnimation = activatedWait ? true : autoSkipAnimation;
  if (!activatedWait) setEnabled(autoSkipAnimation);
  // The handover mark serves once, so a later ordinary enabling follows `autoSkipAnimation` again.
  activatedWait = false;
}

void WaitForInput::swapWait() {
  skipAnimation = false;
  activatedWait = false;
  setEnabled(false);
  if (WaitForInput* next = successiveWait.get()) {
    // Must be set before enabling: otherwise `onEnable` would call `setWait` itself, and a
    // successor with `autoSkipAnimation` false would switch itself off. The explicit `setWait`
    // below also arms a successor that was already enabled.
    next->activatedWait = true;
    next->setEnabled(true);
    next->setWait();
  }
}

void WaitForInput::onEnable() {
  canStop = false;
  if (InputObject* in = inputObject()) in->setEnabled(true);
  if (!activatedWait) setWait();
}

void WaitForInput::onDisable() {
  if (InputObject* in = inputObject()) in->setEnabled(false);
}

void WaitForInput::update() {
  if (!skipAnimation) return;
  // changeWait may act by itself (the reveal wait does once its text is whole), so it is asked every armed
  // frame, successor or not.
  if (changeWait() && successiveWait) {
    swapWait();
    return;
  }
  if (canStop) {
    action();
    skipAnimation = false;
  }
}

void WaitForNextMessage::describe(engine::TypeBuilder<WaitForNextMessage>& b) {
  b.field("sequence", &WaitForNextMessage::sequence);
}

void WaitForNextMessage::action() {
  if (SequenceDialogue* s = sequence.get()) s->receivedInput = true;
}

}  // namespace game
