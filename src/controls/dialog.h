#pragma once
// Dialogs: a panel that fades in while only its own inputs are served, and a stack that shows queued dialogs
// one after another. Scenes drive both through events bound to start, stop, addDialog and removeDialog.
#include <deque>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"
#include "input/input_object.h"

namespace game {

class DialogStack;
class InputStack;

class Dialog : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Dialog>& b);

  std::vector<engine::Ref<engine::Renderer>> renderers;    // their material alpha follows the fade
  std::vector<engine::Ref<engine::Behaviour>> behaviours;  // enabled while the dialog is shown
  std::vector<engine::Ref<InputObject>> inputs;            // the only inputs served while it is shown
  float transitionTime = 1;                                // seconds of a fade

  float t = 0;  // the fade position, 0 hidden to 1 shown
  engine::Ref<InputStack> inputStack;
  engine::Ref<DialogStack> dialogStack;  // the stack it was added to, if any

  // The "start" and "stop" operations: replace the running fade with a fade in (shown until stop) or a fade
  // out. "start" is named apart from the start hook. Stopping a dialog that still waits in its stack's queue
  // only takes it out of the queue.
  void startDialog();
  void stop();

 private:
  engine::Routine swap(bool starting);
  void setFade(bool starting);
  void applyAlpha();
};

class DialogStack : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DialogStack>& b);

  std::deque<engine::Ref<Dialog>> queue;  // first in, first shown

  // Queues the dialog; it starts at once when it is the only one.
  void addDialog(Dialog* dialog);
  // Drops the head (nothing on an empty queue) and starts the next one.
  void removeDialog();
  // A dialog of this stack is hidden: the head hands on to the next, any other just leaves the queue.
  void dialogHidden(Dialog* dialog);
  bool isHead(const Dialog* dialog) const;
};

}  // namespace game
