/*
 * Lays out marked-up text in a rectangle on demand and keeps the result. The getters for results
 * first call ensureLayout, which compares a snapshot of the public fields with the one from the
 * last layout and does nothing when they match. Otherwise it parses the markup, settles the font
 * size, arranges the lines in the box and stores the new snapshot. The preferred sizes reuse the
 * parsed elements but run a separate layout. The cached members are mutable, so a const getter may
 * rewrite them.
 */
#include "engine/ui/text/legacy_text.h"

#include "engine/render/render_codecs.h"  // colour fields

#include <cmath>

namespace engine {

void LegacyText::describe(TypeBuilder<LegacyText>& b) {
  b.field("text", &LegacyText::text)
      .field("fontSize", &LegacyText::fontSize)
      .field("fontStyle", &LegacyText::fontStyle)
      .field("alignment", &LegacyText::alignment)
      .field("supportRichText", &LegacyText::supportRichText)
      .field("resizeTextForBestFit", &LegacyText::resizeTextForBestFit)
      .field("resizeTextMinSize", &LegacyText::resizeTextMinSize)
      .field("resizeTextMaxSize", &LegacyText::resizeTextMaxSize)
      .field("horizontalOverflow", &LegacyText::horizontalOverflow)
      .field("verticalOverflow", &LegacyText::verticalOverflow)
      .field("lineSpacing", &LegacyText::lineSpacing)
      .field("rectWidth", &LegacyText::rectWidth)
      .field("rectHeight", &LegacyText::rectHeight)
      .field("rectPivot", &LegacyText::rectPivot);
  b.field("color", &LegacyText::color);
}

void LegacyText::setRectSize(Vec2 size) {
  rectWidth = size.x;
  rectHeight = size.y;
}

Rect LegacyText::rect() const { return pivotRect({rectWidth, rectHeight}, rectPivot); }

int LegacyText::fontSizeUsed() const {
  ensureLayout();
  return size_;
}

const TextInfo& LegacyText::textInfo() const {
  ensureLayout();
  return layout_.info;
}

float LegacyText::preferredWidth() const {
  // Needed for elements_, which layoutAt reads. The cached layout_ can't answer here, as it may be
  // wrapped or use a best-fit size.
  ensureLayout();
  return layoutAt(static_cast<float>(fontSize), false).width;
}

float LegacyText::preferredHeight() const {
  ensureLayout();
  return layoutAt(static_cast<float>(fontSize), horizontalOverflow == HorizontalWrapMode::Wrap).height;
}

// The values must follow the member order of Inputs. A new field that affects the layout belongs
// here too, or changing it would leave the old layout in place.
LegacyText::Inputs LegacyText::inputs() const {
  return {text,
          fontSize,
          fontStyle,
          color,
          alignment,
          supportRichText,
          resizeTextForBestFit,
          resizeTextMinSize,
          resizeTextMaxSize,
          horizontalOverflow,
          verticalOverflow,
          lineSpacing,
          rectWidth,
          rectHeight,
          rectPivot};
}

BlockLayout LegacyText::layoutAt(float size, bool wrap) const {
  LayoutParams p;
  p.fontSize = size;
  p.wordWrap = wrap;
  p.maxWidth = rectWidth;
  p.lineSpacingScale = lineSpacing;
  p.color = color;
  return layoutBlock(elements_, p);
}

void LegacyText::ensureLayout() const {
  Inputs now = inputs();
  // valid_ covers the first call, when laidOut_ holds only defaults that were never laid out.
  if (valid_ && now == laidOut_) return;
  elements_ = parseMarkup(text, supportRichText);
  applyFontStyle(elements_, fontStyle);
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  const Rect box = rect();
  size_ = fontSize;
  // Each size tried gets its own layout from the same elements_, so the markup is parsed once,
  // before the search.
  if (resizeTextForBestFit)
    size_ =
        static_cast<int>(largestFitting(static_cast<float>(resizeTextMinSize), static_cast<float>(resizeTextMaxSize),
                                        1.0f, [&](float s) { return fitsBox(layoutAt(s, wrap), box); }));
  layout_ = layoutAt(static_cast<float>(size_), wrap);
  arrangeInBox(layout_.info, box, alignment,
               verticalOverflow == VerticalWrapMode::Truncate ? TextOverflow::Truncate : TextOverflow::Overflow);
  markVisible(layout_.info, 0, layout_.info.characterCount());
  laidOut_ = std::move(now);
  valid_ = true;
}

}  // namespace engine
