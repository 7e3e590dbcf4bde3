/*
 * Three routes to a scene change: two go through the current root's scene manager and one calls
 * the world directly.
 */
#include "scene/load_scene.h"

#include "engine/component_log.h"
#include "engine/world.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"

namespace game {

void LoadScene::describe(engine::TypeBuilder<LoadScene>& b) {
  b.field("sceneName", &LoadScene::sceneName).method("ActionSelected", &LoadScene::ActionSelected);
}

void LoadScene::ActionSelected() {
  // A bound call can reach a disabled component, so the enabled state is tested here.
  if (!enabled()) return;
  SwapScene* root = SwapScene::GetScene();
  MySceneManager* manager = root ? root->manager() : nullptr;
  // Unlike the inherited loadScene that SceneLoader uses, which silently does nothing, a missing
  // manager is logged with the wanted scene's name.
  if (!manager) {
    engine::logError(*this, "no scene manager to change to \"" + sceneName + "\"");
    return;
  }
  manager->loadScene(sceneName);
}

void SceneLoader::describe(engine::TypeBuilder<SceneLoader>& b) { b.method("Load", &SceneLoader::Load); }

void LoadExamples::describe(engine::TypeBuilder<LoadExamples>& b) {
  b.method("LoadExample", &LoadExamples::LoadExample);
}

void LoadExamples::LoadExample(std::string level) { world().loadScene(level); }

}  // namespace game
