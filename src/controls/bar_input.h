#pragma once
// Opening and closing an item bar with the finger: a vertical drag moves the bar's expansion with the finger
// and, when the finger lifts, the bar runs open or closed; a swipe opens or closes it at once.
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/drag_gesture.h"
#include "input/swipe_gesture.h"

namespace game {

class BarDragInfo;

// On a handle of a bar elsewhere (`bar` configured). A swipe downwards closes the bar, any other opens it.
class BarDragInput : public engine::Behaviour, public DragGesture::IDragGesture, public SwipeGesture::ISwipeGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BarDragInput>& b);

  float dragPower = 1.2f;                     // expansion per screen height of vertical drag
  float minimumTresholdInContraction = 0.5f;  // from open: pushed in by at least this much, the bar closes
  float minimumTresholdInExpansion = 0.2f;    // from closed: pulled out by less than this, the bar closes
  engine::Ref<BarDragInfo> bar;

  float startExpansion = 0;  // the bar's expansion at the drag's first event

  void drag(const DragGesture::DragInfo& info) override;
  void swipe(engine::Vec2 direction) override;

 protected:
  // Whether a swipe with this direction closes the bar.
  virtual bool swipeCloses(engine::Vec2 direction) const { return direction.y < 0; }
  // Called at the drag's first event, and at its last before the bar is animated.
  virtual void dragStarted() {}
  virtual void dragEnded() {}

 private:
  bool contract_ = false;  // the decision at the latest event
};

// On the bar's own object (the bar is the one found there when first enabled). It holds the bar's automatic
// retraction while dragged, and a swipe upwards closes the bar, any other opens it.
class BarInput : public BarDragInput {
 public:
  using Base = BarDragInput;
  static void describe(engine::TypeBuilder<BarInput>& b);
  void onEnable() override;

 protected:
  bool swipeCloses(engine::Vec2 direction) const override { return direction.y > 0; }
  void dragStarted() override;
  void dragEnded() override;
};

}  // namespace game
