/*
 * Carries out the two button actions around the rails walk: one asks a scene manager to load the
 * scene named on the button, the other tells the walk's mover to swap scenes, and each logs an
 * error when its partner cannot be found.
 */
#include "minigames/walk_buttons.h"

#include "engine/component_log.h"
#include "minigames/buggy_mover.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"

namespace game {

void ButtonBuggy::describe(engine::TypeBuilder<ButtonBuggy>& b) {
  b.field("buggyScene", &ButtonBuggy::buggyScene).method("clickAction", &ButtonBuggy::clickAction);
}

void ButtonBuggy::clickAction() {
  SwapScene* root = SwapScene::GetScene();
  // A SwapScene in place decides which manager is used; only without one is the manager asked for
  // directly.
  MySceneManager* manager = root ? root->manager() : MySceneManager::getManager();
  if (!manager) {
    engine::logError(*this, "no scene manager to change to \"" + buggyScene + "\"");
    return;
  }
  manager->loadScene(buggyScene);
}

void LoadSceneBuggy::describe(engine::TypeBuilder<LoadSceneBuggy>& b) {
  b.field("buggyMover", &LoadSceneBuggy::buggyMover).method("ActionSelected", &LoadSceneBuggy::ActionSelected);
}

void LoadSceneBuggy::ActionSelected() {
  if (!enabled()) return;
  if (BuggyMover* walk = buggyMover.get()) walk->swapScene();
  else engine::logError(*this, "no pram walk to end (buggyMover)");
}

}  // namespace game
