#pragma once
// Sprites: a rectangle of a texture with a pivot, borders for slicing and pixels per world unit.
// As resources: {"kind": "sprite", "texture": "NAME", "rect": {"x", "y", "width", "height"}, "pivot": [0.5, 0.5],
// "pixelsPerUnit": 100, "border": [l, b, r, t]}; without "rect" the sprite covers the whole texture.
#include <memory>

#include "engine/render/texture.h"

namespace engine {

class Sprite : public Resource {
 public:
  // rect in texture pixels; pivot in 0..1 of the rect; border (left, bottom, right, top) in pixels.
  // A null texture or a non-positive pixelsPerUnit gives null (after an error line).
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot,
                                        float pixelsPerUnit = 100, Vec4 border = Vec4(0));
  std::shared_ptr<Texture2D> texture;
  Rect rect;
  Vec2 pivot{0.5f, 0.5f};
  Vec4 border{0};
  float pixelsPerUnit = 100;
  // Size in world units.
  Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  // The mean colour of the sprite's rectangle of its texture (white without a texture).
  Color averageColor() const;
};

}  // namespace engine
