#pragma once
// A transition step of a scene: a component on the scene root's object whose fade-in or fade-out routine the
// root runs when the scene is entered or left, level by level in ascending order of `level`; the steps of one
// level run side by side and the next level begins once all of them have ended.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace game {

class SwapScene;

class SwapSceneAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SwapSceneAction>& b);

  // Run order: lower first; equal levels run together.
  float level = 0;

  // The root on this step's own object (cached).
  SwapScene* swapScene();

  // Runs fadeIn() or fadeOut() and passes on what it yields.
  virtual engine::Routine fade(bool isFadeIn);
  virtual engine::Routine fadeIn();
  virtual engine::Routine fadeOut();

 private:
  engine::Ref<SwapScene> swapScene_;
};

}  // namespace game
