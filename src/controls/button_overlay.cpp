/*
 * Draws a texture over the lower part of a parent's screen picture, as much of it as fill says.
 */
#include "controls/button_overlay.h"

#include "engine/maths.h"
#include "engine/render/camera.h"
#include "engine/world.h"

namespace game {

void ButtonOverlay::describe(engine::TypeBuilder<ButtonOverlay>& b) {
  b.field("texture", &ButtonOverlay::texture).field("fill", &ButtonOverlay::fill);
}

void ButtonOverlay::awake() { picture = object().getComponentInParent<engine::ScreenPicture>(); }

void ButtonOverlay::onGUI(engine::ImmediateGui& gui) {
  engine::ScreenPicture* pic = picture.get();
  engine::Camera* camera = engine::Camera::main(world());
  if (!pic || !camera) return;
  engine::Rect r = pic->screenRect(*camera);
  // With a screen 800 high, a rectangle at y 100 and 200 high moves to y 500.
  r.y = static_cast<float>(world().app().screenHeight) - r.y - r.height;  // to a top-left origin
  float f = engine::maths::clamp01(fill);
  // A fill of 0.25 on a height of 200 cuts 150 from the top and leaves the lowest 50; the texture
  // height f crops the texture to match instead of squeezing it.
  float cut = r.height * (1 - f);
  r.y += cut;
  r.height -= cut;
  gui.drawTextureWithTexCoords(r, texture, {0, 0, 1, f});
}

}  // namespace game
