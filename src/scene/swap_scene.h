#pragma once
// The scene root: one per scene, on the scene's top object. It is the scene's service locator (save store,
// localisation, busy indicator, memory cleaner, coin shop, game services, back stack, input-profile manager,
// input stack) and runs the scene's transition steps when the scene manager enters or leaves the scene.
//
// Persistent services are found among the direct children of the scene manager's object, or made once from
// their resource and parented there, so every later root finds them again; per-scene services (the back
// stack, the input-profile manager) are made under the root and go with the scene. Without a scene manager
// every service is made under the root. A cached service that has been destroyed counts as missing.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/quality.h"
#include "scene/extended_behaviour.h"

namespace engine {
class Transform;
}

namespace game {

class BackStack;
class Destroyer;
class InputManager;
class InputStack;
class InternationalizationBase;
class MySceneManager;
class ObjectiveManager;
class PlayGames;
class Shop;
class SwapSceneAction;
class TextBoxShower;
class Wait;

class SwapScene : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<SwapScene>& b);

  // Configured.
  std::string sceneName;  // the name this scene is loaded by
  std::string internationalizationString = "internationalization";
  std::string backStackString = "backStack";
  std::string dataString = "data";
  std::string inputString = "input";
  std::string waiterString = "waiter";
  std::string destroyerString = "destroyer";
  std::string shopString = "shop";
  std::string playGamesString = "playGames";
  std::string touchManager = "TouchManager";
  std::shared_ptr<engine::AudioMixer> musicMixer;  // snapshots "WithMusic" and "WithoutMusic"
  engine::Ref<TextBoxShower> boxFallback;          // what the back key opens on an empty back stack
  engine::Ref<ObjectiveManager> objectiveManager;
  std::shared_ptr<engine::ShaderVariantCollection> shaderVariantCollection;
  bool canChangeSaving = true;    // entering the scene arms the save store's canChangeSaving
  bool recreateBackStack = true;  // false: the back stack is a persistent service

  // Run time.
  std::map<float, std::vector<engine::Ref<SwapSceneAction>>> actions;  // the steps by ascending level
  bool initialized = false;                                            // the creation step ran
  bool wasEnabled = false;

  // The current scene root and its services (the argument is not used).
  static SwapScene* GetScene(engine::Transform* t = nullptr);
  static Data* GetData(engine::Transform* t = nullptr);
  // The save store of `root`, or of the current scene root when none is given.
  static Data* DataOf(SwapScene* root) { return root ? root->data() : GetData(); }
  static Destroyer* GetDestroyer(engine::Transform* t = nullptr);
  // The first T on the current scene root's object or below it; none without a current root.
  template <class T>
  static T* FindInCurrent(bool includeInactive = false) {
    SwapScene* root = GetScene();
    return root ? root->object().template getComponentInChildren<T>(includeInactive) : nullptr;
  }

  // Services.
  Data* data();
  InternationalizationBase* internationalization();
  Wait* waiter();
  Destroyer* destroyer();
  Shop* shop();
  PlayGames* playGames();
  BackStack* backStack();
  InputManager* input();
  InputStack* inputStack();
  MySceneManager* manager();

  // Enters the scene: the fade-in pipeline; arms the store's canChangeSaving when this scene allows it.
  void swap();
  // Leaves the scene: the music snapshot at once, then the fade-out pipeline.
  void exitSwap();
  // Announces the scene: "changeScene" to the scene, the localisation object and the back stack.
  void setupScene();
  // The music mixer to the snapshot of the "game" record's music setting over `seconds`; nothing without a
  // mixer.
  void moveMixer(double seconds);
  // "babyAnimationEndedUp": passes "babyAnimationEnded" down to the whole scene.
  void babyAnimationEndedUp(std::string reference);

  // The fade pipeline: opening, the steps level by level, closing.
  engine::Routine fadeRoutine(bool fadeIn);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  // The first frame in which the root is enabled initialises the easing curves.
  void start() override;

 private:
  // The creation step, once.
  void creationStep();
  engine::Object* servicesParent();
  engine::Object* managerObject();
  // Where a service is looked for below the scene manager's object before one is made.
  enum class Lookup { none, children, descendants };
  // The cached service; else one found by `lookup` (among direct children a `Preferred` one before any other), else
  // one made from `resource` under the services parent (under the root when `underRoot`). Caches what it gives.
  template <class T, class Preferred = T>
  T* service(engine::Ref<T>& cache, const std::string& resource, Lookup lookup, bool underRoot = false);
  engine::Routine mixerRoutine();
  void startPipeline(bool fadeIn);
  // Exclusive mode with no input and the back key off.
  void closeInputs();

  engine::Ref<InputStack> currentStack_;
  engine::Ref<MySceneManager> _manager;
  engine::Ref<InternationalizationBase> _internationalization;
  engine::Ref<BackStack> _backStack;
  engine::Ref<Data> _data;
  engine::Ref<InputManager> _input;
  engine::Ref<Wait> _waiter;
  engine::Ref<Destroyer> _destroyer;
  engine::Ref<Shop> _shop;
  engine::Ref<PlayGames> _playGames;
  long pipelineRuns_ = 0;
  std::set<std::string> reportedServices_;  // service resources already reported missing
};

}  // namespace game
