#include "engine/registry.h"
#include "game.h"
#include "scene/back_stack.h"
#include "scene/change_shadows.h"
#include "scene/destroyer.h"
#include "scene/dont_shut_down_screen.h"
#include "scene/extended_behaviour.h"
#include "scene/fullscreen_fade.h"
#include "scene/load_loader.h"
#include "scene/load_scene.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "scene/swap_scene_action.h"
#include "scene/text_box_shower.h"

namespace game {
void registerSceneTypes(engine::Registry& registry) {
  registry.add<ExtendedBehaviour, engine::Behaviour>("ExtendedBehaviour");
  registry.add<SwapScene, ExtendedBehaviour>("SwapScene");
  registry.add<SwapSceneAction, engine::Behaviour>("SwapSceneAction");
  registry.add<MySceneManager, engine::Behaviour>("MySceneManager");
  registry.add<LoadLoader, engine::Behaviour>("LoadLoader");
  registry.add<LoadScene, engine::Behaviour>("LoadScene");
  registry.add<SceneLoader, ExtendedBehaviour>("SceneLoader");
  registry.add<LoadExamples, engine::Behaviour>("LoadExamples");
  registry.add<DontShutDownScreen, engine::Behaviour>("DontShutDownScreen");
  registry.add<ChangeShadows, engine::Behaviour>("ChangeShadows");
  registry.add<BackStack, engine::Behaviour>("BackStack");
  registry.add<TextBoxShower, engine::Behaviour>("TextBoxShower");
  registry.add<Destroyer, engine::Behaviour>("Destroyer");
  registry.add<FullscreenFade, engine::Behaviour>("FullscreenFade");
}
}  // namespace game
