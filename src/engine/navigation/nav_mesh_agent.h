#pragma once
// A navigation agent on the ground plane: it heads straight for its destination (x, z; its height is kept),
// speeding up by `acceleration` to `speed`, turning by `angularSpeed`, and stops once within stoppingDistance.
// Decided: no obstacles or mesh; the path is the straight line. With updatePosition false the agent moves
// only nextPosition and the object stays where others (root motion) put it; writing nextPosition resyncs it.
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/registry.h"

namespace engine {

class NavMeshAgent : public Behaviour {
 public:
  using Base = Behaviour;
  float speed = 3.5f;        // units per second
  float angularSpeed = 120;  // degrees per second
  float acceleration = 8;    // units per second squared
  float stoppingDistance = 0;
  bool updatePosition = true;  // the agent moves its object
  bool updateRotation = true;  // the agent turns its object toward the motion
  bool isStopped = false;      // holds the agent where it is (velocity drops to 0)

  static void describe(TypeBuilder<NavMeshAgent>& b);

  // Sets the goal (its y is ignored for distances); always reachable, so true.
  bool setDestination(Vec3 target);
  Vec3 destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  void resetPath();
  // Ground-plane distance left to the destination; 0 without one.
  float remainingDistance() const;
  Vec3 velocity() const { return velocity_; }
  Vec3 nextPosition() const { return next_; }
  void setNextPosition(Vec3 p);
  // Puts the agent (and its object) at p, dropping its speed.
  void warp(Vec3 p);

  void awake() override;
  void update() override;

 private:
  Vec3 destination_{0};
  Vec3 next_{0};
  Vec3 velocity_{0};
  bool hasPath_ = false;
};

}  // namespace engine
