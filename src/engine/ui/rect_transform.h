#pragma once
// Rectangle transforms: a component beside the object's Transform that places the object in its parent's
// rectangle. The Transform's local position stays the truth (game code may move it directly); the anchored
// position is read from it. Units are the parent's local units; a canvas in screen space makes them pixels
// divided by its scale factor. Screen points are pixels from the bottom left; a null camera means an overlay.
//   anchors    anchorMin / anchorMax in 0..1 of the parent's rectangle (equal: a point; apart: a stretch)
//   pivot      0..1 of this rectangle; the local position and rotation are about it
//   size       parentSize * (anchorMax - anchorMin) + sizeDelta
//   position   localPosition.xy = the anchors' reference point (the point of the anchor box under the pivot)
//              + anchoredPosition
// A parent without a RectTransform counts as an empty rectangle at its origin. Changing a rectangle moves and
// resizes the children at once, keeping their anchored positions and size deltas, and raises
// onRectTransformDimensionsChange where a size changes. Moved under another parent, an element keeps its local
// position (so its world pose stays where setParent kept it); the move is noticed at the interface pass after
// late update or at the element's next change, whichever comes first. A new RectTransform places its object at
// anchoredPosition (0, 0) unless scene data sets one; a clone keeps the original's anchored position.
#include <array>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/registry.h"

namespace engine {

class Camera;
class Canvas;
class UiSystem;

class RectTransform : public Component {
 public:
  using Base = Component;
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };
  static void describe(TypeBuilder<RectTransform>& b);
  ~RectTransform() override;

  Vec2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vec2 v);
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vec2 v);
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 v);
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 v);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 v);
  // The lower left and upper right corners relative to the anchors' corners.
  Vec2 offsetMin() const;
  void setOffsetMin(Vec2 v);
  Vec2 offsetMax() const;
  void setOffsetMax(Vec2 v);
  // Everything at once, with one update of the children.
  void set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
  // Makes the size along an axis `size`, keeping the anchors (and the pivot's place).
  void setSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, `inset` from it, with that size along the edge's axis.
  void setInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The rectangle in local units, its origin at the pivot.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // The rectangle's corners: bottom left, top left, top right, bottom right.
  std::array<Vec3, 4> getLocalCorners() const;
  std::array<Vec3, 4> getWorldCorners() const;
  // The rectangle with its corners moved onto whole screen pixels when the canvas is pixel perfect and in
  // screen space; the rectangle itself otherwise.
  Rect pixelAdjustedRect() const;
  // Whether a screen point falls inside the rectangle, seen through `camera` (null: overlay pixels); the
  // minimum edges are inside, the maximum edges outside.
  bool contains(Vec2 screenPoint, const Camera* camera) const;
  // Where the screen point's ray meets the rectangle's plane, in local units; false when it misses the plane.
  bool screenPointToLocalPoint(Vec2 screenPoint, const Camera* camera, Vec2& local) const;
  bool screenPointToWorldPoint(Vec2 screenPoint, const Camera* camera, Vec3& world) const;
  // A world point in screen pixels through `camera` (null: overlay, where world x and y are pixels).
  static Vec2 worldToScreenPoint(const Camera* camera, Vec3 world);

  // The parent's RectTransform, if any.
  RectTransform* parentRect() const;
  // The nearest Canvas on this object or an ancestor, and the camera pointer events on it go through.
  Canvas* canvas() const;
  Camera* eventCamera() const;

  // Engine side.
  void awake() override;
  void onDestroy() override;
  // Called when the parent's rectangle changed from `before` to `after`.
  void parentRectChanged(const Rect& before, const Rect& after);
  // Notices a move under another parent: hooks, layout marks, children updated.
  void checkParent();

 private:
  Rect rectIn(const Rect& parentRect) const;
  Vec2 referencePoint(const Rect& parentRect) const;
  Rect currentParentRect() const;
  void resolvePending() const;
  // Runs `change` keeping the anchored position, then updates the children and raises the hooks.
  template <class F>
  void changeKeepingPosition(F&& change);
  void afterRectChange(const Rect& before);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  // An anchored position from scene data or a clone, placed once the parent is known.
  mutable bool pending_ = true;
  mutable Vec2 pendingPosition_{0};
  const Object* lastParent_ = nullptr;
  Ref<Object> lastParentRef_;
  Rect lastRect_;
  UiSystem* system_ = nullptr;
};

}  // namespace engine
