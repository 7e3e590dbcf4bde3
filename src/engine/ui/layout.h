#pragma once
// Automatic layout. Layout elements tell their sizes (min, preferred, flexible per axis; a negative value
// leaves that size to other elements on the object; among the elements of one object the highest
// layoutPriority wins, ties take the largest value). Controllers set sizes and positions: layout groups place
// their children, self controllers (ContentSizeFitter) size their own rectangle.
// Rebuilding a layout root (the topmost of a chain of objects with enabled layout groups): the elements'
// horizontal inputs children first, then the controllers' horizontal placement parents first, then the same
// vertically; a subtree is entered only below objects with a controller. Groups are marked for rebuild when
// they are enabled or disabled, when their rectangle or a child's size changes, when their children or the
// children's active flags change, when their configured values change, and by markForRebuild. Marked layouts
// are rebuilt after late update, before cameras render, outermost first; a rebuild that resizes a subtree with
// a layout of its own rebuilds that one next, up to 8 rounds a frame (marks of the root being rebuilt are
// covered by it and dropped). rebuildNow rebuilds a group's own subtree at once.
// Children are placed from the top left: horizontal groups left to right, vertical groups top to bottom (both
// reversed by reverseArrangement); a placed child is anchored to its parent's top left corner.
#include <vector>

#include "engine/maths.h"
#include "engine/registry.h"
#include "engine/ui/text/text_layout.h"  // TextAnchor, shared with the text components
#include "engine/ui/ui_behaviour.h"

namespace engine {

class RectTransform;

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Called before the sizes are read, children first.
  virtual void calculateLayoutInputHorizontal() {}
  virtual void calculateLayoutInputVertical() {}
  virtual float minWidth() const = 0;
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const = 0;
  virtual int layoutPriority() const = 0;
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void setLayoutHorizontal() = 0;
  virtual void setLayoutVertical() = 0;
};
// A controller of its own rectangle; runs before the object's other controllers.
class ILayoutSelfController : public ILayoutController {};
// A controller of its children's rectangles.
class ILayoutGroup : public ILayoutController {};
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};

namespace layout {
// The sizes of a rectangle's object along an axis (0 horizontal, 1 vertical); preferred is at least min.
float minSize(const RectTransform& rt, int axis);
float preferredSize(const RectTransform& rt, int axis);
float flexibleSize(const RectTransform& rt, int axis);
// Marks the layout root above `rt` for a rebuild after late update (nothing when no controller is involved).
void markForRebuild(RectTransform& rt);
// Rebuilds the layout below `rt` now, with `rt` as the root.
void rebuildNow(RectTransform& rt);
}  // namespace layout

// Sizes set by hand for the object's layout, above the other elements (priority 1).
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  using Base = UIBehaviour;
  static void describe(TypeBuilder<LayoutElement>& b);
  bool ignore = false;  // "ignoreLayout": groups leave this object alone
  float minWidthValue = -1, minHeightValue = -1;
  float preferredWidthValue = -1, preferredHeightValue = -1;
  float flexibleWidthValue = -1, flexibleHeightValue = -1;
  int priority = 1;

  float minWidth() const override { return minWidthValue; }
  float preferredWidth() const override { return preferredWidthValue; }
  float flexibleWidth() const override { return flexibleWidthValue; }
  float minHeight() const override { return minHeightValue; }
  float preferredHeight() const override { return preferredHeightValue; }
  float flexibleHeight() const override { return flexibleHeightValue; }
  int layoutPriority() const override { return priority; }
  bool ignoreLayout() const override { return ignore; }

  void onEnable() override;
  void onDisable() override;
  void onTransformParentChanged() override;
  // Marks the layout when a value changed.
  void pollChanges() override;

 private:
  std::vector<float> seen_;
};

// Base of the layout groups: children, padding, alignment and the computed sizes of the group.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
 public:
  using Base = UIBehaviour;
  static void describe(TypeBuilder<LayoutGroup>& b);
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Marks this group's layout for the rebuild after late update, and rebuilds its subtree now.
  void markForRebuild();
  void rebuildNow();
  RectTransform* rectTransform() const;
  // The children the group places: active, with a RectTransform, not ignoring layout, in child order.
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

  // Collects the children; subclasses that override it call it first.
  void calculateLayoutInputHorizontal() override;
  void calculateLayoutInputVertical() override {}
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }
  int layoutPriority() const override { return 0; }

  void onEnable() override;
  void onDisable() override;
  void onRectTransformDimensionsChange() override;
  void onTransformParentChanged() override;
  // Marks the layout when the children or the configured values changed since the last look.
  void pollChanges() override;

 protected:
  // The configured values that shape the layout, for change detection; subclasses append theirs.
  virtual void appendSettings(std::vector<float>& out) const;
  void setLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float totalMinSize(int axis) const { return totalMin_[axis]; }
  float totalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float totalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  // 0, 0.5 or 1: where the alignment puts surplus space along an axis.
  float alignmentOnAxis(int axis) const;
  // Where a block of that size (padding excluded) starts along an axis, from the left or top edge.
  float startOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Places a child along an axis at `pos` from the left (axis 0) or top (axis 1) edge, with that size.
  void setChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale = 1) const;
  // The same, keeping the child's size delta along the axis.
  void setChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scale = 1) const;

  std::vector<RectTransform*> rectChildren_;

 private:
  float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
  std::vector<const void*> seenChildren_;
  std::vector<float> seenSettings_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  using Base = LayoutGroup;
  static void describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& b);
  float spacing = 0;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool childControlWidth = true, childControlHeight = true;
  bool childScaleWidth = false, childScaleHeight = false;
  bool reverseArrangement = false;

 protected:
  void appendSettings(std::vector<float>& out) const override;
  // Sums the children's sizes along an axis (in the stacking direction) or takes the largest (across it).
  void calcAlongAxis(int axis, bool isVertical);
  // Sizes and places the children along an axis.
  void setChildrenAlongAxis(int axis, bool isVertical);
  // A child's min, preferred and flexible size along an axis, as this group's settings see it.
  void childSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                  float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  using Base = HorizontalOrVerticalLayoutGroup;
  static void describe(TypeBuilder<HorizontalLayoutGroup>& b) {}
  void calculateLayoutInputHorizontal() override;
  void calculateLayoutInputVertical() override;
  void setLayoutHorizontal() override;
  void setLayoutVertical() override;
};

// Subclasses may override any of the four steps, e.g. setLayoutVertical for their own vertical placement.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  using Base = HorizontalOrVerticalLayoutGroup;
  static void describe(TypeBuilder<VerticalLayoutGroup>& b) {}
  void calculateLayoutInputHorizontal() override;
  void calculateLayoutInputVertical() override;
  void setLayoutHorizontal() override;
  void setLayoutVertical() override;
};

// Children in cells of one size, filled row by row (or column by column) from a start corner.
class GridLayoutGroup : public LayoutGroup {
 public:
  using Base = LayoutGroup;
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  static void describe(TypeBuilder<GridLayoutGroup>& b);
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void calculateLayoutInputHorizontal() override;
  void calculateLayoutInputVertical() override;
  void setLayoutHorizontal() override;
  void setLayoutVertical() override;
  // The columns and rows the cells take for the current children and rectangle.
  void cellCounts(int& columns, int& rows) const;

 protected:
  void appendSettings(std::vector<float>& out) const override;
  void placeCells();
};

// Sizes its own rectangle to the object's min or preferred size.
class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
 public:
  using Base = UIBehaviour;
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  static void describe(TypeBuilder<ContentSizeFitter>& b);
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void setLayoutHorizontal() override;
  void setLayoutVertical() override;
  void onEnable() override;
  void onDisable() override;
  void onRectTransformDimensionsChange() override;
  void pollChanges() override;

 private:
  FitMode seen_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine
