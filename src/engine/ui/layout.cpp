/*
 * Works out how large interface elements want to be and places the children of horizontal,
 * vertical and grid groups accordingly. Sizes come from the layout elements on an object, merged
 * by priority; groups add up their children's sizes into totals per axis and later divide their
 * real rectangle using those totals. The horizontal input step has to come first, since it
 * collects the child list that the later steps read, and each axis needs its totals before its
 * children are placed. Changes are noticed by comparing snapshots when polled, and lead to a
 * rebuild request to the world's UiSystem.
 */
#include "engine/ui/layout.h"

#include <climits>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_fields.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"

namespace engine {

namespace {
constexpr ui::EnumNames<TextAnchor, 9> kAnchors{{{"UpperLeft", TextAnchor::UpperLeft},
                                                 {"UpperCenter", TextAnchor::UpperCenter},
                                                 {"UpperRight", TextAnchor::UpperRight},
                                                 {"MiddleLeft", TextAnchor::MiddleLeft},
                                                 {"MiddleCenter", TextAnchor::MiddleCenter},
                                                 {"MiddleRight", TextAnchor::MiddleRight},
                                                 {"LowerLeft", TextAnchor::LowerLeft},
                                                 {"LowerCenter", TextAnchor::LowerCenter},
                                                 {"LowerRight", TextAnchor::LowerRight}}};
using Grid = GridLayoutGroup;
constexpr ui::EnumNames<Grid::Corner, 4> kCorners{{{"UpperLeft", Grid::Corner::UpperLeft},
                                                   {"UpperRight", Grid::Corner::UpperRight},
                                                   {"LowerLeft", Grid::Corner::LowerLeft},
                                                   {"LowerRight", Grid::Corner::LowerRight}}};
constexpr ui::EnumNames<Grid::StartAxis, 2> kAxes{
    {{"Horizontal", Grid::StartAxis::Horizontal}, {"Vertical", Grid::StartAxis::Vertical}}};
constexpr ui::EnumNames<Grid::Constraint, 3> kConstraints{{{"Flexible", Grid::Constraint::Flexible},
                                                           {"FixedColumnCount", Grid::Constraint::FixedColumnCount},
                                                           {"FixedRowCount", Grid::Constraint::FixedRowCount}}};
using Fit = ContentSizeFitter::FitMode;
constexpr ui::EnumNames<Fit, 3> kFits{
    {{"Unconstrained", Fit::Unconstrained}, {"MinSize", Fit::MinSize}, {"PreferredSize", Fit::PreferredSize}}};
}  // namespace

// ---- Sizes ----

namespace layout {
namespace {
// Merges one size over the enabled layout elements of an object. A negative value means no opinion
// and is skipped, the highest priority wins, and among equals the larger value does. With 64 at
// priority 0 and 100 at priority 1 the result is 100; if the second gives -1, the 64 stands. When
// nobody answers, the fallback is returned.
template <class Get>
float property(const RectTransform& rt, Get get, float fallback) {
  float best = fallback;
  int bestPriority = INT_MIN;
  for (Component* c : rt.object().components()) {
    auto* e = dynamic_cast<ILayoutElement*>(c);
    if (!e) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
    float v = get(*e);
    if (v < 0) continue;
    int p = e->layoutPriority();
    if (p > bestPriority) {
      best = v;
      bestPriority = p;
    } else if (p == bestPriority && v > best) {
      best = v;
    }
  }
  return best;
}
}  // namespace

float minSize(const RectTransform& rt, int axis) {
  return property(
      rt, [axis](const ILayoutElement& e) { return axis == 0 ? e.minWidth() : e.minHeight(); }, 0);
}

float preferredSize(const RectTransform& rt, int axis) {
  float p = property(
      rt, [axis](const ILayoutElement& e) { return axis == 0 ? e.preferredWidth() : e.preferredHeight(); }, 0);
  // The preferred size is raised to the minimum, so callers can rely on min <= preferred: a
  // minimum of 50 with a preferred size of 30 gives 50.
  return std::max(minSize(rt, axis), p);
}

float flexibleSize(const RectTransform& rt, int axis) {
  return property(
      rt, [axis](const ILayoutElement& e) { return axis == 0 ? e.flexibleWidth() : e.flexibleHeight(); }, 0);
}

void markForRebuild(RectTransform& rt) { rt.world().service<UiSystem>().markLayoutForRebuild(rt); }

void rebuildNow(RectTransform& rt) { rt.world().service<UiSystem>().rebuildLayout(rt); }
}  // namespace layout

// ---- LayoutElement ----

void LayoutElement::describe(TypeBuilder<LayoutElement>& b) {
  b.field("ignoreLayout", &LayoutElement::ignore)
      .field("minWidth", &LayoutElement::minWidthValue)
      .field("minHeight", &LayoutElement::minHeightValue)
      .field("preferredWidth", &LayoutElement::preferredWidthValue)
      .field("preferredHeight", &LayoutElement::preferredHeightValue)
      .field("flexibleWidth", &LayoutElement::flexibleWidthValue)
      .field("flexibleHeight", &LayoutElement::flexibleHeightValue)
      .field("layoutPriority", &LayoutElement::priority);
}

namespace {
void markOwnLayout(Component& c) {
  if (auto* rt = c.getComponent<RectTransform>()) layout::markForRebuild(*rt);
}
}  // namespace

// Polling on a cleared snapshot only records the values, so enabling leads to the single mark at
// the end. Later polls compare against that record.
void LayoutElement::onEnable() {
  seen_.clear();
  pollChanges();
  watchChanges(true);
  markOwnLayout(*this);
}

// A disabled element no longer counts in property(), so the sizes must be worked out again.
void LayoutElement::onDisable() {
  watchChanges(false);
  markOwnLayout(*this);
}

void LayoutElement::onTransformParentChanged() { markOwnLayout(*this); }

// Each value that affects layout has to be in this list, or changing it at run time goes
// unnoticed. An empty snapshot means the element has just been enabled, and is filled without
// marking.
void LayoutElement::pollChanges() {
  std::vector<float> now{ignore ? 1.0f : 0.0f, minWidthValue,      minHeightValue,      preferredWidthValue,
                         preferredHeightValue, flexibleWidthValue, flexibleHeightValue, static_cast<float>(priority)};
  if (now == seen_) return;
  bool first = seen_.empty();
  seen_ = std::move(now);
  if (!first) markOwnLayout(*this);
}

// ---- LayoutGroup ----

namespace {
// The value is built aside and assigned at the end, so bad input leaves the target untouched.
// Absent keys keep the defaults of a fresh RectOffset, not the target's old numbers. Fractions are
// rounded, halves away from zero: 2.5 becomes 3.
bool readRectOffset(const Json& j, RectOffset& v, LoadContext& ctx) {
  if (!j.is_object())
    return ctx.error(std::string("expected {left, right, top, bottom}, found ") + jsonTypeName(j)), false;
  RectOffset out;
  for (auto [key, slot] :
       {std::pair{"left", &out.left}, {"right", &out.right}, {"top", &out.top}, {"bottom", &out.bottom}})
    if (j.contains(key)) {
      if (!j[key].is_number()) return ctx.error(std::string("expected a number for \"") + key + "\""), false;
      *slot = static_cast<int>(std::lround(j[key].get<double>()));
    }
  v = out;
  return true;
}

// A single ignorer that says yes is enough. Disabled behaviours have no say, while a component
// that is no Behaviour always has one.
bool ignoresLayout(const Object& o) {
  for (Component* c : o.components())
    if (auto* i = dynamic_cast<ILayoutIgnorer*>(c))
      if (auto* b = dynamic_cast<Behaviour*>(c); (!b || b->isActiveAndEnabled()) && i->ignoreLayout()) return true;
  return false;
}
}  // namespace

void LayoutGroup::describe(TypeBuilder<LayoutGroup>& b) {
  ui::addField(b, "padding", &LayoutGroup::padding, &readRectOffset);
  ui::enumField(b, "childAlignment", &LayoutGroup::childAlignment, kAnchors);
}

RectTransform* LayoutGroup::rectTransform() const { return getComponent<RectTransform>(); }

void LayoutGroup::markForRebuild() {
  if (auto* rt = rectTransform(); rt && isActiveAndEnabled()) layout::markForRebuild(*rt);
}

void LayoutGroup::rebuildNow() {
  if (auto* rt = rectTransform()) layout::rebuildNow(*rt);
}

// Rebuilds the child list in sibling order, which is also the placement order. The other layout
// steps reuse these raw pointers without checking them, so this must run again after children are
// added, removed or switched.
void LayoutGroup::calculateLayoutInputHorizontal() {
  rectChildren_.clear();
  for (Object* child : object().children()) {
    if (!child->activeInHierarchy()) continue;
    auto* rt = child->getComponent<RectTransform>();
    if (!rt || ignoresLayout(*child)) continue;
    rectChildren_.push_back(rt);
  }
}

void LayoutGroup::setLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::alignmentOnAxis(int axis) const {
  return axis == 0 ? horizontalFactor(childAlignment) : verticalFactor(childAlignment);
}

// Returns the distance from the left or top edge to the start of the content. With 200 available,
// padding 10 on both sides, 100 required and a factor of 0.5, it is 10 + (200 - 120) * 0.5 = 50.
// Content that is too large makes the difference negative, so it sticks out on the side away from
// the alignment.
float LayoutGroup::startOffset(int axis, float requiredSpaceWithoutPadding) const {
  RectTransform* rt = rectTransform();
  float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  float available = rt ? rt->rect().size()[axis] : 0;
  return (axis == 0 ? padding.left : padding.top) + (available - required) * alignmentOnAxis(axis);
}

// Changes one axis and writes the other back as it was, so the two axes can be laid out in
// separate passes.
void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale) const {
  Vec2 aMin = child.anchorMin(), aMax = child.anchorMax(), pivot = child.pivot();
  Vec2 sd = child.sizeDelta(), ap = child.anchoredPosition();
  // Anchored to the left (axis 0) or top (axis 1) edge; positions grow rightwards and downwards.
  aMin[axis] = aMax[axis] = axis == 0 ? 0.0f : 1.0f;
  // With both anchors on one edge the size delta is the full size. It stays unscaled; the scale
  // enters only through the position.
  sd[axis] = size;
  // The position is that of the pivot, and scaling happens around it. With pos 10, size 100, pivot
  // 0.5 and scale 1, x is 60 and y is -60; at scale 2, x is 110 and the child covers 10 to 210.
  ap[axis] = axis == 0 ? pos + size * pivot[axis] * scale : -pos - size * (1 - pivot[axis]) * scale;
  child.set(aMin, aMax, pivot, ap, sd);
}

// For children whose size the group doesn't control: the size delta is passed back unchanged, and
// only anchors and position move.
void LayoutGroup::setChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scale) const {
  setChildAlongAxis(child, axis, pos, child.sizeDelta()[axis], scale);
}

// The snapshot that pollChanges() compares. A subclass has to append its own settings after
// calling the base, or editing them won't trigger a rebuild.
void LayoutGroup::appendSettings(std::vector<float>& out) const {
  out.insert(out.end(),
             {static_cast<float>(padding.left), static_cast<float>(padding.right), static_cast<float>(padding.top),
              static_cast<float>(padding.bottom), static_cast<float>(childAlignment)});
}

// The snapshots are left empty, so the first poll differs from them and marks the group again.
void LayoutGroup::onEnable() {
  seenChildren_.clear();
  seenSettings_.clear();
  watchChanges(true);
  markForRebuild();
}

// Calls the free function because the member markForRebuild() does nothing for a group that is not
// active and enabled.
void LayoutGroup::onDisable() {
  watchChanges(false);
  // The group above (if any) sees this object's sizes change.
  if (auto* rt = rectTransform()) layout::markForRebuild(*rt);
}

void LayoutGroup::onRectTransformDimensionsChange() { markForRebuild(); }

void LayoutGroup::onTransformParentChanged() { markForRebuild(); }

// Children are compared by address and order, so adding, removing, reordering or toggling one
// triggers a rebuild. The addresses are only compared, not followed.
void LayoutGroup::pollChanges() {
  std::vector<const void*> children;
  for (Object* child : object().children())
    if (child->activeSelf()) children.push_back(child);
  std::vector<float> settings;
  appendSettings(settings);
  if (children == seenChildren_ && settings == seenSettings_) return;
  seenChildren_ = std::move(children);
  seenSettings_ = std::move(settings);
  markForRebuild();
}

// ---- Horizontal and vertical groups ----

void HorizontalOrVerticalLayoutGroup::describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& b) {
  b.field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
      .field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
      .field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
      .field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
      .field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
      .field("childScaleWidth", &HorizontalOrVerticalLayoutGroup::childScaleWidth)
      .field("childScaleHeight", &HorizontalOrVerticalLayoutGroup::childScaleHeight)
      .field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

void HorizontalOrVerticalLayoutGroup::appendSettings(std::vector<float>& out) const {
  LayoutGroup::appendSettings(out);
  out.insert(out.end(),
             {spacing, float(childForceExpandWidth), float(childForceExpandHeight), float(childControlWidth),
              float(childControlHeight), float(childScaleWidth), float(childScaleHeight), float(reverseArrangement)});
}

// An uncontrolled child counts with its present size as both minimum and preferred. Force expand
// raises the flexible share to at least 1, even for such a child: its slot then grows while its
// own size stays. A share of 3 remains 3.
void HorizontalOrVerticalLayoutGroup::childSizes(const RectTransform& child, int axis, bool controlSize,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
  if (!controlSize) {
    min = preferred = child.sizeDelta()[axis];
    flexible = 0;
  } else {
    min = layout::minSize(child, axis);
    preferred = layout::preferredSize(child, axis);
    flexible = layout::flexibleSize(child, axis);
  }
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

// Along the stacking direction sizes add up, across it the largest child decides. Three children
// of minimum 50 with spacing 10 and a combined padding of 20 need 20 + 3 * 60 - 10 = 190 along,
// but 70 across.
void HorizontalOrVerticalLayoutGroup::calcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True for the vertical axis of a horizontal group and for the horizontal axis of a vertical
  // one.
  bool across = isVertical != (axis == 1);  // the axis across the stacking direction
  for (RectTransform* child : rectChildren_) {
    float min, preferred, flexible;
    childSizes(*child, axis, control, expand, min, preferred, flexible);
    if (useScale) {
      float s = child->transform().localScale()[axis];
      min *= s, preferred *= s, flexible *= s;
    }
    if (across) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a spacing after each child, so the one after the last child comes off again. An
  // empty group has none to take back.
  if (!across && !rectChildren_.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  setLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Uses the totals calcAlongAxis() stored for the same axis, so that must have run with the current
// children and settings.
void HorizontalOrVerticalLayoutGroup::setChildrenAlongAxis(int axis, bool isVertical) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float size = rt->rect().size()[axis];
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignment = alignmentOnAxis(axis);
  bool across = isVertical != (axis == 1);
  float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
  auto scaleOf = [&](RectTransform& c) { return useScale ? c.transform().localScale()[axis] : 1.0f; };

  if (across) {
    for (RectTransform* child : rectChildren_) {
      float min, preferred, flexible;
      childSizes(*child, axis, control, expand, min, preferred, flexible);
      float scale = scaleOf(*child);
      // A flexible child fills the inner space, others stop at their preferred size, and none goes
      // below its minimum. With size 100 and padding 10 on both sides, a child of 20 to 50 gets
      // 50, or 80 when flexible.
      float required = maths::clamp(innerSize, min, flexible > 0 ? size : preferred);
      float start = startOffset(axis, required * scale);
      if (control) setChildAlongAxis(*child, axis, start, required, scale);
      else setChildPositionAlongAxis(*child, axis, start + (required - child->sizeDelta()[axis]) * alignment, scale);
    }
    return;
  }

  float pos = axis == 0 ? padding.left : padding.top;
  float flexibleMultiplier = 0;
  // Room beyond the preferred total goes to the flexible children in proportion: a surplus of 100
  // over a flexible total of 4 gives 25 per unit, so a share of 3 gets 75. With no flexible child
  // the whole block is aligned instead; the padding is taken off because startOffset() adds it.
  float surplus = size - totalPreferredSize(axis);
  if (surplus > 0) {
    if (totalFlexibleSize(axis) == 0)
      pos = startOffset(axis, totalPreferredSize(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
    else flexibleMultiplier = surplus / totalFlexibleSize(axis);
  }
  // Tells how far children grow from minimum to preferred. With totals of 100 and 200 and a size
  // of 150 it is 0.5, so a child of 40 to 80 gets 60. Below the minimum total it is 0 and the
  // content overflows. Equal totals are left out to avoid dividing by zero.
  float minMaxLerp = 0;
  if (totalMinSize(axis) != totalPreferredSize(axis))
    minMaxLerp = maths::clamp01((size - totalMinSize(axis)) / (totalPreferredSize(axis) - totalMinSize(axis)));
  // Each call places one child at pos and moves pos on, so the call order is the visual order. An
  // uncontrolled child is aligned inside its computed slot.
  auto place = [&](RectTransform* child) {
    float min, preferred, flexible;
    childSizes(*child, axis, control, expand, min, preferred, flexible);
    float scale = scaleOf(*child);
    float childSize = maths::lerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
    if (control) setChildAlongAxis(*child, axis, pos, childSize, scale);
    else setChildPositionAlongAxis(*child, axis, pos + (childSize - child->sizeDelta()[axis]) * alignment, scale);
    // The slot advances by the scaled size, matching the scaled totals from calcAlongAxis().
    pos += childSize * scale + spacing;
  };
  if (reverseArrangement)
    for (auto it = rectChildren_.rbegin(); it != rectChildren_.rend(); ++it) place(*it);
  else
    for (RectTransform* child : rectChildren_) place(child);
}

// The base call must come first, as calcAlongAxis() reads the list it fills.
void HorizontalLayoutGroup::calculateLayoutInputHorizontal() {
  LayoutGroup::calculateLayoutInputHorizontal();
  calcAlongAxis(0, false);
}
void HorizontalLayoutGroup::calculateLayoutInputVertical() { calcAlongAxis(1, false); }
void HorizontalLayoutGroup::setLayoutHorizontal() { setChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::setLayoutVertical() { setChildrenAlongAxis(1, false); }

// The same two steps as in the horizontal group, but the flag makes axis 0 the one across the
// stack, so the widest child sets the width.
void VerticalLayoutGroup::calculateLayoutInputHorizontal() {
  LayoutGroup::calculateLayoutInputHorizontal();
  calcAlongAxis(0, true);
}
void VerticalLayoutGroup::calculateLayoutInputVertical() { calcAlongAxis(1, true); }
void VerticalLayoutGroup::setLayoutHorizontal() { setChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::setLayoutVertical() { setChildrenAlongAxis(1, true); }

// ---- Grid ----

void GridLayoutGroup::describe(TypeBuilder<GridLayoutGroup>& b) {
  b.field("cellSize", &GridLayoutGroup::cellSize)
      .field("spacing", &GridLayoutGroup::spacing)
      .field("constraintCount", &GridLayoutGroup::constraintCount);
  ui::enumField(b, "startCorner", &GridLayoutGroup::startCorner, kCorners);
  ui::enumField(b, "startAxis", &GridLayoutGroup::startAxis, kAxes);
  ui::enumField(b, "constraint", &GridLayoutGroup::constraint, kConstraints);
}

void GridLayoutGroup::appendSettings(std::vector<float>& out) const {
  LayoutGroup::appendSettings(out);
  out.insert(out.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y, float(startCorner), float(startAxis),
                         float(constraint), float(constraintCount)});
}

namespace {
// Rounds up: 7 items in rows of 3 give (7 + 2) / 3 = 3 rows, the last one partly filled.
int ceilDiv(int n, int d) { return d > 0 ? (n + d - 1) / d : n; }
// How many cells of `cell` with `gap` between them fit in `space`; at least 1.
int cellsThatFit(float space, float cell, float gap) {
  if (cell + gap <= 0) return INT_MAX;
  // The gap is added to the space because the last cell needs none after it: 320 with cells of 100
  // and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding errors from losing a cell
  // that fits exactly.
  return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
}
}  // namespace

void GridLayoutGroup::calculateLayoutInputHorizontal() {
  LayoutGroup::calculateLayoutInputHorizontal();
  int n = static_cast<int>(rectChildren_.size());
  int count = std::max(1, constraintCount);
  int minColumns, preferredColumns;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = count;
  } else if (constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns = ceilDiv(n, count);
  } else {
    // Free grids can shrink to one column and prefer a roughly square shape: 10 children ask for 4
    // columns.
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  // Three columns of 100 with spacing 10 take 3 * 110 - 10 = 320 plus padding. The flexible total
  // is -1, a negative value of the kind property() treats as unset.
  setLayoutInputForAxis(padding.horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x,
                        padding.horizontal() + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::calculateLayoutInputVertical() {
  int n = static_cast<int>(rectChildren_.size());
  int count = std::max(1, constraintCount);
  int rows;
  if (constraint == Constraint::FixedColumnCount) {
    rows = ceilDiv(n, count);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = count;
  } else {
    // The row count follows from the actual width, so the width has to be settled before this
    // step: 7 children with 3 cells fitting across need 3 rows.
    RectTransform* rt = rectTransform();
    float width = rt ? rt->rect().width : 0;
    rows = ceilDiv(n, cellsThatFit(width - padding.horizontal(), cellSize.x, spacing.x));
  }
  float min = padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
  setLayoutInputForAxis(min, min, -1, 1);
}

// Fixed constraints derive the other count from the number of children, while a free grid counts
// what fits in its current rectangle on both axes. The results may exceed what the children fill;
// placeCells() trims them.
void GridLayoutGroup::cellCounts(int& columns, int& rows) const {
  int n = static_cast<int>(rectChildren_.size());
  int count = std::max(1, constraintCount);
  RectTransform* rt = rectTransform();
  Vec2 size = rt ? rt->rect().size() : Vec2(0);
  if (constraint == Constraint::FixedColumnCount) {
    columns = count;
    rows = n > columns ? ceilDiv(n, columns) : 1;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = count;
    columns = n > rows ? ceilDiv(n, rows) : 1;
  } else {
    columns = cellsThatFit(size.x - padding.horizontal(), cellSize.x, spacing.x);
    rows = cellsThatFit(size.y - padding.vertical(), cellSize.y, spacing.y);
  }
}

void GridLayoutGroup::placeCells() {
  int n = static_cast<int>(rectChildren_.size());
  if (n == 0) return;
  int columns, rows;
  cellCounts(columns, rows);
  // This arithmetic relies on the enum values: right-hand corners must be odd, and the lower
  // corners must be 2 and 3.
  int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis, usedColumns, usedRows;
  if (startAxis == StartAxis::Horizontal) {
    // Limiting the count to the children makes alignment work on the cells in use: 2 children in a
    // grid with room for 5 columns are centred as a block of 2.
    perMainAxis = std::clamp(columns, 1, n);
    usedColumns = perMainAxis;
    usedRows = std::clamp(rows, 1, ceilDiv(n, perMainAxis));
  } else {
    perMainAxis = std::clamp(rows, 1, n);
    usedRows = perMainAxis;
    usedColumns = std::clamp(columns, 1, ceilDiv(n, perMainAxis));
  }
  // Padding is left out here, since startOffset() adds it.
  Vec2 required{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                usedRows * cellSize.y + (usedRows - 1) * spacing.y};
  Vec2 start{startOffset(0, required.x), startOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    int x, y;
    // The start axis decides which index runs fastest. With 3 per line, child 5 lands at column 2,
    // row 1 when filling horizontally, and at column 1, row 2 when filling vertically.
    if (startAxis == StartAxis::Horizontal) {
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Starting from the right or the bottom mirrors the index within the used cells: with 3
    // columns, column 0 becomes 2.
    if (cornerX == 1) x = usedColumns - 1 - x;
    if (cornerY == 1) y = usedRows - 1 - y;
    setChildAlongAxis(*rectChildren_[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
    setChildAlongAxis(*rectChildren_[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

// Both passes place both axes, because the cell counts can depend on width and height together.
// The vertical pass repeats the work so that the final height is taken into account.
void GridLayoutGroup::setLayoutHorizontal() { placeCells(); }
void GridLayoutGroup::setLayoutVertical() { placeCells(); }

// ---- ContentSizeFitter ----

void ContentSizeFitter::describe(TypeBuilder<ContentSizeFitter>& b) {
  ui::enumField(b, "horizontalFit", &ContentSizeFitter::horizontalFit, kFits);
  ui::enumField(b, "verticalFit", &ContentSizeFitter::verticalFit, kFits);
}

namespace {
// Sizes the object from its own layout elements, for instance a layout group or an image beside
// the fitter. An unconstrained axis keeps the size it has.
void fit(Component& self, ContentSizeFitter::FitMode mode, int axis) {
  auto* rt = self.getComponent<RectTransform>();
  if (!rt || mode == ContentSizeFitter::FitMode::Unconstrained) return;
  float size =
      mode == ContentSizeFitter::FitMode::MinSize ? layout::minSize(*rt, axis) : layout::preferredSize(*rt, axis);
  rt->setSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}
}  // namespace

void ContentSizeFitter::setLayoutHorizontal() { fit(*this, horizontalFit, 0); }
void ContentSizeFitter::setLayoutVertical() { fit(*this, verticalFit, 1); }

// The modes are recorded before polling starts, so the first poll finds no difference and the mark
// below remains the only one.
void ContentSizeFitter::onEnable() {
  seen_[0] = horizontalFit;
  seen_[1] = verticalFit;
  watchChanges(true);
  markOwnLayout(*this);
}

void ContentSizeFitter::onDisable() {
  watchChanges(false);
  markOwnLayout(*this);
}

// A size set from elsewhere is answered with a new layout request, so that the fitted size is
// applied again.
void ContentSizeFitter::onRectTransformDimensionsChange() { markOwnLayout(*this); }

void ContentSizeFitter::pollChanges() {
  if (seen_[0] == horizontalFit && seen_[1] == verticalFit) return;
  seen_[0] = horizontalFit;
  seen_[1] = verticalFit;
  markOwnLayout(*this);
}

}  // namespace engine
