/*
 * Holds a scene's fade-in open until a time has passed or a fresh touch arrives, then asks the
 * scene manager for the next scene. The touch step can also be ended from outside, by the message
 * a finished video sends upwards, and one flag lets just the first request through. Without a root
 * or a manager nothing is loaded.
 */
#include "scene/swap_scene_after_time.h"

#include "engine/object.h"
#include "engine/world.h"
#include "input/input_stack.h"
#include "scene/my_scene_manager.h"
#include "scene/scene_preloader.h"
#include "scene/swap_scene.h"

namespace game {
namespace {

void changeSceneFrom(SwapScene* root, const std::string& target) {
  if (MySceneManager* m = root ? root->manager() : nullptr) m->loadScene(target);
}

}  // namespace

void SwapSceneAfterTime::describe(engine::TypeBuilder<SwapSceneAfterTime>& b) {
  b.field("time", &SwapSceneAfterTime::time)
      .field("sceneName", &SwapSceneAfterTime::sceneName)
      .field("continueSceneName", &SwapSceneAfterTime::continueSceneName)
      .field("game", &SwapSceneAfterTime::game);
}

engine::Routine SwapSceneAfterTime::fadeIn() {
  SwapScene* root = swapScene();
  const std::string target = !continueSceneName.empty() && withAccountIn(root, game) ? continueSceneName : sceneName;
  // Counted by the clock because fade() turns a timed wait into a one-frame hold: with time 4 and
  // a start at 10, the loop ends in the first frame at 14 or later.
  const double start = world().time();
  while (world().time() - start < time) co_yield engine::WaitEndOfFrame{};
  changeSceneFrom(swapScene(), target);
}

void SwapSceneAfterTouch::describe(engine::TypeBuilder<SwapSceneAfterTouch>& b) {
  b.field("sceneName", &SwapSceneAfterTouch::sceneName)
      .field("dummy", &SwapSceneAfterTouch::dummy)
      .method("swapWithMessage", &SwapSceneAfterTouch::swapWithMessage);
}

unsigned SwapSceneAfterTouch::fingersDown() {
  SwapScene* root = swapScene();
  InputStack* stack = root ? root->inputStack() : nullptr;
  return stack ? stack->touchCount() : 0;
}

engine::Routine SwapSceneAfterTouch::fadeIn() {
  co_yield engine::WaitEndOfFrame{};
  while (fingersDown() > 0) co_yield engine::WaitEndOfFrame{};  // a finger held from before must lift first
  // Tested again on each pass, so the wait also ends if the object is destroyed meanwhile.
  if (dummy)
    while (dummy && !dummy->activeInHierarchy()) co_yield engine::WaitEndOfFrame{};
  while (fingersDown() == 0) co_yield engine::WaitEndOfFrame{};
  swapWithMessage();
}

void SwapSceneAfterTouch::swapWithMessage() {
  if (swapping) return;
  swapping = true;
  changeSceneFrom(swapScene(), sceneName);
}

void SwapAfterVideo::awake() {
  engine::VideoPlayer* player = getComponent<engine::VideoPlayer>();
  if (!player) return;
  player_ = player;
  subscription_ =
      player->loopPointReached.add([this](engine::VideoPlayer&) { sendMessageUpwards("swapWithMessage", {}, true); });
}

void SwapAfterVideo::onDestroy() {
  // The callback captures this, so it must not outlive the component.
  if (engine::VideoPlayer* player = player_.get()) player->loopPointReached.remove(subscription_);
}

}  // namespace game
