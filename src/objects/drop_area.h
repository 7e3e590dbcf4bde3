#pragma once
// Drop areas answer one question: does a screen point (pixels, origin bottom left) fall inside me, for this
// kind of dragged item? An area returns itself (or the area that was hit); callers act on the answer.
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/input_highlighter_button.h"
#include "objects/slot_object.h"

namespace engine {
class Camera;
class Collider;
class RectTransform;
class Renderer;
}  // namespace engine

namespace game {

class Character;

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
  // Each listed area applies its own kinds and places; the collection's own are not consulted. With
  // ignoreProperties, drop(point, type) instead.
  DropArea* drop(engine::Vec2 point, DraggingType type, const std::vector<Property>& properties) override;
  // Rebuilds the list: overrideAreas when useOverriding, else every area below this object (a nested
  // collection stands for its own subtree), sorted by descending priority, equal priorities in list order.
  void rescanAreas();
  // rescanAreas(), then rescan() of every listed area.
  void rescan() override;

  // When first active: rescan() with rescanAfterOneFrameAtStart, else rescanAreas().
  void awake() override;

 private:
  // The first listed area (enabled, its own object active) whose test answers.
  template <class Test>
  DropArea* walk(Test&& test);
};

// Hit where the ray from the camera through the point meets one collider, whatever lies in front of it.
class DropAreaCollider : public DropArea {
 public:
  using Base = DropArea;
  static void describe(engine::TypeBuilder<DropAreaCollider>& b);
  engine::Ref<engine::Collider> colliderObject;  // default: the collider on this object, else below it
  engine::Ref<engine::Camera> cam;               // default: the main camera
  float priorityValue = 0;

  float priority() const override { return priorityValue; }
  using DropArea::drop;
  DropArea* drop(engine::Vec2 point) override;
};

// Hit inside the object's canvas rectangle (and inside areaRect when set), seen through the canvas camera.
class DropAreaRectTransform : public DropArea {
 public:
  using Base = DropArea;
  static void describe(engine::TypeBuilder<DropAreaRectTransform>& b);
  engine::Ref<engine::RectTransform> rectTransform;  // default: the one on this object, found at first use
  engine::Ref<engine::RectTransform> areaRect;       // an optional clipping rectangle
  float priorityValue = 0;
  engine::Ref<engine::Camera> canvasCamera;  // the camera of a camera canvas above, taken at creation

  float priority() const override { return priorityValue; }
  using DropArea::drop;
  DropArea* drop(engine::Vec2 point) override;
  void awake() override;
};

// Hit inside the screen rectangle around the eight projected corners of a renderer's world box.
class DropAreaRendererBounds : public DropArea {
 public:
  using Base = DropArea;
  static void describe(engine::TypeBuilder<DropAreaRendererBounds>& b);
  engine::Ref<engine::Renderer> bounds;   // default: the renderer on this object
  engine::Ref<engine::Camera> refCamera;  // default: the main camera
  float priorityValue = 0;

  float priority() const override { return priorityValue; }
  using DropArea::drop;
  DropArea* drop(engine::Vec2 point) override;
  // Takes the defaults where the fields are unset.
  void awake() override;
};

// Stands for the baby model: every test goes to the area on the baby's character object (or on the object
// of a numbered Reference below the baby), after this area's own kind filter.
class DropAreaBaby : public DropArea {
 public:
  using Base = DropArea;
  static void describe(engine::TypeBuilder<DropAreaBaby>& b);
  engine::Ref<engine::Object> baby;  // the object holding the baby
  int reference = -1;                // a Reference number below the baby; -1: the character's own object

  engine::Ref<Character> child;         // found below baby
  engine::Ref<DropArea> childCollider;  // the area tests are forwarded to

  // The forwarded area's priority; minus infinity while there is none.
  float priority() const override;
  DropArea* drop(engine::Vec2 point) override;
  DropArea* drop(engine::Vec2 point, DraggingType type) override;
  DropArea* drop(engine::Vec2 point, DraggingType type, const std::vector<Property>& properties) override;
  // Finds the character and the forwarded area (kept while it exists), points this object's AreaSelector at
  // that area's object, then rescans the forwarded area.
  void rescan() override;
  void awake() override { rescan(); }

 private:
  // The forwarded area, rescanning first when none is known.
  DropArea* forwarded();
};

}  // namespace game
