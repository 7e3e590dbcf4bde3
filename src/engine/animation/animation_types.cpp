/*
 * Ties the animation components to a world's frame. Registration adds the component types and data
 * kinds and sets up an AnimationSystem for each world. The system's constructor hooks frame() into
 * the animation phase, and frame() then evaluates the enabled Animations before the enabled
 * Animators, all with the same delta time.
 */
#include "engine/animation/animation_types.h"

#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
  world.addPhaseHandler(Phase::Animation, [this] { frame(); });
}

void AnimationSystem::add(Animation* a) {
  // Adding a component twice keeps one entry, so it still advances once per frame.
  if (std::find(animations_.begin(), animations_.end(), a) == animations_.end()) animations_.push_back(a);
}
void AnimationSystem::remove(Animation* a) { std::erase(animations_, a); }
void AnimationSystem::add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}
void AnimationSystem::remove(Animator* a) { std::erase(animators_, a); }

void AnimationSystem::frame() {
  const float dt = static_cast<float>(world_.deltaTime());
  // Snapshots: events may enable or disable animations.
  std::vector<Ref<Animation>> anims(animations_.begin(), animations_.end());
  // A Ref yields null once its component is gone; the enabled check skips those an earlier event
  // switched off.
  for (auto& r : anims)
    if (Animation* a = r.get())
      if (a->isActiveAndEnabled()) world_.guardedCall(a, "animation", [&] { a->evaluate(dt); });
  // Copied after the animations ran, so an animator they enabled is evaluated this same frame.
  std::vector<Ref<Animator>> animators(animators_.begin(), animators_.end());
  for (auto& r : animators)
    if (Animator* a = r.get())
      if (a->isActiveAndEnabled()) world_.guardedCall(a, "animator", [&] { a->evaluate(dt); });
}

void registerAnimationTypes(Registry& r) {
  r.add<Animation>("Animation");
  r.add<Animator>("Animator");
  r.addWorldSetup([](World& w) {
    Resources& res = w.resources();
    res.addKind("clip", AnimationClip::load);
    res.addKind("animatorController",
                [&res](const Json& j, const std::string& f) { return AnimatorController::load(res, j, f); });
    w.service<AnimationSystem>();
  });
}

}  // namespace engine
