/*
 * Lays marked-up text out in a rectangle on demand and caches the result. Reading a measurement
 * compares a snapshot of the fields with the one last laid out, and a difference triggers a new
 * layout; the markup is parsed again only if the text or its markup flag changed. A second
 * snapshot records what counts as drawn, refreshed on request or, for enabled texts, in the
 * rendering phase.
 */
#include "engine/ui/text/rich_text.h"

#include "engine/render/render_codecs.h"  // colour fields

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace engine {
namespace {

// With the default range of 18 to 72 this gives 864 candidates below the maximum, which bisection
// settles in at most ten more trial layouts.
constexpr float kAutoSizeStep = 1.0f / 16;

// Counts the enabled rich texts as drawn in the rendering phase, where their meshes would be rebuilt.
class RichTextRebuilds {
 public:
  explicit RichTextRebuilds(World& world) {
    world.addPhaseHandler(
        Phase::Rendering, [this] { rebuild(); }, -50);
  }
  void add(RichText* t) { texts_.emplace_back(t); }

 private:
  void rebuild() {
    std::erase_if(texts_, [](const Ref<RichText>& r) { return !r; });
    // Loops over a copy, so an add() during the loop cannot invalidate the iteration.
    for (const Ref<RichText>& r : std::vector<Ref<RichText>>(texts_))
      if (RichText* t = r.get(); t && t->isActiveAndEnabled()) t->forceMeshUpdate();
  }
  std::vector<Ref<RichText>> texts_;
};

}  // namespace

void RichText::describe(TypeBuilder<RichText>& b) {
  b.field("text", &RichText::text)
      .field("richText", &RichText::richText)
      .field("fontSize", &RichText::fontSize)
      .field("enableAutoSizing", &RichText::enableAutoSizing)
      .field("fontSizeMin", &RichText::fontSizeMin)
      .field("fontSizeMax", &RichText::fontSizeMax)
      .field("enableWordWrapping", &RichText::enableWordWrapping)
      .field("margin", &RichText::margin)
      .field("alignment", &RichText::alignment)
      .field("lineSpacing", &RichText::lineSpacing)
      .field("overflowMode", &RichText::overflowMode)
      .field("maxVisibleCharacters", &RichText::maxVisibleCharacters)
      .field("pageToDisplay", &RichText::pageToDisplay)
      .field("rectWidth", &RichText::rectWidth)
      .field("rectHeight", &RichText::rectHeight)
      .field("rectPivot", &RichText::rectPivot)
      .field("materials", &RichText::materials)
      .method("forceMeshUpdate", &RichText::forceMeshUpdate);
  b.field("color", &RichText::color);
}

RichText::~RichText() = default;

void RichText::setRectSize(Vec2 size) {
  rectWidth = size.x;
  rectHeight = size.y;
}

Rect RichText::rect() const { return pivotRect({rectWidth, rectHeight}, rectPivot); }

// y points up, so the bottom margin moves the origin. A centred 200 by 50 rectangle with margins
// 10, 5, 20, 5 gives x -90, y -20, width 170, height 40.
Rect RichText::contentRect() const {
  Rect r = rect();
  return {r.x + margin.x, r.y + margin.w, r.width - margin.x - margin.z, r.height - margin.y - margin.w};
}

float RichText::currentFontSize() const {
  ensureLayout();
  return size_;
}

const TextInfo& RichText::textInfo() const {
  ensureLayout();
  return layout_.info;
}

Bounds RichText::bounds() const { return visibleBounds(textInfo()); }

// Runs an extra unwrapped layout on each call, since the cached one may be wrapped.
float RichText::preferredWidth() const {
  ensureLayout();
  return layoutAt(size_, false).width + margin.x + margin.z;
}

float RichText::preferredHeight() const {
  ensureLayout();
  return layout_.height + margin.y + margin.w;
}

bool RichText::isTextOverflowing() const {
  ensureLayout();
  return !fitsBox(layout_, contentRect());
}

bool RichText::havePropertiesChanged() const { return !drawnValid_ || !(inputs() == drawn_); }

void RichText::forceMeshUpdate() {
  ensureLayout();
  drawn_ = laidOut_;
  drawnValid_ = true;
}

// A disabled text stays in the list and is skipped there, so enabling it again must not add it
// twice.
void RichText::onEnable() {
  if (listed_) return;
  listed_ = true;
  world().service<RichTextRebuilds>().add(this);
}

// The order must match the members of Inputs. A field that affects layout but is left out here
// would not trigger a new layout when it changes.
RichText::Inputs RichText::inputs() const {
  return {text,
          richText,
          color,
          fontSize,
          fontSizeMin,
          fontSizeMax,
          enableAutoSizing,
          enableWordWrapping,
          margin,
          alignment,
          lineSpacing,
          overflowMode,
          maxVisibleCharacters,
          pageToDisplay,
          rectWidth,
          rectHeight,
          rectPivot};
}

BlockLayout RichText::layoutAt(float size, bool wrap) const {
  LayoutParams p;
  p.fontSize = size;
  p.wordWrap = wrap;
  p.maxWidth = contentRect().width;
  p.lineGap = lineSpacing / 100.0f * size;
  p.color = color;
  return layoutBlock(elements_, p);
}

void RichText::ensureLayout() const {
  Inputs now = inputs();
  if (valid_ && now == laidOut_) return;
  // The elements depend on neither size nor rectangle, so a resize and every auto-size trial reuse
  // them.
  if (!valid_ || text != parsedText_ || richText != parsedRich_) {
    elements_ = parseMarkup(text, richText);
    parsedText_ = text;
    parsedRich_ = richText;
  }
  const Rect box = contentRect();
  size_ = enableAutoSizing ? largestFitting(fontSizeMin, fontSizeMax, kAutoSizeStep,
                                            [&](float s) { return fitsBox(layoutAt(s, enableWordWrapping), box); })
                           : fontSize;
  layout_ = layoutAt(size_, enableWordWrapping);
  arrangeInBox(layout_.info, box, alignment, overflowMode);
  // Must follow arrangeInBox, which fills the pages this reads. pageToDisplay counts from 1, the
  // page index from 0.
  markVisible(layout_.info, pageToDisplay - 1, maxVisibleCharacters);
  laidOut_ = std::move(now);
  valid_ = true;
}

}  // namespace engine
