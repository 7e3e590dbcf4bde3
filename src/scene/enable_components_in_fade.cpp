/*
 * Scene transition steps that switch components or child objects in fadeIn() or fadeOut(). Each
 * routine does its work and returns without yielding, so it never spans frames.
 */
#include "scene/enable_components_in_fade.h"

#include "engine/object.h"

namespace game {

void EnableComponentsInFade::describe(engine::TypeBuilder<EnableComponentsInFade>& b) {
  b.field("components", &EnableComponentsInFade::components);
}
engine::Routine EnableComponentsInFade::fadeIn() {
  switchBehaviours(components, true);
  co_return;
}

void DisableComponentsInFade::describe(engine::TypeBuilder<DisableComponentsInFade>& b) {
  b.field("components", &DisableComponentsInFade::components);
}
engine::Routine DisableComponentsInFade::fadeOut() {
  switchBehaviours(components, false);
  co_return;
}

void SceneEnableBehaviours::describe(engine::TypeBuilder<SceneEnableBehaviours>& b) {
  b.field("behaviours", &SceneEnableBehaviours::behaviours);
}
engine::Routine SceneEnableBehaviours::fadeIn() {
  switchBehaviours(behaviours, true);
  co_return;
}

engine::Routine EnableInScene::fadeIn() {
  // The children are activated before the broadcast, so the content is already switched on when
  // "sceneCompletelyLoaded" goes out.
  for (engine::Object* child : object().children()) child->setActive(true);
  broadcastMessage("sceneCompletelyLoaded");
  co_return;
}

}  // namespace game
