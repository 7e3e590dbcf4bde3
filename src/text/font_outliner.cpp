/*
 * Builds a ring of text copies once and keeps them in step with the source text. Offsets, meshes
 * and materials sit in three lists that share one index per copy. Each late update first refreshes
 * the world size of a pixel, then fetches the outline string, and then rewrites and colours the
 * copies, because placing a copy depends on that pixel size.
 */
#include "text/font_outliner.h"

#include <cmath>
#include <numbers>

#include "engine/component_log.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_codecs.h"
#include "engine/resources.h"
#include "engine/ui/text/text_mesh.h"
#include "engine/world.h"
#include "text/font_formatter.h"

namespace game {

void FontOutliner::describe(engine::TypeBuilder<FontOutliner>& b) {
  b.field("quality", &FontOutliner::quality)
      .field("size", &FontOutliner::size)
      .field("density", &FontOutliner::density)
      .field("fontCamera", &FontOutliner::fontCamera)
      .field("color", &FontOutliner::color)
      .field("textAsset", &FontOutliner::textAsset)
      .field("followAlpha", &FontOutliner::followAlpha)
      .field("layer", &FontOutliner::layer)
      .field("smartUpdate", &FontOutliner::smartUpdate);
}

void FontOutliner::onEnable() {
  if (created_) return;
  // Set before the copies are made, so disabling and enabling again neither adds a second ring nor
  // retries a failed creation.
  created_ = true;
  createCopies();
}

void FontOutliner::createCopies() {
  text = getComponent<engine::TextMesh>();
  formatter = getComponent<FontFormatter>();
  if (!text) {
    engine::logError(*this, "no 3D text on the object to outline");
    return;
  }
  if (!textAsset) {
    engine::logError(*this, "no text template (textAsset) to make the outline copies from");
    return;
  }
  // Quality 2 gives 8 directions 45 degrees apart. Zero or a negative quality gives no directions,
  // so the division by quality below is never reached with zero.
  const int directions = 4 * std::max(quality, 0);
  for (int i = 0; i < directions; ++i) {
    const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / (2.0f * static_cast<float>(quality));
    for (int j = 0; j < density; ++j) {
      // With size 2 and density 2 each direction gets copies at 2 and 1 pixels, which makes 16
      // copies at quality 2.
      const float length = size / static_cast<float>(j + 1);
      engine::Object* copy = world().instantiate(*textAsset, &object());
      engine::TextMesh* mesh = copy ? copy->getComponentInChildren<engine::TextMesh>(true) : nullptr;
      if (!mesh) {
        engine::logError(*this, "the text template (textAsset) holds no 3D text");
        if (copy) world().destroy(copy);
        return;
      }
      copy->setLayerRecursively(layer == -1 ? object().layer() : layer);
      // Each copy gets its own material, so that colouring it leaves the template's shared one alone.
      std::shared_ptr<engine::Material> own;
      if (!mesh->materials.empty() && mesh->materials[0]) own = mesh->materials[0]->clone();
      else if (!text->materials.empty() && text->materials[0]) own = text->materials[0]->clone();
      if (own) {
        if (mesh->materials.empty()) mesh->materials.resize(1);
        mesh->materials[0] = own;
      }
      // The three lists grow together. A copy without a material still adds a null entry, so that
      // the indices keep matching.
      displacings.push_back({std::cos(angle) * length, std::sin(angle) * length});
      texts.emplace_back(mesh);
      materials.push_back(own);
    }
  }
}

void FontOutliner::measurePixel() {
  const engine::Bounds bounds = text->worldBounds();
  // The projection is repeated only when the bounds change; oldBounds starts empty, so the first
  // call goes on to measure.
  if (oldBounds && *oldBounds == bounds) return;
  oldBounds = bounds;
  const engine::Camera* camera = fontCamera.get();
  if (!camera) return;
  const float z = camera->worldToScreenPoint(bounds.center).z + text->offsetZ;
  // Both points lie at the same depth one pixel apart in x and y, so their difference gives the
  // world distance per pixel on each axis.
  displacementVector = camera->screenToWorldPoint({1, 1, z}) - camera->screenToWorldPoint({0, 0, z});
}

void FontOutliner::rewrite(engine::TextMesh& copy, const engine::Vec2& offset, const std::string& outline) {
  const engine::TextMesh& t = *text;
  copy.text = outline;
  copy.fontSize = t.fontSize;
  copy.fontStyle = t.fontStyle;
  copy.alignment = t.alignment;
  copy.anchor = t.anchor;
  copy.characterSize = t.characterSize;
  copy.lineSpacing = t.lineSpacing;
  copy.tabSize = t.tabSize;
  copy.richText = t.richText;
  // The pixel offset is scaled per axis: an offset of (2, 0) at 0.01 world units per pixel moves
  // the copy by 0.02 in x.
  copy.object().transform().setLocalPosition({offset.x * displacementVector.x, offset.y * displacementVector.y, 0});
}

void FontOutliner::lateUpdate() {
  if (!text) return;
  measurePixel();
  const std::string outline = formatter ? formatter->outlineText() : text->text;
  if (followAlpha) {
    const auto& own = text->materials;
    // The material's alpha takes precedence, and the text colour's alpha is used when there is no
    // first material.
    color.a = !own.empty() && own[0] ? own[0]->color().a : text->color.a;
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    engine::TextMesh* copy = texts[i].get();
    if (!copy) continue;
    // Under smartUpdate a change of font size or alignment alone does not trigger a rewrite, since
    // only the strings are compared.
    const bool rewritten = !smartUpdate || copy->text != outline;
    if (rewritten) rewrite(*copy, displacings[i], outline);
    // With followAlpha the colour is applied even to copies that were not rewritten, so that fades
    // show while the text stays the same.
    if ((followAlpha || rewritten) && materials[i]) materials[i]->setColor(color);
  }
}

}  // namespace game
