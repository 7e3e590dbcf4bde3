/*
 * Measures a bar once to learn which x scale gives one unit of covered width, then refits it in
 * each late update. The covered area starts from the object's own drawing and grows by the extra
 * renderers, and the bar takes its centre and width from the result. A measured scale of 0 means
 * that the bar is moved but not resized.
 */
#include "text/font_stroke.h"

#include "engine/component_log.h"
#include "engine/object.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"

namespace game {

void FontStroke::describe(engine::TypeBuilder<FontStroke>& b) {
  b.field("line", &FontStroke::line)
      .field("pad", &FontStroke::pad)
      .field("actived", &FontStroke::actived)
      .field("calculated", &FontStroke::calculated)
      .field("extraDraws", &FontStroke::extraDraws)
      .field("extraActiveDraws", &FontStroke::extraActiveDraws)
      .field("extraInactiveDraws", &FontStroke::extraInactiveDraws)
      .method("setup", &FontStroke::setup);
}

void FontStroke::onEnable() {
  if (engine::Renderer* bar = line.get()) bar->setEnabled(true);
}

void FontStroke::onDisable() {
  if (engine::Renderer* bar = line.get()) bar->setEnabled(false);
}

void FontStroke::start() { setup(); }

void FontStroke::lateUpdate() { stretch(); }

void FontStroke::setup() {
  engine::Renderer* bar = line.get();
  if (!bar) {
    engine::logError(*this, "no bar renderer (line) to measure");
    return;
  }
  const bool wasEnabled = bar->enabled();
  // The bar may be hidden at this point, so it is enabled just for the measurement and then put
  // back to its former state.
  bar->setEnabled(true);
  const float width = bar->bounds().size().x;
  bar->setEnabled(wasEnabled);
  if (width <= 0) {
    // Keep the bar as it is rather than scaling it by an infinite factor.
    engine::logError(*this, "the bar \"" + bar->object().path() + "\" has no width; it is not stretched");
    baseW = 0;
    return;
  }
  // For a bar 4 units wide and pad 0.1 this gives 1.1 / 4 = 0.275. Text 8 units wide then gets
  // scale 2.2, which makes the bar 8.8 units wide, a tenth wider than the text.
  baseW = (pad + 1) / width;
}

bool FontStroke::advancedBounds(engine::Bounds& out) const {
  const engine::RichText* text = object().getComponent<engine::RichText>();
  if (!text) return false;
  const engine::Bounds local = text->bounds();  // laid out on demand
  const engine::Transform& t = object().transform();
  out.center = t.transformPoint(local.center);
  // Rotation or mirroring can turn components of the size negative, so their absolute values are
  // taken: -3 becomes 3.
  out.setSize(glm::abs(t.transformVector(local.size())));
  return true;
}

engine::Bounds FontStroke::getBounds(const engine::Renderer* renderer) const {
  engine::Bounds b;
  if (advancedBounds(b)) return b;
  if (renderer) return renderer->bounds();
  b.center = object().transform().position();
  return b;
}

engine::Bounds FontStroke::ownBounds() const {
  engine::Bounds b;
  if (advancedBounds(b)) return b;
  // The order matters: a renderer on the object is preferred to the 3D text's bounds, and the
  // object's position is the last resort.
  if (const engine::Renderer* r = object().getComponent<engine::Renderer>()) return r->bounds();
  if (const engine::TextMesh* text = object().getComponent<engine::TextMesh>()) return text->worldBounds();
  b.center = object().transform().position();
  return b;
}

void FontStroke::stretch() {
  // The area is rebuilt from the object's own drawing each time, so it can shrink again when the
  // text or an extra renderer does.
  bounds = ownBounds();
  auto cover = [this](const std::vector<engine::Ref<engine::Renderer>>& list) {
    for (const auto& r : list)
      if (const engine::Renderer* renderer = r.get()) bounds.encapsulate(getBounds(renderer));
  };
  cover(extraDraws);
  cover(actived ? extraActiveDraws : extraInactiveDraws);
  engine::Renderer* bar = line.get();
  if (!bar) return;
  engine::Transform& t = bar->object().transform();
  const engine::Vec3 own = t.position();
  // Without `calculated` the bar keeps its own x and follows the area only in y and z.
  t.setPosition({calculated ? bounds.center.x : own.x, bounds.center.y, bounds.center.z});
  if (calculated && baseW > 0) {
    engine::Vec3 scale = t.localScale();
    scale.x = bounds.size().x * baseW;
    t.setLocalScale(scale);
  }
}

}  // namespace game
