#pragma once
// Registration of the animation module: the Animation and Animator components, the "clip" and
// "animatorController" data kinds and the animation frame pass.
namespace engine {
class Registry;
void registerAnimationTypes(Registry& registry);
}  // namespace engine
