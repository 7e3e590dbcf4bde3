#pragma once
// ShotManager: the shutter inside the photo button's preview view. When its video (the player on the same
// object) reaches its end, the video stops and the preview view (`shotCamera`) is removed.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace engine {
class Camera;
class VideoPlayer;
}  // namespace engine

namespace game {

class ButtonShot;

class ShotManager : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ShotManager>& b);

  engine::Ref<engine::Camera> shotCamera;        // configured: the preview view removed when the shutter ends
  engine::Ref<engine::Camera> screenshotCamera;  // set by the button: the camera whose picture was taken
  engine::Ref<ButtonShot> button;                // set by the button
  engine::Ref<engine::VideoPlayer> movie;        // the shutter video, on the same object

  void awake() override;
  void onDestroy() override;

 private:
  void ended();
  int listener_ = -1;
};

}  // namespace game
