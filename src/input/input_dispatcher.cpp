/*
 * Sorts the controllers for each event, then walks them once with a mask that their answers can
 * only shrink. Each entry remembers which in-progress types it received and whether it answered,
 * which decides its place in the next sort.
 */
#include "input/input_dispatcher.h"

#include <algorithm>

#include "engine/object.h"

namespace game {

void InputDispatcher::describe(engine::TypeBuilder<InputDispatcher>&) {}

void InputDispatcher::start() { collect(); }

void InputDispatcher::collect() {
  if (collected_) return;
  // Set before the resets, so a dispatch made from inside one does not collect again.
  collected_ = true;
  controllers.clear();
  for (InputController* c : object().getComponentsInChildren<InputController>(true)) {
    c->reset();
    controllers.push_back({engine::Ref<InputController>(c), 0, false});
  }
}

int InputDispatcher::dispatchEvent(const InputTypes::Event& evt, std::optional<int> initialMask) {
  collect();
  int all = initialMask.value_or(InputTypes::All);
  // Stable, so that controllers of equal rank keep the order of the last dispatch (at first, scene order).
  std::stable_sort(controllers.begin(), controllers.end(), [](const Controller& a, const Controller& b) {
    if (a.filtering != b.filtering) return a.filtering;
    const InputController* ca = a.controller.get();
    const InputController* cb = b.controller.get();
    return (ca ? ca->priority : 0) > (cb ? cb->priority : 0);
  });
  for (Controller& entry : controllers) {
    // This comes after the sort, so the controller keeps its front place for this event but must
    // answer again to hold it for the next.
    if ((evt.type & InputTypes::Utilities) || InputTypes::compareEventContinuation(evt.type, entry.lastActions))
      entry.filtering = false;
    InputController* c = entry.controller.get();
    if (!c || !c->isActiveAndEnabled()) {
      entry.lastActions = 0;
      entry.filtering = false;
      continue;
    }
    c->sample();
    if (!(evt.type & c->filter) || !(evt.type & all)) continue;
    InputController::Mask answer = c->inputSocket(evt);
    // An answer of 48 during a Drag (16) lets later controllers receive it too; an answer of 4 or
    // 0 hides it from them.
    if (answer) all &= *answer;
    if (evt.type & InputTypes::Cancellable) {
      entry.lastActions |= evt.type;
      if (answer) entry.filtering = true;
    }
  }
  if (evt.type & InputTypes::EndCancellable) {
    const int inProgress = InputTypes::correspondentCancellableEvent(evt.type);
    for (Controller& entry : controllers) {
      // Done for all entries, including those the mask kept from seeing the end. With 20 held, an
      // EndDrag leaves 4, so filtering stays until that action ends too.
      entry.lastActions &= ~inProgress;
      if (entry.lastActions == 0) entry.filtering = false;
    }
  }
  return all;
}

}  // namespace game
