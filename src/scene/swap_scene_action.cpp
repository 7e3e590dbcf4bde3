/*
 * Runs a step by picking one of two routines by direction and relaying its yields one by one.
 */
#include "scene/swap_scene_action.h"

#include "scene/swap_scene.h"

namespace game {

void SwapSceneAction::describe(engine::TypeBuilder<SwapSceneAction>& b) { b.field("level", &SwapSceneAction::level); }

SwapScene* SwapSceneAction::swapScene() {
  if (!swapScene_) swapScene_ = getComponent<SwapScene>();
  return swapScene_.get();
}

engine::Routine SwapSceneAction::fade(bool isFadeIn) {
  engine::Routine inner = isFadeIn ? fadeIn() : fadeOut();
  while (inner.next()) {
    if (std::holds_alternative<std::monostate>(inner.current())) co_yield nullptr;
    else co_yield engine::YieldedValue{};  // the pipeline holds any value for one frame, whatever it is
  }
}

// Both defaults end without a yield, so a step may override one direction and leave the other
// empty.
engine::Routine SwapSceneAction::fadeIn() { co_return; }
engine::Routine SwapSceneAction::fadeOut() { co_return; }

}  // namespace game
