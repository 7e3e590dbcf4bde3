#pragma once
// A scroll area: the content rectangle moves inside the viewport (this object's rectangle when no viewport is
// set) by pointer drag and by the wheel. Clamped content never leaves the viewport's edges; elastic content
// may be pulled past them while dragged and springs back over `elasticity` seconds; unrestricted content goes
// anywhere. With inertia the content glides on after a drag, slowing by decelerationRate per second.
// Movement runs on unscaled time. Normalized positions: 0 shows the left or bottom end, 1 the right or top.
#include "engine/event.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class RectTransform;

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  using Base = UIBehaviour;
  enum class MovementType { Unrestricted, Elastic, Clamped };
  static void describe(TypeBuilder<ScrollRect>& b);
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  // Raised with the normalized position whenever the content moves.
  Event<Vec2> onValueChanged;

  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 v);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float v) { setNormalizedPositionOnAxis(v, 0); }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float v) { setNormalizedPositionOnAxis(v, 1); }
  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  bool dragging() const { return dragging_; }
  void stopMovement() { velocity_ = Vec2(0); }

  void onInitializePotentialDrag(PointerEventData& data) override;
  void onBeginDrag(PointerEventData& data) override;
  void onDrag(PointerEventData& data) override;
  void onEndDrag(PointerEventData& data) override;
  void onScroll(PointerEventData& data) override;
  void lateUpdate() override;
  void onDisable() override;

 private:
  RectTransform* viewRect() const;
  // The content's and the viewport's rectangles in the viewport's local units.
  void bounds(Rect& content, Rect& view) const;
  // How far the content must move to stay in bounds after moving by delta (viewport units).
  Vec2 calculateOffset(Vec2 delta) const;
  // Moves the content by a delta in viewport units (along the enabled axes unless `anyAxis`).
  void moveContent(Vec2 delta, bool anyAxis = false);
  void setNormalizedPositionOnAxis(float value, int axis);
  static float rubberDelta(float overStretching, float viewSize);

  bool dragging_ = false;
  Vec2 pointerStart_{0};  // viewport units
  Vec2 contentStart_{0};  // the content pivot at the drag start, viewport units
  Vec2 velocity_{0};
  Vec2 prevContentPos_{0};  // viewport units, for the velocity
  Vec2 contentPosition() const;
  bool hasPrev_ = false;
};

}  // namespace engine
