#pragma once
// Leaving the game from a scene. ExitFromScene asks first (time stopped meanwhile) unless it just exits; the
// exit itself is the "FadeOut" clip of its animator. Exit quits while the back key is held.
#include "engine/animation/animator.h"
#include "engine/ref.h"
#include "scene/extended_behaviour.h"

namespace game {

class ExitFromScene : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<ExitFromScene>& b);
  engine::Ref<engine::Animator> fadeOutAnimator;
  bool justExit = false;
  bool JustExit() const { return justExit; }
  void setJustExit(bool v) { justExit = v; }

  // Exits at once with justExit; else stops time and asks with the yes/no box: Yes exits, No restarts time.
  void TryExit();
  // Starts the fade-out clip; what follows is the animation's.
  void Exit();
};

class Exit : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Exit>&) {}
  void update() override;
};

}  // namespace game
