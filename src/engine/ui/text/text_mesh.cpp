/*
 * Lays out text without a rectangle: the block takes its size from the text, and the anchor
 * decides where the local origin falls on it. Results are cached against a snapshot of the fields
 * and rebuilt when a reader finds a difference.
 */
#include "engine/ui/text/text_mesh.h"

#include "engine/render/render_codecs.h"  // colour fields

#include "engine/object.h"

namespace engine {

void TextMesh::describe(TypeBuilder<TextMesh>& b) {
  b.field("text", &TextMesh::text)
      .field("fontSize", &TextMesh::fontSize)
      .field("fontStyle", &TextMesh::fontStyle)
      .field("characterSize", &TextMesh::characterSize)
      .field("lineSpacing", &TextMesh::lineSpacing)
      .field("tabSize", &TextMesh::tabSize)
      .field("alignment", &TextMesh::alignment)
      .field("anchor", &TextMesh::anchor)
      .field("richText", &TextMesh::richText)
      .field("offsetZ", &TextMesh::offsetZ)
      .field("materials", &TextMesh::materials);
  b.field("color", &TextMesh::color);
}

const TextInfo& TextMesh::textInfo() const {
  ensureLayout();
  return layout_.info;
}

Bounds TextMesh::bounds() const {
  ensureLayout();
  return Bounds::fromMinMax({block_.x, block_.y, offsetZ}, {block_.xMax(), block_.yMax(), offsetZ});
}

// Transforms every corner, because under rotation the minimum and maximum corners alone would not
// enclose the block.
Bounds TextMesh::worldBounds() const {
  const Bounds local = bounds();
  const Mat4 m = transform().localToWorldMatrix();
  Bounds out;
  bool first = true;
  for (const Vec3& corner : local.corners()) {
    const Vec3 p = maths::multiplyPoint3x4(m, corner);
    if (first) out = Bounds{p, Vec3(0)};
    else out.encapsulate(p);
    first = false;
  }
  return out;
}

// offsetZ is left out because bounds() reads it directly and the layout does not depend on it.
TextMesh::Inputs TextMesh::inputs() const {
  return {text, fontSize, fontStyle, characterSize, lineSpacing, tabSize, alignment, anchor, richText, color};
}

void TextMesh::ensureLayout() const {
  Inputs now = inputs();
  if (valid_ && now == laidOut_) return;
  std::vector<TextElement> elements = parseMarkup(text, richText);
  applyFontStyle(elements, fontStyle);
  LayoutParams p;
  p.fontSize = static_cast<float>(effectiveFontSize());
  p.unitScale = unitsPerFontUnit();
  p.lineSpacingScale = lineSpacing;
  p.tabSpaces = tabSize;
  p.color = color;
  // wordWrap stays off, so lines end only at line feeds.
  layout_ = layoutBlock(elements, p);
  const float w = layout_.width, h = layout_.height;
  // For MiddleCenter, a block 100 by 40 starts at x -50, y -20.
  block_ = {-horizontalFactor(anchor) * w, verticalFactor(anchor) * h - h, w, h};
  TextInfo& info = layout_.info;
  // The box is exactly as high as the lines, so only the horizontal factor matters: shorter lines
  // align within the widest.
  placeLines(info, 0, info.lineCount() - 1, block_, horizontalFactor(alignment), 0);
  info.pages.push_back({0, info.lineCount() - 1, 0, info.characterCount() - 1});
  markVisible(info, 0, info.characterCount());
  laidOut_ = std::move(now);
  valid_ = true;
}

}  // namespace engine
