/*
 * A single menu action with two outcomes, chosen by whether a scene name is configured: without
 * one it closes the box through the back stack, with one it asks the current root's scene manager
 * for a change.
 */
#include "scene/go_back_action.h"

#include "scene/back_stack.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "scene/text_box_shower.h"

namespace game {

void GoBackAction::describe(engine::TypeBuilder<GoBackAction>& b) {
  b.field("shower", &GoBackAction::shower)
      .field("sceneName", &GoBackAction::sceneName)
      .field("introSceneName", &GoBackAction::introSceneName)
      .method("ActionSelected", &GoBackAction::ActionSelected);
}

void GoBackAction::ActionSelected() {
  if (sceneName.empty()) {
    if (BackStack* stack = BackStack::getBackStack())
      if (TextBoxShower* box = shower.get()) stack->goBack(box);
    return;
  }
  SwapScene* root = SwapScene::GetScene();
  MySceneManager* manager = root ? root->manager() : nullptr;
  if (!manager) return;
  // Nothing here sets the played flag; IntroPlayed::start does. Until then, each selection leads
  // to the intro when one is named.
  manager->loadScene(!introSceneName.empty() && !IntroPlayed::played ? introSceneName : sceneName);
}

}  // namespace game
