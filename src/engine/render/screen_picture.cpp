/*
 * Maps overlay pictures and texts from viewport units to pixels of a view rectangle, and works out
 * the colour a picture is drawn with.
 */
#include "engine/render/screen_picture.h"

#include "engine/render/camera.h"
#include "engine/render/render_codecs.h"

namespace engine {

void ScreenPicture::describe(TypeBuilder<ScreenPicture>& b) {
  b.field("texture", &ScreenPicture::texture)
      .field("color", &ScreenPicture::color)
      .field("pixelInset", &ScreenPicture::pixelInset);
}

Rect ScreenPicture::screenRect(const Camera& camera) const { return screenRect(camera.pixelRect()); }

Rect ScreenPicture::screenRect(Rect view) const {
  Vec3 p = transform().position();
  Vec3 s = transform().lossyScale();
  float w = s.x * view.width, h = s.y * view.height;
  // In an 800 by 600 view at the origin, position (0.5, 0.5), scale (0.25, 0.5) and inset x 10
  // give a 200 by 300 box at (310, 150). The inset's size is added after centring, so it moves
  // only the right and top edges.
  return {view.x + p.x * view.width - w * 0.5f + pixelInset.x, view.y + p.y * view.height - h * 0.5f + pixelInset.y,
          w + pixelInset.width, h + pixelInset.height};
}

Color ScreenPicture::drawnColor() const {
  Color c = color * 2.0f;
  return {maths::clamp01(c.r), maths::clamp01(c.g), maths::clamp01(c.b), maths::clamp01(c.a)};
}

void ScreenText::describe(TypeBuilder<ScreenText>& b) {
  b.field("text", &ScreenText::text).field("fontSize", &ScreenText::fontSize).field("color", &ScreenText::color);
}

Vec2 ScreenText::screenPosition(const Camera& camera) const {
  Rect view = camera.pixelRect();
  Vec3 p = transform().position();
  return {view.x + p.x * view.width, view.y + p.y * view.height};
}

}  // namespace engine
