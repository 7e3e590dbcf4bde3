/*
 * Broadcasts a refresh to a hierarchy and counts late updates until it is taken as done.
 * requestUpdate() restarts both the count and the optional waiter, but updateDone() reads the
 * count alone, so the waiter's finished flag has to be checked separately. tryFastUpdate() uses
 * neither and sends the same message once, after the controls have taken their values.
 */
#include "scene/updater.h"

#include <algorithm>

#include "engine/component_log.h"
#include "engine/world.h"

namespace game {

void UpdaterWaiter::describe(engine::TypeBuilder<UpdaterWaiter>& b) {
  b.field("finished", &UpdaterWaiter::finished).method("start", &UpdaterWaiter::startWaiter);
}

void UpdaterWaiter::startWaiter() {
  stopAllRoutines();
  finished = false;
  startRoutine(std::string("waiter"), waiterRoutine());
}

engine::Routine UpdaterWaiter::waiterRoutine() {
  finished = false;
  co_yield doWaiter();
  // Reached only when doWaiter() has run to its end; a routine stopped earlier leaves the flag
  // false.
  finished = true;
}

void Updater::describe(engine::TypeBuilder<Updater>& b) {
  b.field("updateFrames", &Updater::updateFrames)
      .field("waiter", &Updater::waiter)
      .field("updaterControls", &Updater::updaterControls)
      .method("update", &Updater::requestUpdate)
      .method("tryFastUpdate", &Updater::tryFastUpdate);
}

void Updater::onEnable() { framesDone = 0; }

// The cap stops the count at the target: with updateFrames 1 it goes 0, 1, 1.
void Updater::lateUpdate() { framesDone = std::min(framesDone + 1, updateFrames); }

void Updater::requestUpdate() {
  if (UpdaterWaiter* w = waiter.get()) w->startWaiter();
  // Needed besides the reset in onEnable(), which does not cover an updater that is already
  // enabled.
  framesDone = 0;
  setEnabled(true);
  broadcastMessage("refresh");
}

bool Updater::updateDone() const { return !object().activeInHierarchy() || framesDone >= updateFrames; }

void Updater::tryFastUpdate() {
  bool changed = false;
  for (const auto& entry : updaterControls) {
    auto* control = dynamic_cast<UpdaterControl*>(entry.get());
    if (!control) {
      engine::logError(*this, "an entry of updaterControls" +
                                  (entry ? " (" + engine::componentLabel(*entry) + ")" : std::string()) +
                                  " is not an updater control");
      return;
    }
    if (control->updated()) {
      control->updateValue();
      changed = true;
    }
  }
  if (changed) broadcastMessage("refresh");
}

void CallAtEndOfFrame::describe(engine::TypeBuilder<CallAtEndOfFrame>& b) {
  b.field("onEndOfFrame", &CallAtEndOfFrame::onEndOfFrame);
}

void CallAtEndOfFrame::onEnable() { startRoutine(std::string("endOfFrames"), endOfFrames()); }

void CallAtEndOfFrame::onDisable() { stopRoutine("endOfFrames"); }

engine::Routine CallAtEndOfFrame::endOfFrames() {
  // The loop has no end of its own; onDisable() stops it by name.
  for (;;) {
    co_yield engine::WaitEndOfFrame{};
    onEndOfFrame.raise();
  }
}

}  // namespace game
