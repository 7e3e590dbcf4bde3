/*
 * Adjusts text sizes, scales and line widths to the screen, a canvas or the size of the drawn
 * text. The components are independent of each other and differ mainly in when they run. Those
 * working in awake, and Text3DSharpener on its first enabling, multiply values already in place,
 * so running them twice would apply the factor twice. AdvancedTextUIScaler and TextResizer start
 * from fixed values each time and can run as often as needed.
 */
#include "text/text_sizing.h"

#include <algorithm>
#include <cmath>

#include "engine/app.h"
#include "engine/component_log.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text/legacy_text.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "engine/world.h"
#include "text/font_break_formatter.h"

namespace game {

namespace {

float screenWidth(const engine::Component& c) { return static_cast<float>(c.world().app().screenWidth); }
float screenHeight(const engine::Component& c) { return static_cast<float>(c.world().app().screenHeight); }

}  // namespace

// ---- ResizeTextElements ----

void ResizeTextElements::describe(engine::TypeBuilder<ResizeTextElements>& b) {
  b.field("resizeWithRatio", &ResizeTextElements::resizeWithRatio)
      .field("minimumResizeWithRatio", &ResizeTextElements::minimumResizeWithRatio)
      .field("maximumResizeWithRatio", &ResizeTextElements::maximumResizeWithRatio)
      .field("child", &ResizeTextElements::child);
}

void ResizeTextElements::awake() {
  // With the default limits a 1024 x 768 screen gives 1.333 / 1.7 = 0.784, so a font size of 40
  // becomes 31. A 1920 x 1080 screen gives 1.046, which is clamped to 1 and changes nothing.
  const float k = std::clamp(screenWidth(*this) / screenHeight(*this) / resizeWithRatio, minimumResizeWithRatio,
                             maximumResizeWithRatio);
  if (engine::TextMesh* text = getComponent<engine::TextMesh>())
    text->fontSize = static_cast<int>(k * static_cast<float>(text->fontSize));
  else if (engine::RichText* rich = getComponent<engine::RichText>()) rich->fontSize = std::trunc(k * rich->fontSize);
  // The child is scaled even if the object has no text of its own.
  if (engine::Object* c = child.get()) c->transform().setLocalScale(c->transform().localScale() * k);
}

// ---- AdvancedTextUIScaler ----

void AdvancedTextUIScaler::describe(engine::TypeBuilder<AdvancedTextUIScaler>& b) {
  b.field("size", &AdvancedTextUIScaler::size)
      .field("reference", &AdvancedTextUIScaler::reference)
      .field("referenceWidhtOrHeight", &AdvancedTextUIScaler::referenceWidhtOrHeight)
      .field("resizeable", &AdvancedTextUIScaler::resizeable)
      .method("Setup", &AdvancedTextUIScaler::Setup)
      .method("OnStart", &AdvancedTextUIScaler::OnStart);
}

void AdvancedTextUIScaler::Setup() {
  if (!advancedText) advancedText = getComponent<engine::RichText>();
  if (!canvas) canvas = object().getComponentInParent<engine::Canvas>(true);
  engine::RichText* text = advancedText.get();
  engine::Canvas* c = canvas.get();
  // A text or canvas not found now is looked for again on the next call.
  if (!text || !c) return;
  float scale = c->scaleFactor;
  if (const engine::RectTransform* r = reference.get()) {
    const engine::Vec2 pixels = r->pixelAdjustedRect().size();
    // A 200 x 100 rectangle with a weight of 0.25 gives 175.
    scale = engine::maths::lerpUnclamped(pixels.x, pixels.y, referenceWidhtOrHeight);
  }
  text->enableAutoSizing = true;
  text->fontSizeMax = scale * size / c->referencePixelsPerUnit;
  // Equal limits leave auto-sizing no room, which makes the size fixed.
  text->fontSizeMin = resizeable ? 0 : text->fontSizeMax;
}

// ---- TextResizer ----

void TextResizer::describe(engine::TypeBuilder<TextResizer>& b) {
  b.field("maxHeight", &TextResizer::maxHeight).method("setupSubStringMessage", &TextResizer::setupSubStringMessage);
}

void TextResizer::setupSubStringMessage() {
  engine::Transform& t = object().transform();
  // The bounds are measured in world units and include the scale, so a shrink left from a longer
  // text must be undone before measuring.
  t.setLocalScale({1, 1, 1});
  float width = 0;
  if (const engine::Renderer* r = getComponent<engine::Renderer>()) width = r->bounds().size().x;
  else if (const engine::TextMesh* text = getComponent<engine::TextMesh>()) width = text->worldBounds().size().x;
  // A width of 25 with a limit of 10 gives a scale of 0.4. If neither component was found the
  // width is 0 and the unit scale stays.
  if (width > maxHeight) t.setLocalScale({maxHeight / width, maxHeight / width, 1});
}

// ---- Text3DSharpener ----

void Text3DSharpener::describe(engine::TypeBuilder<Text3DSharpener>&) {}

void Text3DSharpener::onEnable() {
  if (done_) return;
  // Set before the checks, so a first enabling without a text or a usable camera is not made up
  // for later.
  done_ = true;
  engine::TextMesh* text = getComponent<engine::TextMesh>();
  const engine::Camera* camera = engine::Camera::main(world());
  if (!text || !camera || camera->pixelHeight() <= 0 || camera->orthographicSize <= 0) return;
  // The orthographic size is half the height of the view, so this is the height of one pixel in
  // world units.
  const float pixel = 2 * camera->orthographicSize / static_cast<float>(camera->pixelHeight());
  const int old = text->fontSize;
  // With an orthographic size of 5 on 1280 pixels, a pixel is 0.0078125 units and a font size of
  // 20 becomes 80.
  const int sharp = static_cast<int>(engine::maths::roundHalfEven(static_cast<float>(old) / (pixel * 32)));
  // A size of 0 (the font's own) or one that would round to 0 cannot be scaled by old / new: keep the text.
  if (old <= 0 || sharp <= 0) return;
  text->fontSize = sharp;
  engine::Transform& t = object().transform();
  // The inverse ratio keeps the visible size: in that example the scale is multiplied by 20 / 80 =
  // 0.25.
  t.setLocalScale(t.localScale() * (static_cast<float>(old) / static_cast<float>(sharp)));
}

// ---- TextPosition ----

void TextPosition::describe(engine::TypeBuilder<TextPosition>& b) { b.field("baseHeight", &TextPosition::baseHeight); }

void TextPosition::awake() {
  FontBreakFormatter* formatter = getComponent<FontBreakFormatter>();
  if (!formatter) {
    engine::logError(*this, "no FontBreakFormatter on the object to scale the width of");
    return;
  }
  // On a screen 1200 high with a base of 800, lines may grow 1.5 times as wide before they break.
  formatter->maxWidth *= screenHeight(*this) / baseHeight;
}

// ---- scaleFont ----

void scaleFont::describe(engine::TypeBuilder<scaleFont>& b) {
  b.field("direction", &scaleFont::direction).field("baseSize", &scaleFont::baseSize);
}

void scaleFont::awake() {
  engine::LegacyText* text = getComponent<engine::LegacyText>();
  if (!text) return;
  const float w = screenWidth(*this), h = screenHeight(*this);
  // Height also serves for a direction value outside the enumeration.
  float d = h;
  switch (direction) {
    case Direction::Width: d = w; break;
    case Direction::Height: d = h; break;
    case Direction::Minimum: d = std::min(w, h); break;
    case Direction::Maximum: d = std::max(w, h); break;
  }
  // Halves round to the even number: size 15 with a base of 480 on a dimension of 720 gives 22.5,
  // stored as 22.
  text->fontSize = static_cast<int>(engine::maths::roundHalfEven(static_cast<float>(text->fontSize) / baseSize * d));
}

}  // namespace game
