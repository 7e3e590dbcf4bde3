#pragma once
// A scrolling bar on the canvas toolkit. Bar is a vertical layout group whose children slide together
// towards the top as `expansion` goes from 1 to 0; dragging it opens or closes it, and on release it snaps
// fully open (above half) or closed. ButtonDraggable is a button in the bar that can be dragged out of its
// slot: a drag that starts mostly vertically is handed to the bar, any other moves the button, which snaps
// back into its slot on release. While a button moves, the DraggableArea under the finger (if any) is
// written to the log; this bar starts no actions.
#include <map>
#include <set>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"

namespace engine {
class Canvas;
class PhysicsRaycaster;
class RectTransform;
}  // namespace engine

namespace game {

class Bar : public engine::VerticalLayoutGroup,
            public engine::IBeginDragHandler,
            public engine::IDragHandler,
            public engine::IEndDragHandler {
 public:
  using Base = engine::VerticalLayoutGroup;
  static void describe(engine::TypeBuilder<Bar>& b);

  float normalizedContractedPadding = 0.1f;  // a collapsed child's offset from the top, in its half heights
  float minimumSpeed = 0.1f;                 // slowest snapping, in bar heights per second

  // Run time.
  engine::Ref<engine::Canvas> canvas;         // the root canvas above the bar
  std::set<engine::RectTransform*> dragging;  // children held under a finger
  float speed = 0;                            // expansion per second of the last drag frame

  float Expansion() const { return expansion; }
  // Stores the value and marks the layout for rebuilding.
  void setExpansion(float v);
  void AddDragging(engine::RectTransform* rect);
  void RemoveDragging(engine::RectTransform* rect);

  // Vertical placement: the toolkit's, then blended towards the collapsed place by `expansion`; dragged
  // children keep their places.
  void setLayoutVertical() override;
  // Horizontal placement is the toolkit's, but dragged children keep their places there too.
  void setLayoutHorizontal() override;

  void onBeginDrag(engine::PointerEventData& data) override;
  void onDrag(engine::PointerEventData& data) override;
  void onEndDrag(engine::PointerEventData& data) override;

  void start() override;

 private:
  engine::Routine Animate();
  std::map<engine::RectTransform*, engine::Vec2> heldPositions() const;
  float expansion = 1;
};

class ButtonDraggable : public engine::Button,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  using Base = engine::Button;
  static void describe(engine::TypeBuilder<ButtonDraggable>& b);
  enum class DirectionSelected { None = 0, Button = 1, Bar = 2 };

  float barDraggingCoherence = 0.9f;  // |cos| to the vertical from which a drag goes to the bar
  float draggingMinimumDistance = 5;  // movement before the direction is chosen

  // Run time.
  engine::Ref<Bar> bar;
  DirectionSelected directionSelected = DirectionSelected::None;
  engine::Vec2 currentDistance{0};
  engine::Ref<engine::PhysicsRaycaster> raycaster;

  bool IsDragging() const { return isDragging_; }
  // Sets the animator's "Dragging"; on: the bar holds the button in place; off: it snaps back to its slot.
  void setIsDragging(bool v);

  void onBeginDrag(engine::PointerEventData& data) override;
  void onDrag(engine::PointerEventData& data) override;
  void onEndDrag(engine::PointerEventData& data) override;

  void start() override;

 private:
  void logAreaUnder(const engine::PointerEventData& data);
  bool isDragging_ = false;
};

}  // namespace game
