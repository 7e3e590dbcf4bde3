#pragma once
// The step that hands the scenes likely to come next to the scene manager for preloading.
#include <string>
#include <vector>

#include "scene/swap_scene_action.h"

namespace game {

class GameData;
class SwapScene;

// The game record of the save section `section` of the root's store, or none (a missing store or section is
// logged, naming the scene and the section).
GameData* gameRecordOf(SwapScene* root, const std::string& section);
// Whether the game can be continued by that record; false without one.
bool withAccountIn(SwapScene* root, const std::string& section);

class ScenePreloader : public SwapSceneAction {
 public:
  using Base = SwapSceneAction;
  static void describe(engine::TypeBuilder<ScenePreloader>& b);
  std::vector<std::string> scenes;
  std::vector<std::string> continueScenes;  // instead, when the game can be continued
  std::string game = "game";
  engine::Routine fadeIn() override;
};

}  // namespace game
