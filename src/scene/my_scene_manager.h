#pragma once
// The one persistent component that switches scenes. It sits on the object named "SceneManager" in the scene
// "Loader", survives every scene load with the objects tagged "DontDestroy" (and the persistent services
// parented under its object), keeps the current scene root, runs the start-up (game-services set-up, the first
// fade-in, the shadow quality) and carries out every scene change: fade-out of the current scene, unload,
// memory release, asynchronous load of the next scene, fade-in.
//
// One change runs at a time. A request while the old scene is still fading out restarts the change (the
// old root's fade-out starts again from its first level); a request that arrives once the old fade-out has
// closed is kept and carried out right after the new scene has been entered, the latest request winning.
// The manager's own scene is never loaded again: that would make a second manager and a second save store
// over the same files. A scene that is not there is refused at once (an error line; the current scene goes
// on); one that fails to load goes back to the previous scene, or, when there is none to go back to, ends
// the change with an error line so that the next request is carried out.
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace game {

class DataSync;
class SwapScene;

class MySceneManager : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MySceneManager>& b);

  // Configured.
  engine::Ref<SwapScene> firstScene;  // the root of the manager's own scene; the first current root
  std::string clientId;               // handed to the game-services client's first set-up
  std::string playGamesDataString = "playGames";
  std::string gameDataString = "game";
  engine::Ref<DataSync> dataSync;
  int shadowQualitySetting = 2;
  int notShadowQualitySetting = 7;

  // Run time.
  static engine::Ref<SwapScene> current;
  static engine::Ref<MySceneManager> sceneManager;
  static bool notificationsInitialized;
  std::string sceneLoadedString;  // the scene this manager loaded last; empty: none
  bool unloaded = false;          // the current root has reported the end of its fade-out
  bool forceUpdate = false;       // the next change forces a refresh of the cloud copy

  static MySceneManager* getManager();
  // The current root, else the first scene root among the active loaded objects.
  static SwapScene* getCurrent();
  // Clears the static state (between tests).
  static void resetStatics();

  // Changes to the scene named `next`.
  void loadScene(std::string next);
  void reload();
  void reloadAndForceUpdate();
  // The current root's fade-out has ended.
  void completeDisabled();
  // A new scene root registers at its creation.
  void sceneLoaded(SwapScene* scene);
  bool isSceneLoaded(const std::string& scene) const;
  // "startDataSync": starts the cloud copy's sync.
  void startDataSync(bool force);
  // Applies the shadow setting of the "game" record to the quality level; with a value, stores it first.
  void setupShadows(std::optional<bool> shadows = std::nullopt);
  // No scene is preloaded.
  void preLoadScene(std::string scene) {}
  // No local notification is scheduled on this platform.
  static void addDailyNotification(int secondsInTheDay, int id, const std::string& title, const std::string& text);
  static void addWeeklyNotification(int secondsInTheDay, int shiftDays, int id, const std::string& title,
                                    const std::string& text);
  static void addInternationalizedDailyNotification(int secondsInTheDay, int id, const std::string& title,
                                                    const std::string& text);
  static void addInternationalizedWeeklyNotification(int secondsInTheDay, int shiftDays, int id,
                                                     const std::string& title, const std::string& text);

  // The states of a change, for tests and the transcript.
  enum class Change { Idle, FadingOut, Unloading, Releasing, Loading, WaitingForRoot };
  Change change() const { return change_; }
  // A request kept until the running change has entered its scene.
  const std::optional<std::string>& queued() const { return queued_; }

  void awake() override;
  void start() override;

 private:
  engine::Routine loadSceneRoutine(std::string next);
  // The change is over: the request kept meanwhile, if any, is carried out.
  void endChange();
  std::string homeScene_;  // the scene the manager came with
  Change change_ = Change::Idle;
  std::optional<std::string> queued_;
};

}  // namespace game
