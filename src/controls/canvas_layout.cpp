/*
 * Lays out canvas rectangles by writing their anchors, offsets, padding or cell sizes. The two
 * nine-slice fitters get their border widths from slicedBorders(), one from its own image and the
 * other from its parent's, and compute the whole rectangle anew at each fit(), so repeated calls
 * do not add up. The scroll area carries state from start() through onBeginDrag() to onDrag(),
 * while the ellipse is laid out once, in start().
 */
#include "controls/canvas_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/component_log.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace game {

// `borders` is written only on success. A sprite with zero or negative pixels per unit counts as a
// failure, because the scale divides by that number.
bool slicedBorders(const engine::Object& object, engine::Vec4& borders) {
  const auto* image = object.getComponent<engine::Image>();
  if (!image) return false;
  const std::shared_ptr<engine::Sprite> sprite = image->activeSprite();
  if (!sprite || sprite->pixelsPerUnit <= 0) return false;
  float reference = 100;
  if (const auto* canvas = object.getComponentInParent<engine::Canvas>(true)) {
    const engine::Canvas* root = canvas->rootCanvas();
    reference = (root ? root : canvas)->referencePixelsPerUnit;
  }
  // A border of 10 on a sprite of 50 pixels per unit, under a reference of 100, becomes 10 * (100
  // / 50) = 20 canvas units.
  borders = sprite->border * (reference / sprite->pixelsPerUnit);
  return true;
}

// ---- EnvelopeWithSlicedImage ----

void EnvelopeWithSlicedImage::describe(engine::TypeBuilder<EnvelopeWithSlicedImage>& b) {
  b.field("insetMin", &EnvelopeWithSlicedImage::insetMin).field("insetMax", &EnvelopeWithSlicedImage::insetMax);
}

void EnvelopeWithSlicedImage::fit() {
  auto* rt = getComponent<engine::RectTransform>();
  engine::Vec4 border;
  if (!rt || !slicedBorders(object(), border)) {
    engine::logError(*this, "needs a rect transform and an image with a sprite on the object");
    return;
  }
  engine::Transform& t = object().transform();
  t.setLocalScale(engine::Vec3{1});
  t.setLocalRotation(engine::Quat{1, 0, 0, 0});
  rt->setPivot({0.5f, 0.5f});
  rt->setAnchorMin({0, 0});
  rt->setAnchorMax({1, 1});
  // With the anchors on the parent's corners, offsets are distances from its edges: a left border
  // of 20 and an inset of 5 put the left edge 25 outside the parent. With insets of 0 the centre
  // slice covers the parent exactly.
  rt->setOffsetMin({-border.x - insetMin.x, -border.y - insetMin.y});
  rt->setOffsetMax({border.z + insetMax.x, border.w + insetMax.y});
}

// ---- FillInSlicedImage ----

void FillInSlicedImage::describe(engine::TypeBuilder<FillInSlicedImage>& b) {
  b.field("horizontalFilling", &FillInSlicedImage::horizontalFilling)
      .field("verticalFilling", &FillInSlicedImage::verticalFilling);
}

namespace {
// Anchors and offsets along one axis for a rectangle over some of the three slices.
struct AxisFit {
  float anchorMin, anchorMax, offsetMin, offsetMax;
};
// Equal anchors pin a strip of fixed thickness to one edge; anchors 0 and 1 stretch with the
// parent, less the borders left out. With lo = 10 and hi = 20, mode 3 gives offsets 10 and -20
// when the first border is on the low side, and 20 and -10 when it is on the high side.
AxisFit fitAxis(int mode, float lo, float hi, bool lowFirst) {
  // Modes in the order: all, first border, first border + centre, centre, centre + last border, last border.
  // `lo` is the first border named and `hi` the last; `lowFirst` tells whether the first is the axis's low side.
  switch (mode) {
    case 0: return {0, 1, 0, 0};
    case 1: return lowFirst ? AxisFit{0, 0, 0, lo} : AxisFit{1, 1, -lo, 0};
    case 2: return lowFirst ? AxisFit{0, 1, 0, -hi} : AxisFit{0, 1, hi, 0};
    case 3: return lowFirst ? AxisFit{0, 1, lo, -hi} : AxisFit{0, 1, hi, -lo};
    case 4: return lowFirst ? AxisFit{0, 1, lo, 0} : AxisFit{0, 1, 0, -lo};
    case 5: return lowFirst ? AxisFit{1, 1, -hi, 0} : AxisFit{0, 0, 0, hi};
  }
  return {0, 1, 0, 0};
}
}  // namespace

void FillInSlicedImage::fit() {
  auto* rt = getComponent<engine::RectTransform>();
  engine::Vec4 border;
  if (!rt || !object().parent() || !slicedBorders(*object().parent(), border)) {
    engine::logError(*this, "needs a rect transform under a parent with an image with a sprite");
    return;
  }
  // Horizontal: left is the low border. Vertical: the enumeration goes from the top, so the first border
  // named is the top one (the high side).
  const AxisFit h = fitAxis(static_cast<int>(horizontalFilling), border.x, border.z, true);
  // VerticalFilling::Top with a top border of 12 gives anchors 1 and 1 with offsets -12 and 0: a
  // strip 12 high just inside the parent's top edge.
  const AxisFit v = fitAxis(static_cast<int>(verticalFilling), border.w, border.y, false);
  rt->setAnchorMin({h.anchorMin, v.anchorMin});
  rt->setAnchorMax({h.anchorMax, v.anchorMax});
  rt->setOffsetMin({h.offsetMin, v.offsetMin});
  rt->setOffsetMax({h.offsetMax, v.offsetMax});
}

// ---- LayoutGroupWithConstantAspectRatio ----

void LayoutGroupWithConstantAspectRatio::describe(engine::TypeBuilder<LayoutGroupWithConstantAspectRatio>& b) {
  b.field("aspectRatio", &LayoutGroupWithConstantAspectRatio::aspectRatio);
}

void LayoutGroupWithConstantAspectRatio::calculateLayoutInputHorizontal() {
  // The guards keep zero out of the divisions; when they fail, or the constraint is neither of the
  // two below, cellSize keeps its earlier value. It has to be set before the base call, which
  // works from it.
  if (engine::RectTransform* rt = rectTransform(); rt && constraintCount > 0 && aspectRatio > 0) {
    const engine::Rect r = rt->rect();
    const float c = static_cast<float>(constraintCount);
    if (constraint == Constraint::FixedColumnCount) cellSize = {r.width / c, r.width / aspectRatio};
    else if (constraint == Constraint::FixedRowCount) cellSize = {r.height * aspectRatio, r.height / c};
  }
  Base::calculateLayoutInputHorizontal();
}

// ---- ScrollArea ----

void ScrollArea::describe(engine::TypeBuilder<ScrollArea>& b) {
  b.field("followingObjects", &ScrollArea::followingObjects);
}

void ScrollArea::start() {
  verticalLayoutGroup = getComponent<engine::VerticalLayoutGroup>();
  if (!verticalLayoutGroup) engine::logError(*this, "no vertical layout group on the object; drags do nothing");
  for (auto& f : followingObjects)
    if (engine::RectTransform* rt = f.get())
      commentedObjects.emplace_back(rt, rt->object().transform().localPosition().y);
}

void ScrollArea::onBeginDrag(engine::PointerEventData&) {
  engine::VerticalLayoutGroup* group = verticalLayoutGroup.get();
  auto* own = getComponent<engine::RectTransform>();
  if (!group || !own) return;
  const engine::RectTransform* parent = own->parentRect();
  areaHeight = parent ? parent->rect().height : 0;
  height = own->rect().height - static_cast<float>(group->padding.top);
  startingPoint = group->padding.top;
  // delta restarts at 0 while startingPoint takes the present padding, so a new drag carries on
  // where the last one stopped.
  delta = 0;
}

void ScrollArea::onDrag(engine::PointerEventData& data) {
  engine::VerticalLayoutGroup* group = verticalLayoutGroup.get();
  if (!group || height <= areaHeight) return;  // a list that fits does not move
  delta += data.delta.y;
  // The padding runs from 0 down to areaHeight - height. For an area of 300, a height of 500 and a
  // start of 0, a delta of 50 gives -50, and the list stops at -200. The early return above keeps
  // the lower bound under 0, as std::clamp needs.
  const float top = std::clamp(static_cast<float>(startingPoint) - delta, areaHeight - height, 0.f);
  group->padding.top = static_cast<int>(top);
  for (auto& [rt, y] : commentedObjects)
    if (engine::RectTransform* r = rt.get()) {
      engine::Vec3 p = r->object().transform().localPosition();
      // Uses the padding after its cut to an int, so followers move by the same whole units as the
      // list: -50 raises them by 50 from their stored height.
      p.y = y - static_cast<float>(group->padding.top);
      r->object().transform().setLocalPosition(p);
    }
  group->rebuildNow();
}

// ---- DisposeGUICircularly ----

void DisposeGUICircularly::describe(engine::TypeBuilder<DisposeGUICircularly>& b) {
  b.field("radiusX", &DisposeGUICircularly::radiusX).field("radiusY", &DisposeGUICircularly::radiusY);
}

void DisposeGUICircularly::start() {
  std::vector<engine::RectTransform*> children;
  for (engine::Object* child : object().children())
    if (auto* rt = child->getComponent<engine::RectTransform>()) children.push_back(rt);
  const int n = static_cast<int>(children.size());
  for (int i = 0; i < n; ++i) {
    const double angle = 2 * std::numbers::pi * i / n;
    // Four children with both radii at 0.4 are centred at (0.9, 0.5), (0.5, 0.9), (0.1, 0.5) and
    // (0.5, 0.1) of the parent. Children without a rect transform were left out of n, so they
    // leave no gap.
    const engine::Vec2 centre{0.5f + radiusX * static_cast<float>(std::cos(angle)),
                              0.5f + radiusY * static_cast<float>(std::sin(angle))};
    engine::RectTransform* rt = children[i];
    // The anchor span is measured before the anchors move, so each child keeps its proportional
    // size.
    const engine::Vec2 half = (rt->anchorMax() - rt->anchorMin()) * 0.5f;
    rt->setAnchorMin(centre - half);
    rt->setAnchorMax(centre + half);
  }
}

}  // namespace game
