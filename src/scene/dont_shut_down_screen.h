#pragma once
// Keeps the phone's screen from sleeping while the game runs, and lets it sleep by the system's setting while
// time is stopped.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class DontShutDownScreen : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DontShutDownScreen>&) {}

  bool Pause() const { return _pause; }
  // Stores (time stopped or value) and sets the screen's sleep time-out from it.
  void setPause(bool value);

  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  void followTime();
  bool _pause = false;
};

}  // namespace game
