/*
 * Builds sprites after checking their input, and averages the texture pixels under a sprite's
 * rectangle, which sprite renderers use for their paint colour.
 */
#include "engine/render/sprite.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       Vec4 border) {
  if (!texture) {
    Log::error("Sprite.create: no texture");
    return nullptr;
  }
  // Written as a negated test so that NaN is refused too; size() divides by this value.
  if (!(pixelsPerUnit > 0)) {
    Log::error("Sprite.create: pixels per unit must be positive");
    return nullptr;
  }
  auto s = std::make_shared<Sprite>();
  // The name is read before the move below empties the pointer.
  s->setName(texture->name());
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit;
  s->border = border;
  return s;
}

Color Sprite::averageColor() const {
  if (!texture) return Color::white;
  int x0 = maths::roundToInt(rect.x), y0 = maths::roundToInt(rect.y);
  int x1 = maths::roundToInt(rect.xMax()), y1 = maths::roundToInt(rect.yMax());
  // Only the part on the texture counts: x -2 with width 6 covers columns 0 to 3. With no overlap
  // the result is white, which leaves a product unchanged.
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, texture->width()), y1 = std::min(y1, texture->height());
  if (x1 <= x0 || y1 <= y0) return Color::white;
  const auto& px = texture->rgba();
  double sum[4] = {0, 0, 0, 0};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 4; ++c) sum[c] += px[(static_cast<size_t>(y) * texture->width() + x) * 4 + c];
  double n = 255.0 * (x1 - x0) * (y1 - y0);
  return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n),
          static_cast<float>(sum[3] / n)};
}

}  // namespace engine
