/*
 * Lets an animator's root motion carry an object along the path a navigation agent plans. start()
 * detaches the agent from the transform, update() turns the gap between the two into smoothed
 * animator speeds, and onAnimatorMove() applies the motion and puts both on the same point, so
 * that the gap does not carry over from frame to frame.
 */
#include "baby/animate_with_navigation_agent.h"

#include <algorithm>

#include "engine/component_log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace game {

void AnimateWithNavigationAgent::describe(engine::TypeBuilder<AnimateWithNavigationAgent>& b) {
  using A = AnimateWithNavigationAgent;
  b.field("smoothness", &A::smoothness)
      .field("XSpeedParameter", &A::XSpeedParameter)
      .field("YSpeedParameter", &A::YSpeedParameter)
      .field("hasWalkingTargetProperty", &A::hasWalkingTargetProperty)
      .method("onAnimatorMove", &A::onAnimatorMove);
}

void AnimateWithNavigationAgent::start() {
  animator = getComponent<engine::Animator>();
  agent = getComponent<engine::NavMeshAgent>();
  if (!animator || !agent) engine::logError(*this, "needs an Animator and a NavMeshAgent on its object");
  // Otherwise the agent would move the transform too, competing with the root motion and closing
  // the gap that update() measures.
  if (engine::NavMeshAgent* a = agent.get()) a->updatePosition = false;
}

void AnimateWithNavigationAgent::update() {
  engine::NavMeshAgent* a = agent.get();
  engine::Animator* anim = animator.get();
  if (!a || !anim) return;
  const float dt = static_cast<float>(world().deltaTime());
  // A zero frame time would divide by zero below; the last smoothed speed is kept and sent again.
  if (dt > 0) {
    const engine::Transform& t = object().transform();
    const engine::Vec3 offset = a->nextPosition() - t.position();
    const engine::Vec2 velocity =
        engine::Vec2(engine::maths::dot(t.right(), offset), engine::maths::dot(t.forward(), offset)) / dt;
    // With smoothness 6 and a 0.03 s frame, f is 0.005: the speed closes 0.5 % of the difference.
    // The cap at 1 keeps a frame longer than `smoothness` from overshooting.
    const float f = smoothness > 0 ? std::min(1.0f, dt / smoothness) : 1.0f;
    smoothDeltaPosition += (velocity - smoothDeltaPosition) * f;
  }
  if (!XSpeedParameter.empty()) anim->setFloat(XSpeedParameter, smoothDeltaPosition.x);
  if (!YSpeedParameter.empty()) anim->setFloat(YSpeedParameter, smoothDeltaPosition.y);
}

void AnimateWithNavigationAgent::onAnimatorMove() {
  engine::NavMeshAgent* a = agent.get();
  engine::Animator* anim = animator.get();
  if (!a || !anim) return;
  const engine::Vec3 root = object().transform().position() + anim->deltaPosition;
  a->setNextPosition(root);
  object().transform().setPosition(root);
  if (!hasWalkingTargetProperty.empty())
    anim->setBool(hasWalkingTargetProperty, a->remainingDistance() > a->stoppingDistance);
  // Raised last, so listeners find the object already moved.
  updateIK.raise();
}

}  // namespace game
