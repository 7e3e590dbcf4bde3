/*
 * Ties the life of the preview view to the shutter video: awake subscribes to the video's end, and
 * ended() stops the player and destroys the whole object that carries the camera.
 */
#include "baby/shot_manager.h"

#include "baby/button_shot.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/services/video_player.h"
#include "engine/world.h"

namespace game {

void ShotManager::describe(engine::TypeBuilder<ShotManager>& b) { b.field("shotCamera", &ShotManager::shotCamera); }

void ShotManager::awake() {
  movie = getComponent<engine::VideoPlayer>();
  if (engine::VideoPlayer* video = movie.get())
    listener_ = video->loopPointReached.add([this](engine::VideoPlayer&) { ended(); });
}

void ShotManager::onDestroy() {
  // The callback holds a bare `this`, so it is taken off a player that outlives this component.
  if (engine::VideoPlayer* video = movie.get(); video && listener_ >= 0) video->loopPointReached.remove(listener_);
}

void ShotManager::ended() {
  if (engine::VideoPlayer* video = movie.get()) video->stop();
  if (engine::Camera* view = shotCamera.get()) world().destroy(&view->object());
}

}  // namespace game
