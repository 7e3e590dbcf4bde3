#pragma once
// The photo button: on "clickAction" it renders a camera into a screen-sized picture and saves it as a JPEG
// into an album of the phone's gallery; when the picture is done it tells its receiver ("shot"). While
// `wait` is set a started picture waits; a request while a picture is under way is ignored.
#include <string>

#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "scene/extended_behaviour.h"

namespace engine {
class Camera;
}

namespace game {

class ButtonShot : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<ButtonShot>& b);

  // Configured.
  std::string basename = "screenshot {0:yyyy-MM-dd HH:mm:ss}";  // formatted with the local date and time
  std::string galleryName = "Nidora";
  engine::Ref<engine::Camera> shotCamera;  // the camera whose view is saved
  float time = 0.5f;                       // seconds before the picture counts as done
  bool wait = false;                       // while set, a started picture waits
  engine::Ref<engine::Object> receiver;    // gets "shot" when a picture is done; may be empty

  // Run time.
  bool inShot = false;  // a picture is under way
  engine::Ref<engine::Camera> defaultCamera;

  // "clickAction": takes a picture.
  void clickAction();
  // Takes a picture with the scene's main camera instead of shotCamera, which comes back afterwards.
  void ShotWithMainCamera();

 private:
  engine::Routine shot(bool withMainCamera);
  // The picture of `camera`, encoded as JPEG at quality 70, into the album.
  void savePicture(engine::Camera& camera);
};

}  // namespace game
