#pragma once
// The picture of a pointing hand on the interface canvas, placed in screen pixels. The position is kept as a
// fraction of the screen (both anchors of the element's rectangle at x / W, y / H), so the hand stays at the
// same relative place when the screen size changes; give the element an anchored position of (0, 0) and put
// its pivot on the fingertip.
#include <memory>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace game {

class HandBase : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HandBase>& b);

  engine::Ref<engine::Image> image;                  // the element's image; found on the object on first use
  engine::Ref<engine::RectTransform> rectTransform;  // its rectangle; found on the object on first use
  engine::Vec2 currentSize{0, 0};                    // the screen size in pixels last seen
  engine::Vec2 invertedCurrentSize{0, 0};            // its reciprocals

  // Where the hand points, in screen pixels: the last position set, or, once the screen size has changed
  // since, its anchor times the new size.
  engine::Vec2 position();
  void setPosition(engine::Vec2 p);
  // The override sprite when one is set, else the image's sprite.
  std::shared_ptr<engine::Sprite> sprite();
  void setSprite(std::shared_ptr<engine::Sprite> s);
  // The image's enabled flag.
  bool visible();
  void setVisible(bool v);
  // Degrees about the axis facing the viewer; the other two angles stay.
  void setRotation(float degrees);

 protected:
  // `report`: a missing image is an error line (once); hiding without one is no fault.
  engine::Image* findImage(bool report = true);
  engine::RectTransform* findRect();

 private:
  void refreshScreenSize();
  engine::Vec2 lastPosition_{0, 0};
  engine::Vec2 lastPositionSize_{0, 0};  // the screen size when lastPosition_ was set
  bool reportedImage_ = false;
  bool reportedRect_ = false;
};

}  // namespace game
