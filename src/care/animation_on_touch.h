#pragma once
// A tap target that plays a clip: taps while it plays are ignored. With a count set, every
// `numberOfAnimations`-th tap sends "completedAnimationNTimes" upwards and switches the listed behaviours
// off (the bath's soap: enough taps make the sponge usable).
#include <memory>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/touch_gesture.h"

namespace engine {
class Animation;
}

namespace game {

class AnimationOnTouch : public engine::Behaviour, public TouchGesture::ITouchGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AnimationOnTouch>& b);

  std::shared_ptr<engine::AnimationClip> animationToPlay;  // played by the clip player on this object
  int numberOfAnimations = 0;                              // taps that complete; 0: taps are not counted
  std::vector<engine::Ref<engine::Behaviour>> componentsDisabledAfterNumberAnimations;
  int currentNumber = 0;  // run time: taps counted so far

  void act() override;

 private:
  engine::Animation* animation() const;
};

}  // namespace game
