#pragma once
// The rails pram walk. So far: its pause, which the modal text box and the help slides drive, and the walk's
// result handed to the room.
#include <optional>

#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class BuggyMover : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BuggyMover>& b);

  // A walk's result: points, coins and gifts won. Set when a walk ends; the room's pram-walk objective books
  // it at its next load and clears it.
  struct EndResult {
    int points = 0;
    int coins = 0;
    int gifts = 0;
  };
  static std::optional<EndResult> end;

  float stopPauseTime = 2;  // seconds from a resume to moving again
  bool paused = false;

  // Writing cancels a pending resume first. true stops the pram at once; false resumes it stopPauseTime
  // seconds later (the delayed call "stopPause").
  bool pause() const { return paused; }
  void setPause(bool value);
  // Target of the delayed call "stopPause": the pram moves again.
  void stopPause() { paused = false; }
};

}  // namespace game
