#include "engine/registry.h"
#include "game.h"
#include "scene/back_button.h"
#include "scene/back_stack.h"
#include "scene/change_shadows.h"
#include "scene/destroyer.h"
#include "scene/dont_shut_down_screen.h"
#include "scene/easer_example.h"
#include "scene/enable_components_in_fade.h"
#include "scene/exit_from_scene.h"
#include "scene/extended_behaviour.h"
#include "scene/fade_canvas.h"
#include "scene/fade_scene.h"
#include "scene/fullscreen_fade.h"
#include "scene/fullscreen_plane.h"
#include "scene/go_back_action.h"
#include "scene/load_loader.h"
#include "scene/load_scene.h"
#include "scene/my_scene_manager.h"
#include "scene/reference.h"
#include "scene/scene_preloader.h"
#include "scene/skip_arrow.h"
#include "scene/swap_scene.h"
#include "scene/swap_scene_action.h"
#include "scene/swap_scene_after_time.h"
#include "scene/text_box_shower.h"
#include "scene/updater.h"
#include "scene/utilities.h"
#include "state/baby_status_data.h"

namespace game {
void registerSceneTypes(engine::Registry& registry) {
  registry.add<ExtendedBehaviour, engine::Behaviour>("ExtendedBehaviour");
  registry.add<SwapScene, ExtendedBehaviour>("SwapScene");
  registry.add<SwapSceneAction, engine::Behaviour>("SwapSceneAction");
  registry.add<Reference, engine::Behaviour>("Reference");
  registry.add<MySceneManager, engine::Behaviour>("MySceneManager");
  registry.add<LoadLoader, engine::Behaviour>("LoadLoader");
  registry.add<LoadScene, engine::Behaviour>("LoadScene");
  registry.add<SceneLoader, ExtendedBehaviour>("SceneLoader");
  registry.add<LoadExamples, engine::Behaviour>("LoadExamples");
  registry.add<DontShutDownScreen, engine::Behaviour>("DontShutDownScreen");
  registry.add<ChangeShadows, engine::Behaviour>("ChangeShadows");
  registry.add<BackStack, engine::Behaviour>("BackStack");
  registry.add<TextBoxShower, engine::Behaviour>("TextBoxShower");
  registry.add<TextBoxShowerSync, TextBoxShower>("TextBoxShowerSync");
  registry.add<BackButton, engine::Behaviour>("BackButton");
  registry.add<BackableObject, engine::Behaviour>("BackableObject");
  registry.add<GoBackAction, engine::Behaviour>("GoBackAction");
  registry.add<IntroPlayed, engine::Behaviour>("IntroPlayed");
  registry.add<ExitFromScene, ExtendedBehaviour>("ExitFromScene");
  registry.add<Exit, engine::Behaviour>("Exit");
  registry.add<Destroyer, engine::Behaviour>("Destroyer");
  registry.add<Updater, engine::Behaviour>("Updater");
  registry.add<UpdaterWaiter, engine::Behaviour>("UpdaterWaiter");
  registry.add<CallAtEndOfFrame, engine::Behaviour>("CallAtEndOfFrame");
  registry.add<FullscreenFade, engine::Behaviour>("FullscreenFade");
  registry.add<FullscreenPlane, engine::Behaviour>("FullscreenPlane");
  registry.add<FullscreenPlaneBackground, engine::Behaviour>("FullscreenPlaneBackground");
  registry.add<FadeCanvas, engine::Behaviour>("FadeCanvas");
  registry.add<Fade, engine::Behaviour>("Fade");
  registry.add<EaserExampleScene, engine::Behaviour>("EaserExampleScene");
  registry.add<EaserExampleSceneCube, engine::Behaviour>("EaserExampleSceneCube");
  registry.add<Generator, engine::Behaviour>("Generator");
  registry.add<EnableComponentsInFade, SwapSceneAction>("EnableComponentsInFade");
  registry.add<DisableComponentsInFade, SwapSceneAction>("DisableComponentsInFade");
  registry.add<SceneEnableBehaviours, SwapSceneAction>("SceneEnableBehaviours");
  registry.add<EnableInScene, SwapSceneAction>("EnableInScene");
  registry.add<FadeScene, SwapSceneAction>("FadeScene");
  registry.add<ScenePreloader, SwapSceneAction>("ScenePreloader");
  registry.add<SwapSceneAfterTime, SwapSceneAction>("SwapSceneAfterTime");
  registry.add<SwapSceneAfterTouch, SwapSceneAction>("SwapSceneAfterTouch");
  registry.add<SwapAfterVideo, engine::Behaviour>("SwapAfterVideo");
  registry.add<SkipArrow, ExtendedBehaviour>("SkipArrow");

  // The status record reports points to the game-services client of the current scene.
  BabyStatusData::playGamesLocator = [] {
    SwapScene* root = SwapScene::GetScene();
    return root ? root->playGames() : nullptr;
  };
}
}  // namespace game
