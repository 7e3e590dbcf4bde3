#pragma once
// Deferred refresh. An Updater broadcasts "refresh" to its hierarchy and reports done after a number of frame
// ends; an optional UpdaterWaiter runs a wait routine beside it. CallAtEndOfFrame raises a bound event at the
// end of every frame while enabled.
#include <vector>

#include "controls/editor_event.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

// A control with a value that an updater can show at once.
class UpdaterControl {
 public:
  virtual ~UpdaterControl() = default;
  virtual bool updated() = 0;      // has a new value to show
  virtual void updateValue() = 0;  // shows it
};

class UpdaterWaiter : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<UpdaterWaiter>& b);
  bool finished = false;
  bool Finished() const { return finished; }
  void setFinished(bool v) { finished = v; }

  // Stops every routine of the waiter and runs doWaiter() again: finished is false until it ends.
  // (Named apart from the start hook.)
  void startWaiter();
  virtual engine::Routine doWaiter() = 0;

 private:
  engine::Routine waiterRoutine();
};

class Updater : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Updater>& b);
  int updateFrames = 1;  // frame ends to wait after an update
  engine::Ref<UpdaterWaiter> waiter;
  std::vector<engine::Ref<engine::Component>> updaterControls;  // each must be an UpdaterControl
  int framesDone = 0;

  // The "update" operation (named apart from the per-frame hook): restarts the waiter, counts frames from 0,
  // enables the updater and broadcasts "refresh" to its hierarchy.
  void requestUpdate();
  // True once updateFrames frame ends have passed since the last update, or when the object is inactive.
  bool updateDone() const;
  // Lets the listed controls show their new values now; "refresh" when any did.
  void tryFastUpdate();

  void onEnable() override;
  void lateUpdate() override;
};

class CallAtEndOfFrame : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CallAtEndOfFrame>& b);
  EditorEvent<> onEndOfFrame;
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Routine endOfFrames();
};

}  // namespace game
