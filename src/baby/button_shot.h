#pragma once
// The photo button: on "clickAction" it renders a camera into a screen-sized picture and saves it as a JPEG
// into an album of the phone's gallery, then shows it in a preview view (made from `showShotCamera` for each
// picture) behind the shutter, whose end removes the view; when the picture is done it tells its receiver
// ("shot"). While `wait` is set a started picture waits; a request while a picture is under way is ignored.
#include <memory>
#include <string>

#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "scene/extended_behaviour.h"

namespace engine {
class AudioSource;
class Camera;
class Renderer;
class TemplateResource;
class Texture2D;
}  // namespace engine

namespace game {

class ShotManager;

class ButtonShot : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<ButtonShot>& b);

  // Configured.
  std::string basename = "screenshot {0:yyyy-MM-dd HH:mm:ss}";  // formatted with the local date and time
  std::string galleryName = "Nidora";
  engine::Ref<engine::Camera> shotCamera;                    // the camera whose view is saved
  float time = 0.5f;                                         // seconds before the picture counts as done
  bool wait = false;                                         // while set, a started picture waits
  engine::Ref<engine::Object> receiver;                      // gets "shot" when a picture is done; may be empty
  std::shared_ptr<engine::TemplateResource> showShotCamera;  // the preview view, made for each picture
  int referenceRenderer = 15;  // the Reference number of the preview renderer inside the preview view

  // Run time.
  bool inShot = false;  // a picture is under way
  engine::Ref<engine::Camera> defaultCamera;
  engine::Ref<engine::Camera> currentShotCamera;  // the preview view of the current picture
  engine::Ref<engine::Renderer> shotRenderer;     // the preview renderer
  engine::Ref<ShotManager> diaframma;             // the shutter of the current preview view
  engine::Ref<engine::AudioSource> audio;         // the shutter sound, on the same object

  // "clickAction": takes a picture.
  void clickAction();
  // Takes a picture with the scene's main camera instead of shotCamera, which comes back afterwards.
  void ShotWithMainCamera();

  void awake() override;

 private:
  engine::Routine shot(bool withMainCamera);
  // A new preview view in place of the one left from an earlier picture.
  void makePreview();
  // The picture of `camera`, encoded as JPEG at quality 70, into the album; the picture.
  std::shared_ptr<engine::Texture2D> savePicture(engine::Camera& camera);
  // The shutter over the screen's width, its sound, and the picture in the preview.
  void showShutter(const std::shared_ptr<engine::Texture2D>& picture);
};

}  // namespace game
