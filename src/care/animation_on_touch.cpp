/*
 * Turns a touch into one run of a clip and, when counting is on, into progress towards a
 * completion message. A touch that arrives while the clip runs leaves before the counter is
 * reached.
 */
#include "care/animation_on_touch.h"

#include "engine/animation/animation.h"
#include "engine/object.h"

namespace game {

void AnimationOnTouch::describe(engine::TypeBuilder<AnimationOnTouch>& b) {
  b.field("animationToPlay", &AnimationOnTouch::animationToPlay)
      .field("numberOfAnimations", &AnimationOnTouch::numberOfAnimations)
      .field("componentsDisabledAfterNumberAnimations", &AnimationOnTouch::componentsDisabledAfterNumberAnimations)
      .field("currentNumber", &AnimationOnTouch::currentNumber)
      .method("act", &AnimationOnTouch::act);
}

engine::Animation* AnimationOnTouch::animation() const {
  if (auto* a = object().getComponent<engine::Animation>()) return a;
  return object().getComponentInChildren<engine::Animation>(true);
}

void AnimationOnTouch::act() {
  engine::Animation* a = animation();
  if (a && animationToPlay) {
    const std::string& name = animationToPlay->clipName();
    if (!a->state(name)) a->addClip(animationToPlay, name);
    if (a->isPlaying(name)) return;
    a->play(name);
  }
  if (numberOfAnimations == 0) return;
  // With numberOfAnimations 3, the first two counted touches stop here at 1 and 2. The third goes
  // on and sets the count to 0 before the message goes out, so the next round starts afresh.
  if (++currentNumber < numberOfAnimations) return;
  currentNumber = 0;
  sendMessageUpwards("completedAnimationNTimes");
  for (auto& r : componentsDisabledAfterNumberAnimations)
    if (engine::Behaviour* c = r.get()) c->setEnabled(false);
}

}  // namespace game
