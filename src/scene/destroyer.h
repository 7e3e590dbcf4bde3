#pragma once
// The memory cleaner, a persistent scene service (resource "destroyer"): garbage collections and the release of
// assets nothing references any more. Every new scene root asks it for a pass. This is the requested pass;
// the continuous and timed modes that run frame by frame come with the cleaner's own work.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class Destroyer : public engine::Behaviour {
 public:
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

 private:
  engine::Routine requestedPass();
  int requested_ = 0;
};

}  // namespace game
