#pragma once
// Loader steps that move on to the next scene: after a time, or after a fresh touch once the objects that
// invite the tap are shown. SwapAfterVideo lets the end of a video do the same.
#include <string>

#include "engine/ref.h"
#include "engine/services/video_player.h"
#include "scene/swap_scene_action.h"

namespace game {

class SwapSceneAfterTime : public SwapSceneAction {
 public:
  using Base = SwapSceneAction;
  static void describe(engine::TypeBuilder<SwapSceneAfterTime>& b);
  float time = 4;  // seconds of game time
  std::string sceneName;
  std::string continueSceneName;  // instead, when set and the game can be continued
  std::string game = "game";
  engine::Routine fadeIn() override;
};

class SwapSceneAfterTouch : public SwapSceneAction {
 public:
  using Base = SwapSceneAction;
  static void describe(engine::TypeBuilder<SwapSceneAfterTouch>& b);
  std::string sceneName;
  engine::Ref<engine::Object> dummy;  // when set, touches count only once it is active
  bool swapping = false;              // a change was requested; there is never a second one

  engine::Routine fadeIn() override;
  // Changes to sceneName once.
  void swapWithMessage();

 private:
  unsigned fingersDown();
};

// Sends "swapWithMessage" up through its parents when the video player on its object reaches the clip's end.
class SwapAfterVideo : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SwapAfterVideo>&) {}
  void awake() override;
  void onDestroy() override;

 private:
  engine::Ref<engine::VideoPlayer> player_;
  int subscription_ = -1;
};

}  // namespace game
