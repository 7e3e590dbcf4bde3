#pragma once
// Steps that switch listed components on when the scene is entered or off when it is left, all within the
// frame in which their level begins.
#include <vector>

#include "engine/ref.h"
#include "scene/swap_scene_action.h"
#include "scene/switches.h"

namespace game {

class EnableComponentsInFade : public SwapSceneAction {
 public:
  using Base = SwapSceneAction;
  static void describe(engine::TypeBuilder<EnableComponentsInFade>& b);
  std::vector<engine::Ref<engine::Behaviour>> components;
  engine::Routine fadeIn() override;
};

class DisableComponentsInFade : public SwapSceneAction {
 public:
  using Base = SwapSceneAction;
  static void describe(engine::TypeBuilder<DisableComponentsInFade>& b);
  std::vector<engine::Ref<engine::Behaviour>> components;
  engine::Routine fadeOut() override;
};

class SceneEnableBehaviours : public SwapSceneAction {
 public:
  using Base = SwapSceneAction;
  static void describe(engine::TypeBuilder<SceneEnableBehaviours>& b);
  std::vector<engine::Ref<engine::Behaviour>> behaviours;
  engine::Routine fadeIn() override;
};

// Activates the scene's content (the direct children of its object), then broadcasts
// "sceneCompletelyLoaded" to its hierarchy.
class EnableInScene : public SwapSceneAction {
 public:
  using Base = SwapSceneAction;
  static void describe(engine::TypeBuilder<EnableInScene>&) {}
  engine::Routine fadeIn() override;
};

}  // namespace game
