#pragma once
// Drop areas answer one question: does a screen point (pixels, origin bottom left) fall inside me, for this
// kind of dragged item? An area returns itself (or the area that was hit); callers act on the answer.
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/registry.h"
#include "objects/input_highlighter_button.h"
#include "objects/slot_object.h"

namespace game {

class DropArea : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  using DraggingType = InputHighlighterButton::DraggingType;
  static void describe(engine::TypeBuilder<DropArea>& b);

  using Property = SlotObject::Property;
  std::vector<DraggingType> types;       // accepted kinds; empty accepts every kind
  std::vector<Property> slotProperties;  // the kinds of place the area offers

  // The ordering key inside a collection, higher first.
  virtual float priority() const = 0;
  // The geometric hit test: the area hit at the point, or null. No side effects.
  virtual DropArea* drop(engine::Vec2 point) = 0;
  // The hit test for an item that needs places: null unless the area offers every one of them, else
  // drop(point, type).
  virtual DropArea* drop(engine::Vec2 point, DraggingType type, const std::vector<Property>& properties);
  // The hit test for a kind of item: null when `types` refuses it.
  virtual DropArea* drop(engine::Vec2 point, DraggingType type);
  // Refreshes cached references; nothing in the base.
  virtual void rescan() {}

 protected:
  bool accepts(DraggingType type) const;
};

// A screen rectangle; buttons and text fields write `rect` themselves.
class DropAreaRect : public DropArea {
 public:
  using Base = DropArea;
  static void describe(engine::TypeBuilder<DropAreaRect>& b);
  engine::Rect rect;
  float priorityValue = 0;

  float priority() const override { return priorityValue; }
  using DropArea::drop;
  DropArea* drop(engine::Vec2 point) override;
};

// Many areas under one object, answering in descending priority.
class DropAreaCollection : public DropArea {
 public:
  using Base = DropArea;
  static void describe(engine::TypeBuilder<DropAreaCollection>& b);
  std::vector<engine::Ref<DropArea>> overrideAreas;
  bool useOverriding = false;
  float priorityValue = 0;
  bool returnSelf = false;  // answer for the children with the collection itself
  bool ignoreProperties = false;
  bool rescanAfterOneFrameAtStart = false;

  std::vector<engine::Ref<DropArea>> areas;  // sorted, rebuilt by rescanAreas

  float priority() const override { return priorityValue; }
  DropArea* drop(engine::Vec2 point) override;
  DropArea* drop(engine::Vec2 point, DraggingType type) override;
  // Rebuilds the list: overrideAreas when useOverriding, else every area below this object (a nested
  // collection stands for its own subtree), sorted by descending priority.
  void rescanAreas();
  // rescanAreas(), then rescan() of every listed area.
  void rescan() override;

  void awake() override;

 private:
  template <class Test>
  DropArea* walk(Test&& test);
};

}  // namespace game
