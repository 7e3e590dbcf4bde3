/*
 * Takes a picture with a camera, stores it in the gallery and shows it behind a shutter. Both
 * public requests start the routine shot, which runs the steps in order over several frames:
 * makePreview builds the view, savePicture renders and stores, showShutter displays, and the
 * receiver is told. The flag inShot is shared by all the running routines and lets one picture
 * through at a time. The references to the preview's camera, renderer and shutter are renewed for
 * each picture, and the steps that use them cope with their being empty.
 */
#include "baby/button_shot.h"

#include "baby/shot_manager.h"
#include "engine/app.h"
#include "engine/audio/audio_source.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/services/gallery.h"
#include "engine/world.h"
#include "scene/reference.h"

namespace game {

void ButtonShot::describe(engine::TypeBuilder<ButtonShot>& b) {
  b.field("basename", &ButtonShot::basename)
      .field("galleryName", &ButtonShot::galleryName)
      .field("shotCamera", &ButtonShot::shotCamera)
      .field("time", &ButtonShot::time)
      .field("wait", &ButtonShot::wait)
      .field("receiver", &ButtonShot::receiver)
      .field("showShotCamera", &ButtonShot::showShotCamera)
      .field("referenceRenderer", &ButtonShot::referenceRenderer)
      .method("clickAction", &ButtonShot::clickAction)
      .method("ShotWithMainCamera", &ButtonShot::ShotWithMainCamera);
}

void ButtonShot::awake() { audio = getComponent<engine::AudioSource>(); }

void ButtonShot::clickAction() { startRoutine(shot(false)); }

void ButtonShot::ShotWithMainCamera() { startRoutine(shot(true)); }

// The references are cleared before the early returns, so a picture without a preview view cannot
// reach the renderer or shutter of an earlier one.
void ButtonShot::makePreview() {
  if (engine::Camera* old = currentShotCamera.get()) world().destroy(&old->object());
  currentShotCamera.reset();
  shotRenderer.reset();
  diaframma.reset();
  if (!showShotCamera) return;
  engine::Object* view = world().instantiate(*showShotCamera);
  if (!view) return;
  currentShotCamera = view->getComponentInChildren<engine::Camera>(true);
  // The renderer is reached through the view's Reference component with the configured number. If
  // it is not found, the error is logged and the picture is still taken and saved, only not shown.
  if (Reference* r = Reference::find(*view, referenceRenderer))
    if (engine::Object* o = r->referenced.get()) shotRenderer = o->getComponent<engine::Renderer>();
  if (!shotRenderer)
    engine::Log::error("ButtonShot on " + object().path() + ": the preview view has no renderer with reference " +
                       std::to_string(referenceRenderer));
  if (ShotManager* shutter = view->getComponentInChildren<ShotManager>(true)) {
    diaframma = shutter;
    // The shutter receives the value shotCamera has now, so a switch to the main camera must
    // happen before makePreview runs.
    shutter->screenshotCamera = shotCamera;
    shutter->button = this;
  }
}

void ButtonShot::showShutter(const std::shared_ptr<engine::Texture2D>& picture) {
  if (ShotManager* shutter = diaframma.get()) {
    engine::Camera* view = currentShotCamera.get();
    if (engine::Renderer* r = shutter->getComponent<engine::Renderer>(); r && view) {
      engine::Transform& t = shutter->object().transform();
      // The scale goes back to 1 before measuring, otherwise the factor computed below would build
      // on an earlier one.
      t.setLocalScale({1, 1, 1});
      const engine::Bounds b = r->bounds();
      const float x = b.max().x;
      // Where the preview camera sees the right screen edge, at the height and depth of the shutter's edge.
      engine::Vec3 edge = view->worldToScreenPoint({x, b.center.y, b.center.z});
      edge.x = static_cast<float>(view->pixelWidth());
      const float c = view->screenToWorldPoint(edge).x;
      // The factor is the screen edge over the shutter's edge, both as world x: an edge at 2 with
      // the screen edge at 3 gives 1.5. This presumes a shutter centred on x = 0. An edge at 0 is
      // skipped to avoid dividing by zero.
      if (x != 0) t.setLocalScale(engine::Vec3(c / x));
    }
    shutter->object().setActive(true);
    shutter->setEnabled(true);
  }
  if (engine::AudioSource* a = audio.get()) a->play();
  if (engine::Renderer* r = shotRenderer.get(); r && picture)
    if (auto m = r->material()) m->setMainTexture(picture);
}

std::shared_ptr<engine::Texture2D> ButtonShot::savePicture(engine::Camera& camera) {
  const engine::App& app = world().app();
  auto target = std::make_shared<engine::RenderTexture>(app.screenWidth, app.screenHeight, 24);
  camera.targetTexture = target;
  camera.render();
  // readPixels takes its pixels from the active render texture, so the target has to be active
  // before the read below.
  engine::RenderTexture::active = target;
  auto picture =
      std::make_shared<engine::Texture2D>(app.screenWidth, app.screenHeight, engine::TextureFormat::RGB24, false);
  picture->readPixels({0, 0, static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)}, 0, 0);
  // Both settings are cleared after the read, so later rendering does not go into this picture's
  // target.
  camera.targetTexture.reset();
  engine::RenderTexture::active.reset();
  const std::string name = engine::format(basename, world().clock().localNow()) + ".jpg";
  // A failed save is only logged; the picture is returned either way and still appears in the
  // preview.
  if (!world().service<engine::Gallery>().saveImage(galleryName, name, picture->encodeToJPG(70)))
    engine::Log::warning("ButtonShot on " + object().path() + ": the picture \"" + name +
                         "\" could not be saved into the album \"" + galleryName + "\"");
  return picture;
}

engine::Routine ButtonShot::shot(bool withMainCamera) {
  while (wait) co_yield nullptr;
  // Tested and set with no yield between, so requests queued behind `wait` take one picture, not one each.
  if (inShot) co_return;
  inShot = true;
  // The camera is swapped only for a picture that is taken, so an ignored request leaves shotCamera alone.
  if (withMainCamera) {
    // The configured camera is kept aside here and put back at the end of the routine.
    if (!defaultCamera) defaultCamera = shotCamera;
    shotCamera = engine::Camera::main(world());
  }
  world().collectGarbage();
  co_yield world().unloadUnusedAssets();
  makePreview();
  // The view is made before this wait and the picture is taken after it, at the end of the same
  // frame.
  co_yield engine::WaitEndOfFrame{};
  // Without a camera the routine does not stop: the receiver still gets its message and inShot is
  // still cleared, so the button stays usable.
  if (engine::Camera* camera = shotCamera.get()) showShutter(savePicture(*camera));
  else engine::Log::error("ButtonShot on " + object().path() + ": no camera to take the picture with");
  // The shutter removes the preview view when its video ends.
  currentShotCamera.reset();
  // inShot remains set during this delay, so requests made in it are dropped too.
  co_yield engine::WaitSeconds{time};
  if (engine::Object* r = receiver.get()) world().send(r, "shot");
  // No yield lies between clearing the flag and restoring the camera, so another routine cannot
  // start a picture with the temporary camera still in shotCamera.
  inShot = false;
  if (defaultCamera) {
    shotCamera = defaultCamera;
    defaultCamera.reset();
  }
  world().collectGarbage();
  co_yield world().unloadUnusedAssets();
}

}  // namespace game
