#pragma once
// The screen-space overlay: pictures and texts placed in viewport units by their object's world position
// (x, y from the bottom left), z as the draw order (higher on top). A picture's size is its transform's scale
// (x, y) in viewport units plus its pixel inset's size, centred on the position and moved by the inset's
// x, y; on their colours alpha 0.5 is fully visible (the drawn colour is twice the set one).
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/registry.h"
#include "engine/render/texture.h"

namespace engine {

class Camera;

class ScreenPicture : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<ScreenPicture>& b);
  std::shared_ptr<Texture> texture;
  Color color{0.5f, 0.5f, 0.5f, 0.5f};
  Rect pixelInset;
  // In screen pixels of the camera's target.
  Rect screenRect(const Camera& camera) const;
  // In screen pixels, for a view of the given pixel rectangle (a camera's, or the whole screen).
  Rect screenRect(Rect view) const;
  // color * 2, clamped to 0..1.
  Color drawnColor() const;
};

// Text at the position of its object (not painted by the software picture); fontSize 0: the font's default.
class ScreenText : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<ScreenText>& b);
  std::string text;
  int fontSize = 0;
  Color color = Color::white;
  // The anchor point of the text in screen pixels of the camera's target.
  Vec2 screenPosition(const Camera& camera) const;
};

}  // namespace engine
