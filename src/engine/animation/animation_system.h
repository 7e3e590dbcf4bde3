#pragma once
// The per-world list of running clip animations and animators, evaluated in the animation phase in order
// of enabling.
#include <vector>

namespace engine {

class Animation;
class Animator;
class World;

class AnimationSystem {
 public:
  explicit AnimationSystem(World& world);
  void add(Animation* a);
  void remove(Animation* a);
  void add(Animator* a);
  void remove(Animator* a);
  void frame();

 private:
  World& world_;
  std::vector<Animation*> animations_;
  std::vector<Animator*> animators_;
};

}  // namespace engine
