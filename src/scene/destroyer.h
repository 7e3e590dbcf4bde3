#pragma once
// The memory cleaner, a persistent scene service (resource "destroyer"): garbage collections and the release of
// assets nothing references any more: continuously, on a timer, or when asked. Every new scene root asks it
// for a pass. Each frame while enabled: in continuous mode one perpetual pass (fast) or a simple pass per
// frame; otherwise a requested pass every `collectTime` seconds of game time; and, with collectEveryFrame, a
// garbage collection (the passes then skip their own).
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class Destroyer : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Destroyer>& b);

  // Period of the timed pass, in seconds, when not continuous; 0 or less: none.
  int collectTime = 10;
  bool eraseMemoryContinuous = true;
  bool eraseMemoryFast = true;
  // A garbage collection runs every frame; the passes then skip their own.
  bool collectEveryFrame = true;
  // The passes also release the assets nothing references.
  bool unloadAssets = false;
  bool unloadingActivated = false;
  // Game time of the last timed or requested pass; below 0: none yet.
  float oldTime = -1;

  // Enables the cleaner, starts one requested pass and restarts the timer.
  void cleanMemory();
  // Enables the cleaner, destroys the object, then cleanMemory().
  void destroy(engine::Object* obj);
  // How many passes were requested (read by tests and the transcript).
  int requestedPasses() const { return requested_; }

  void update() override;

 private:
  // Sets unloadingActivated, waits a frame, then collects and releases for as long as it runs.
  engine::Routine perpetualPass();
  // Collects and releases, at once.
  engine::Routine simplePass();
  // Collects, waits a frame, releases.
  engine::Routine requestedPass();
  void collect();
  int requested_ = 0;
  engine::RoutineHandle perpetual_;
};

}  // namespace game
