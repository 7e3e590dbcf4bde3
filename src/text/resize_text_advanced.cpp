/*
 * Sets a text's font size from the height of its rectangle projected to the screen. setup()
 * collects the components and the starting sizes, completeUpdate() measures the height into param,
 * and setSize() turns it into a font size. update() measures again when the screen or canvas scale
 * changes, while resize() alters only the factor and reuses the last height.
 */
#include "text/resize_text_advanced.h"

#include <cmath>

#include "engine/app.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text/rich_text.h"
#include "engine/world.h"

namespace game {

void ResizeTextAdvanced::describe(engine::TypeBuilder<ResizeTextAdvanced>& b) {
  b.field("naturalSizeRect", &ResizeTextAdvanced::naturalSizeRect)
      .field("resizeFactor", &ResizeTextAdvanced::resizeFactor)
      .method("resize", &ResizeTextAdvanced::resize);
}

void ResizeTextAdvanced::onEnable() {
  if (!text) setup();
}

void ResizeTextAdvanced::setup() {
  text = getComponent<engine::RichText>();
  rect = getComponent<engine::RectTransform>();
  // Must be read before setSize() first writes the text's size, since later sizes are all scaled
  // from this one.
  if (engine::RichText* t = text.get()) fontSize = t->fontSize;
  canvas = object().getComponentInParent<engine::Canvas>(true);
  if (engine::Canvas* c = canvas.get()) {
    canvasCamera = c->worldCamera;
    distance = c->planeDistance;
    oldCanvasSize = c->transform().lossyScale();
  }
  oldSize = {static_cast<float>(world().app().screenWidth), static_cast<float>(world().app().screenHeight)};
  completeUpdate();
}

void ResizeTextAdvanced::completeUpdate() {
  engine::RectTransform* r = rect.get();
  engine::Camera* camera = canvasCamera.get();
  if (r && camera) {
    const auto corners = r->getWorldCorners();
    // Looks for a corner at another height than corner 0: with heights 0, 0, 2, 2 it stops at
    // index 2. A flat rectangle has none, and param keeps its last value.
    std::size_t other = 1;
    while (other < corners.size() && corners[other].y == corners[0].y) ++other;
    if (other < corners.size()) {
      const engine::Vec3 shift{0, 0, distance};
      param = camera->worldToScreenPoint(corners[other] + shift).y - camera->worldToScreenPoint(corners[0] + shift).y;
    }
  }
  setSize();
}

void ResizeTextAdvanced::setSize() {
  // With fontSize 20, factor 1.3, param -50 and naturalSizeRect 100 the size is 13; the absolute
  // value drops the sign of the measured height.
  if (engine::RichText* t = text.get()) t->fontSize = std::abs(fontSize * factor * param / naturalSizeRect);
}

void ResizeTextAdvanced::resize(float f) {
  if (!text) setup();
  // With resizeFactor 1.3, f = 0.5 gives a factor of 1.15.
  factor = engine::maths::lerp(1, resizeFactor, f);
  setSize();
}

void ResizeTextAdvanced::update() {
  engine::Canvas* c = canvas.get();
  if (!c || !c->transform().hasChanged) return;  // the flag is left for its other readers
  const engine::Vec2 size{static_cast<float>(world().app().screenWidth),
                          static_cast<float>(world().app().screenHeight)};
  const engine::Vec3 scale = c->transform().lossyScale();
  // As the flag is not cleared here it can stay set, and this test spares measuring again while
  // nothing relevant has changed.
  if (size == oldSize && scale == oldCanvasSize) return;
  oldSize = size;
  oldCanvasSize = scale;
  completeUpdate();
}

}  // namespace game
