/*
 * Moves an object in a straight line over the ground plane toward its destination. setDestination
 * and resetPath only change state; the motion happens in update, which works out one step from the
 * distance left, the current speed and the time step. next_ is the agent's own position: update
 * re-reads it from the transform while updatePosition is on, and otherwise advances it apart from
 * the object.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace engine {

namespace {
float planar(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }
}  // namespace

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& b) {
  b.field("speed", &NavMeshAgent::speed)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("acceleration", &NavMeshAgent::acceleration)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .field("updatePosition", &NavMeshAgent::updatePosition)
      .field("updateRotation", &NavMeshAgent::updateRotation)
      .field("isStopped", &NavMeshAgent::isStopped);
  b.method("resetPath", &NavMeshAgent::resetPath);
}

void NavMeshAgent::awake() { next_ = transform().position(); }

bool NavMeshAgent::setDestination(Vec3 target) {
  destination_ = target;
  hasPath_ = true;
  return true;
}

void NavMeshAgent::resetPath() {
  hasPath_ = false;
  velocity_ = Vec3(0);
}

float NavMeshAgent::remainingDistance() const { return hasPath_ ? planar(next_, destination_) : 0.f; }

void NavMeshAgent::setNextPosition(Vec3 p) {
  next_ = p;
  if (updatePosition) transform().setPosition(p);
}

void NavMeshAgent::warp(Vec3 p) {
  velocity_ = Vec3(0);
  setNextPosition(p);
  // With updatePosition on, setNextPosition has already moved the object; this covers the other
  // case, since a warp moves it either way.
  if (!updatePosition) transform().setPosition(p);
}

void NavMeshAgent::update() {
  if (updatePosition) next_ = transform().position();
  const float dt = static_cast<float>(world().deltaTime());
  const float dist = planar(next_, destination_);
  // Arriving does not clear hasPath_, so an agent pushed back out of range sets off again. With a
  // stoppingDistance of zero or more, this return also keeps the division by dist below away from
  // zero.
  if (!hasPath_ || isStopped || dt <= 0 || dist <= stoppingDistance + 1e-4f) {
    velocity_ = Vec3(0);
    return;
  }
  Vec3 dir(destination_.x - next_.x, 0, destination_.z - next_.z);
  dir /= dist;
  // Speed grows from the length of the last velocity, so a change of direction keeps it. From
  // rest, with acceleration 8 and dt 0.1, newSpeed is 0.8 and the step 0.08.
  const float current = glm::length(velocity_);
  const float newSpeed = std::min(speed, current + acceleration * dt);
  float step = newSpeed * dt;
  // The step is cut to end at the stopping distance: with 0.05 allowed and a step of 0.08, the
  // agent moves 0.05 and its velocity becomes zero.
  const float allowed = std::max(0.f, dist - stoppingDistance);
  const bool arriving = step >= allowed;
  if (arriving) step = allowed;
  next_ += dir * step;
  velocity_ = arriving ? Vec3(0) : dir * newSpeed;
  if (updatePosition) transform().setPosition(next_);
  if (updateRotation && step > 0)
    transform().setRotation(maths::rotateTowards(transform().rotation(), maths::lookRotation(dir), angularSpeed * dt));
}

}  // namespace engine
