/*
 * Shows a fill value either by handing it to a shader or by composing a picture from two textures.
 * In texture mode setFactor turns the fill into a whole number of lines, and compose repaints the
 * picture when that number changes. texture builds the target once, from awake or on first use,
 * and baseLines remembers how many lines it currently shows.
 */
#include "controls/progressive_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/component_log.h"
#include "engine/render/material.h"
#include "engine/render/screen_picture.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace game {

namespace {

// Gives null for a missing texture, for one that is not a Texture2D and for one whose pixels
// cannot be read, so callers need a single check.
engine::Texture2D* pixels(const std::shared_ptr<engine::Texture>& t) {
  auto* p = dynamic_cast<engine::Texture2D*>(t.get());
  return p && p->readable ? p : nullptr;
}

}  // namespace

void ProgressiveTexture::describe(engine::TypeBuilder<ProgressiveTexture>& b) {
  b.field("top", &ProgressiveTexture::top)
      .field("bottom", &ProgressiveTexture::bottom)
      .field("realFactor", &ProgressiveTexture::realFactor)
      .field("horizzontal", &ProgressiveTexture::horizzontal)
      .field("canvas", &ProgressiveTexture::canvas)
      .field("updateScreenTexture", &ProgressiveTexture::updateScreenTexture);
}

void ProgressiveTexture::awake() {
  if (canvas) {
    // The gauge's own material, so other images that share one keep their look.
    if (engine::Graphic* g = object().getComponent<engine::Graphic>()) {
      material = g->material ? g->material->clone() : std::make_shared<engine::Material>();
      g->material = material;
    } else {
      engine::logError(*this, "canvas: no image on the object to draw the gauge");
    }
    return;
  }
  texture();
}

std::shared_ptr<engine::Texture2D> ProgressiveTexture::texture() {
  // Canvas mode has no composed texture, so callers get null there.
  if (baseTexture || canvas) return baseTexture;
  const engine::Texture2D* empty = pixels(top);
  if (!empty) {
    engine::logError(*this, "top: no readable texture to draw the gauge on");
    // baseTexture stays null, so the next call tries again and logs again.
    return nullptr;
  }
  if (!pixels(bottom)) engine::logError(*this, "bottom: no readable texture; the gauge shows only its empty look");
  // The size comes from `top`; compose reads `bottom` at the same x and y, without scaling.
  baseTexture = std::make_shared<engine::Texture2D>(empty->width(), empty->height(), true);
  baseTexture->setPixels(empty->getPixels());
  compose(baseLines);
  return baseTexture;
}

int ProgressiveTexture::side() const {
  return baseTexture ? (horizzontal ? baseTexture->width() : baseTexture->height()) : 0;
}

// Judged by the lines drawn, not by the fill: with 64 lines a fill of 0.99 gives 63, so the gauge
// has not ended. The baseTexture test matters because side() is 0 before the texture exists.
bool ProgressiveTexture::ended() const { return !canvas && baseTexture && baseLines >= side(); }

void ProgressiveTexture::setFactor(float f) {
  realFactor = f;
  if (canvas) {
    if (material) material->setFloat("_SwapFactor", f);
    return;
  }
  if (!texture()) return;
  const int s = side();
  // Clamped before the conversion: an overdue gauge's fill can be far beyond what an int holds.
  const float lines = std::clamp(std::floor(realFactor * static_cast<float>(s)), 0.0f, static_cast<float>(s));
  // clamp lets a NaN through, and converting that to int is undefined, so it counts as empty.
  const int n = std::isnan(lines) ? 0 : static_cast<int>(lines);
  // With 64 lines, fills of 0.50 and 0.51 both give 32, so the second causes no redraw and leaves
  // `changed` alone.
  if (n == baseLines) return;
  baseLines = n;
  compose(n);
}

// Needs baseTexture to exist, which both callers ensure. Every pixel is rewritten, so the fill can
// shrink as well as grow.
void ProgressiveTexture::compose(int lines) {
  const engine::Texture2D* empty = pixels(top);
  const engine::Texture2D* full = pixels(bottom);
  if (!empty) return;
  for (int y = 0; y < baseTexture->height(); ++y)
    for (int x = 0; x < baseTexture->width(); ++x) {
      const bool filled = (horizzontal ? x : y) < lines;
      const engine::Texture2D* from = filled && full ? full : empty;
      baseTexture->setPixel(x, y, from->getPixel(x, y));
    }
  // Comes after the last setPixel, so the finished picture is applied once rather than per pixel.
  baseTexture->apply(true);
  if (engine::ScreenPicture* p = updateScreenTexture.get()) p->texture = baseTexture;
  changed = true;
}

}  // namespace game
