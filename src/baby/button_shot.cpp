#include "baby/button_shot.h"

#include "engine/app.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/services/gallery.h"
#include "engine/world.h"

namespace game {

void ButtonShot::describe(engine::TypeBuilder<ButtonShot>& b) {
  b.field("basename", &ButtonShot::basename)
      .field("galleryName", &ButtonShot::galleryName)
      .field("shotCamera", &ButtonShot::shotCamera)
      .field("time", &ButtonShot::time)
      .field("wait", &ButtonShot::wait)
      .field("receiver", &ButtonShot::receiver)
      .method("clickAction", &ButtonShot::clickAction)
      .method("ShotWithMainCamera", &ButtonShot::ShotWithMainCamera);
}

void ButtonShot::clickAction() { startRoutine(shot(false)); }

void ButtonShot::ShotWithMainCamera() { startRoutine(shot(true)); }

void ButtonShot::savePicture(engine::Camera& camera) {
  const engine::App& app = world().app();
  auto target = std::make_shared<engine::RenderTexture>(app.screenWidth, app.screenHeight, 24);
  camera.targetTexture = target;
  camera.render();
  engine::RenderTexture::active = target;
  engine::Texture2D picture(app.screenWidth, app.screenHeight, engine::TextureFormat::RGB24, false);
  picture.readPixels({0, 0, static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)}, 0, 0);
  camera.targetTexture.reset();
  engine::RenderTexture::active.reset();
  const std::string name = engine::format(basename, world().clock().localNow()) + ".jpg";
  if (!world().service<engine::Gallery>().saveImage(galleryName, name, picture.encodeToJPG(70)))
    engine::Log::warning("ButtonShot on " + object().path() + ": the picture \"" + name +
                         "\" could not be saved into the album \"" + galleryName + "\"");
}

engine::Routine ButtonShot::shot(bool withMainCamera) {
  while (wait) co_yield nullptr;
  // Tested and set with no yield between, so requests queued behind `wait` take one picture, not one each.
  if (inShot) co_return;
  inShot = true;
  // The camera is swapped only for a picture that is taken, so an ignored request leaves shotCamera alone.
  if (withMainCamera) {
    if (!defaultCamera) defaultCamera = shotCamera;
    shotCamera = engine::Camera::main(world());
  }
  world().collectGarbage();
  co_yield world().unloadUnusedAssets();
  co_yield engine::WaitEndOfFrame{};
  if (engine::Camera* camera = shotCamera.get()) savePicture(*camera);
  else engine::Log::error("ButtonShot on " + object().path() + ": no camera to take the picture with");
  co_yield engine::WaitSeconds{time};
  if (engine::Object* r = receiver.get()) world().send(r, "shot");
  inShot = false;
  if (defaultCamera) {
    shotCamera = defaultCamera;
    defaultCamera.reset();
  }
  world().collectGarbage();
  co_yield world().unloadUnusedAssets();
}

}  // namespace game
