#pragma once
// AnimateWithNavigationAgent: a state-machine animator driven by a navigation agent. The agent only plans:
// every frame its next step, seen from the object (right and forward), becomes a smoothed planar speed in
// two float parameters, and the animator's root motion moves the object, which the agent then follows.
#include <string>

#include "engine/animation/animator.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/maths.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class AnimateWithNavigationAgent : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AnimateWithNavigationAgent>& b);

  float smoothness = 6;  // seconds over which the speed follows the agent
  std::string XSpeedParameter = "speedX";
  std::string YSpeedParameter = "speedY";
  std::string hasWalkingTargetProperty = "hasWalkingTarget";
  engine::Event<> updateIK;  // after every root-motion move

  engine::Vec2 smoothDeltaPosition{0};  // the smoothed planar velocity: right, forward
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::NavMeshAgent> agent;

  void start() override;
  void update() override;
  // The animator's root motion: the object and the agent's next position follow it.
  void onAnimatorMove();
};

}  // namespace game
