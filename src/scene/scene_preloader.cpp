/*
 * Picks one of two scene lists during a fade in and asks the scene manager to preload each name in
 * it. A missing record selects `scenes`, and without a manager nothing is preloaded.
 */
#include "scene/scene_preloader.h"

#include "engine/log.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/game_data.h"

namespace game {

GameData* gameRecordOf(SwapScene* root, const std::string& section) {
  Data* store = root ? root->data() : nullptr;
  GameData* record = store ? store->getData<GameData>(section) : nullptr;
  if (!record)
    engine::Log::error("Scene \"" + (root ? root->sceneName : std::string()) + "\": no game record in section \"" +
                       section + "\"");
  return record;
}

bool withAccountIn(SwapScene* root, const std::string& section) {
  GameData* record = gameRecordOf(root, section);
  return record && record->withAccount;
}

void ScenePreloader::describe(engine::TypeBuilder<ScenePreloader>& b) {
  b.field("scenes", &ScenePreloader::scenes)
      .field("continueScenes", &ScenePreloader::continueScenes)
      .field("game", &ScenePreloader::game);
}

engine::Routine ScenePreloader::fadeIn() {
  SwapScene* root = swapScene();
  // An empty `continueScenes` ends the test early, so the record is not looked up and its absence
  // is not logged.
  const auto& chosen = !continueScenes.empty() && withAccountIn(root, game) ? continueScenes : scenes;
  if (MySceneManager* m = root ? root->manager() : nullptr)
    for (const std::string& name : chosen) m->preLoadScene(name);
  // Makes the function a coroutine; it ends without yielding, so it holds up no frame.
  co_return;
}

}  // namespace game
