/*
 * Ties the scene component types to the text names they are registered under and installs a
 * callback for the status record. Components go through the given registry, while animator state
 * behaviours go through a separate engine function that is not handed that registry. The callback
 * is stored in a static member of BabyStatusData, so it is shared by the whole program. It needs a
 * scene root only when it is called, not while the types are being registered.
 */
#include "engine/registry.h"
#include "game.h"
#include "scene/audio_loop.h"
#include "scene/audio_players.h"
#include "scene/back_button.h"
#include "scene/back_stack.h"
#include "scene/background_audio.h"
#include "scene/border.h"
#include "scene/camera_followers.h"
#include "scene/camera_rotation.h"
#include "scene/change_shadows.h"
#include "scene/destroyer.h"
#include "scene/dont_shut_down_screen.h"
#include "scene/easer_example.h"
#include "scene/enable_components_in_fade.h"
#include "scene/enable_objects.h"
#include "scene/exit_from_scene.h"
#include "scene/extended_behaviour.h"
#include "scene/fade_canvas.h"
#include "scene/fade_scene.h"
#include "scene/fix_rotation.h"
#include "scene/fullscreen_fade.h"
#include "scene/fullscreen_plane.h"
#include "scene/go_back_action.h"
#include "scene/load_loader.h"
#include "scene/load_scene.h"
#include "scene/my_scene_manager.h"
#include "scene/observe.h"
#include "scene/reference.h"
#include "scene/relays_animator.h"
#include "scene/relays_contact.h"
#include "scene/relays_message.h"
#include "scene/rendering_components.h"
#include "scene/scene_preloader.h"
#include "scene/setup_order.h"
#include "scene/show_objects.h"
#include "scene/skip_arrow.h"
#include "scene/smooth_rotate.h"
#include "scene/swap_scene.h"
#include "scene/swap_scene_action.h"
#include "scene/swap_scene_after_time.h"
#include "scene/text_box_shower.h"
#include "scene/updater.h"
#include "scene/utilities.h"
#include "state/baby_status_data.h"

namespace game {
// Each text is a literal separate from the template argument, and the compiler does not compare
// the two. Renaming a class therefore leaves its registered text as it was, and a copied line with
// only one half changed still compiles. `registry` is borrowed for the call; the callback set at
// the end does not capture it.
void registerSceneTypes(engine::Registry& registry) {
  registry.add<ExtendedBehaviour>("ExtendedBehaviour");
  // The root describes its service resource names as fields, swap, exitSwap and setupScene as
  // methods, and fadeRoutine as a routine. Its service lookups name C++ types rather than the text
  // given here.
  registry.add<SwapScene>("SwapScene");
  // The root collects its steps with getComponents<SwapSceneAction>() and groups them by level, so
  // a derived step such as ScenePreloader takes part through this base.
  registry.add<SwapSceneAction>("SwapSceneAction");
  registry.add<Reference>("Reference");
  // A root looks for this component on the object named "SceneManager" during its creation step.
  // That is an object name, separate from the type text registered here.
  registry.add<MySceneManager>("MySceneManager");
  registry.add<LoadLoader>("LoadLoader");
  registry.add<LoadScene>("LoadScene");
  registry.add<SceneLoader>("SceneLoader");
  registry.add<LoadExamples>("LoadExamples");
  registry.add<DontShutDownScreen>("DontShutDownScreen");
  registry.add<ChangeShadows>("ChangeShadows");
  registry.add<BackStack>("BackStack");
  registry.add<TextBoxShower>("TextBoxShower");
  registry.add<TextBoxShowerSync>("TextBoxShowerSync");
  registry.add<BackButton>("BackButton");
  registry.add<BackableObject>("BackableObject");
  registry.add<GoBackAction>("GoBackAction");
  registry.add<IntroPlayed>("IntroPlayed");
  registry.add<ExitFromScene>("ExitFromScene");
  registry.add<Exit>("Exit");
  // Fetched through SwapScene::destroyer(), which makes one from a resource when the manager has
  // none among its direct children.
  registry.add<Destroyer>("Destroyer");
  registry.add<Updater>("Updater");
  registry.add<UpdaterWaiter>("UpdaterWaiter");
  registry.add<CallAtEndOfFrame>("CallAtEndOfFrame");
  registry.add<BackgroundAudio>("BackgroundAudio");
  registry.add<AudioLoop>("AudioLoop");
  registry.add<AudioLoopSimple>("AudioLoopSimple");
  // The text repeats the class name letter for letter, lower-case initial included.
  registry.add<playMusic>("playMusic");
  registry.add<WhenAudioFinish>("WhenAudioFinish");
  registry.add<PlayAudioClip>("PlayAudioClip");
  registry.add<AudioVideoPlay>("AudioVideoPlay");
  // State behaviours use the free function instead of registry.add, so these names are not added
  // through `registry`.
  engine::registerStateBehaviour<PlayAudioClipBehaviour>("PlayAudioClipBehaviour");
  engine::registerStateBehaviour<PlaySpecificAudioClipBehaviour>("PlaySpecificAudioClipBehaviour");
  registry.add<FullscreenFade>("FullscreenFade");
  registry.add<FullscreenPlane>("FullscreenPlane");
  registry.add<FullscreenPlaneBackground>("FullscreenPlaneBackground");
  registry.add<FadeCanvas>("FadeCanvas");
  registry.add<Fade>("Fade");
  registry.add<EaserExampleScene>("EaserExampleScene");
  registry.add<EaserExampleSceneCube>("EaserExampleSceneCube");
  registry.add<Generator>("Generator");
  registry.add<EnableComponentsInFade>("EnableComponentsInFade");
  registry.add<DisableComponentsInFade>("DisableComponentsInFade");
  registry.add<SceneEnableBehaviours>("SceneEnableBehaviours");
  registry.add<EnableInScene>("EnableInScene");
  registry.add<FadeScene>("FadeScene");
  // Describes `scenes`, `continueScenes` and `game`; the last starts as "game" and names the
  // section read to choose between the two lists.
  registry.add<ScenePreloader>("ScenePreloader");
  registry.add<SwapSceneAfterTime>("SwapSceneAfterTime");
  registry.add<SwapSceneAfterTouch>("SwapSceneAfterTouch");
  registry.add<SwapAfterVideo>("SwapAfterVideo");
  registry.add<SkipArrow>("SkipArrow");
  registry.add<CameraRotation>("CameraRotation");
  registry.add<ButtonRotation>("ButtonRotation");
  registry.add<ButtonRotationDrag>("ButtonRotationDrag");
  registry.add<ButtonRotationOperation>("ButtonRotationOperation");
  registry.add<ButtonRotationAccepter>("ButtonRotationAccepter");
  registry.add<CopyCamera>("CopyCamera");
  registry.add<CameraSpringInCollider>("CameraSpringInCollider");
  registry.add<CameraToga>("CameraToga");
  registry.add<LookAtCamera>("LookAtCamera");
  registry.add<LookAt>("LookAt");
  registry.add<RotatedLookAt>("RotatedLookAt");
  registry.add<Billboard>("Billboard");
  registry.add<Observe>("Observe");
  registry.add<FixRotation>("FixRotation");
  // An abstract base: targetRotation() is pure virtual, so no object of exactly this type can
  // exist. SmoothRotate and SmoothLookAt supply the target, while this type describes the shared
  // `duration` and `fov`.
  registry.add<SmoothCameraBlend>("SmoothCameraBlend");
  registry.add<SmoothRotate>("SmoothRotate");
  registry.add<SmoothLookAt>("SmoothLookAt");
  registry.add<RotateObject>("RotateObject");
  registry.add<FollowPosition>("FollowPosition");
  registry.add<FollowEnabling>("FollowEnabling");
  // Exposes setOrder, which changes only world z: with correction 0.5, setOrder(2) gives z = 2.5.
  // Repeated calls replace the depth rather than add to it.
  registry.add<SetupOrder>("SetupOrder");
  // Describes no fields or methods; the component's presence is all the information it carries.
  registry.add<SkipMaterialSettings>("SkipMaterialSettings");
  registry.add<EnableObjects>("EnableObjects");
  registry.add<StartAnimation>("StartAnimation");
  registry.add<ScalaHuman>("ScalaHuman");
  // Describes showOnly, which hides the other direct children before activating its argument. A
  // null argument hides every direct child and shows nothing.
  registry.add<ShowObjects>("ShowObjects");
  // Describes nothing, so the generator's state is not a described field. Each getSeed() advances
  // that one state, so the seed a caller gets depends on how many calls came before.
  registry.add<SeedGenerator>("SeedGenerator");

  // Outline borders and rendering set-ups.
  registry.add<Border>("Border");
  registry.add<CrossFadeFloat>("CrossFadeFloat");
  registry.add<SetupMaterialAlpha>("SetupMaterialAlpha");
  registry.add<CombineMeshes>("CombineMeshes");
  registry.add<AnimateTexture>("AnimateTexture");
  registry.add<MatchTimeOfTheDay>("MatchTimeOfTheDay");
  registry.add<RandomDeformator>("RandomDeformator");
  registry.add<ChangeMaterial>("ChangeMaterial");
  registry.add<ChangeTexture>("ChangeTexture");
  registry.add<ChangeMaterialImage>("ChangeMaterialImage");
  registry.add<ChangeMaterialWithPlatform>("ChangeMaterialWithPlatform");
  registry.add<SetupScreenTexture>("SetupScreenTexture");
  registry.add<BackgroundRowList>("BackgroundRowList");
  registry.add<CopyModel>("CopyModel");
  registry.add<TestVisibility>("TestVisibility");
  registry.add<Emission>("Emission");
  registry.add<DynamicGISetup>("DynamicGISetup");
  registry.add<RecalculateLighting>("RecalculateLighting");
  registry.add<GetCameraTexture>("GetCameraTexture");
  registry.add<RenderWithMaterialCamera>("RenderWithMaterialCamera");
  // Relays: animator state behaviours and drivers, contact and placement relays, data holders, message,
  // scene-event and object relays.
  engine::registerStateBehaviour<SendMessageInBehaviour>("SendMessageInBehaviour");
  engine::registerStateBehaviour<ChangeFloatParameterBehaviour>("ChangeFloatParameterBehaviour");
  engine::registerStateBehaviour<RandomAnimationClips>("RandomAnimationClips");
  engine::registerStateBehaviour<DestroyAfter>("DestroyAfter");
  engine::registerStateBehaviour<HideAfter>("HideAfter");
  engine::registerStateBehaviour<resume>("resume");
  registry.add<SetBoolInAnimator>("SetBoolInAnimator");
  registry.add<AnimatorParameter>("AnimatorParameter");
  registry.add<SetTriggerOnEnable>("SetTriggerOnEnable");
  registry.add<DoWithBoolInAnimator>("DoWithBoolInAnimator");
  registry.add<ControlTimeAnimator>("ControlTimeAnimator");
  registry.add<TriggerAtVideoEnd>("TriggerAtVideoEnd");
  registry.add<TriggerOnTouch>("TriggerOnTouch");
  registry.add<SampleAnimation>("SampleAnimation");
  registry.add<SampleAnimationAbsolute>("SampleAnimationAbsolute");
  registry.add<DuplicateControllerAnimator>("DuplicateControllerAnimator");
  registry.add<StartAnimationInInstance>("StartAnimationInInstance");
  registry.add<ContactRelay>("ContactRelay");
  registry.add<TriggerWhenEntering>("TriggerWhenEntering");
  registry.add<SetFloatParameterWhenEntering>("SetFloatParameterWhenEntering");
  registry.add<RecursiveAnimatorRelay>("RecursiveAnimatorRelay");
  registry.add<RecursiveTriggerWhenEntering>("RecursiveTriggerWhenEntering");
  registry.add<RecursiveSetFloatParameterWhenEntering>("RecursiveSetFloatParameterWhenEntering");
  registry.add<ActivateWhenEntering>("ActivateWhenEntering");
  registry.add<ActionWhenEntering>("ActionWhenEntering");
  registry.add<WhenTriggerChange>("WhenTriggerChange");
  registry.add<Cancellami>("Cancellami");
  registry.add<RescanAll>("RescanAll");
  registry.add<TemplateList>("TemplateList");
  registry.add<CentralBox>("CentralBox");
  registry.add<Ball>("Ball");
  registry.add<ChangeAnimationAfterSeconds>("ChangeAnimationAfterSeconds");
  registry.add<NewBehaviourScript>("NewBehaviourScript");
  registry.add<DemoBehaviour>("DemoBehaviour");
  registry.add<BroadcastMessage>("BroadcastMessage");
  registry.add<RouteMessagesToObject>("RouteMessagesToObject");
  registry.add<ActionSelectedProxy>("ActionSelectedProxy");
  registry.add<SignalPostRendering>("SignalPostRendering");
  registry.add<EnableOnDraggedObject>("EnableOnDraggedObject");
  registry.add<ShowOnly>("ShowOnly");
  registry.add<OnAwake>("OnAwake");
  registry.add<OnEnableDisable>("OnEnableDisable");
  registry.add<TriggableEvent>("TriggableEvent");
  registry.add<ExecuteNumberedEvents>("ExecuteNumberedEvents");
  registry.add<TestString>("TestString");
  registry.add<WhenPointerClicked>("WhenPointerClicked");
  registry.add<SelectSelectable>("SelectSelectable");
  registry.add<TriggerButtonWithKey>("TriggerButtonWithKey");
  registry.add<ActionWhenDataOnThreshold>("ActionWhenDataOnThreshold");
  registry.add<ShowRandom>("ShowRandom");
  registry.add<AutoDestroy>("AutoDestroy");
  registry.add<DestroyHelper>("DestroyHelper");
  registry.add<DisableOnPlatform>("DisableOnPlatform");

  // The status record reports points to the game-services client of the current scene.
  BabyStatusData::playGamesLocator = [] {
    // Looked up at call time, not at registration, so after a scene change the callback follows
    // the new current root. The lambda captures nothing and so holds no pointer to a root that may
    // since be gone.
    SwapScene* root = SwapScene::GetScene();
    // playGames() returns the cached service, else searches the manager's descendants, else makes
    // one from the resource, so a call may create an object. The result is null without a current
    // root or when the resource gives no such component.
    return root ? root->playGames() : nullptr;
  };
}
}  // namespace game
