#pragma once
// Canvas layout helpers that fit elements to the screen:
//   EnvelopeWithSlicedImage             a sliced image spread over its parent, its borders outside it
//   FillInSlicedImage                   a child rectangle over chosen slices of its parent's sliced image
//   LayoutGroupWithConstantAspectRatio  a grid whose cells keep a proportion as its rectangle changes
//   ScrollArea                          a vertical list scrolled by dragging, when it is taller than its area
//   DisposeGUICircularly                children set on an ellipse, in order
#include <utility>
#include <vector>

#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {
class RectTransform;
}

namespace game {

// Border sizes (left, bottom, right, top) in canvas units of the sliced image on `object`: the sprite's
// borders times the canvas's reference pixels per unit over the sprite's pixels per unit. False when the
// object has no image with a sprite.
bool slicedBorders(const engine::Object& object, engine::Vec4& borders);

// Shared by the two nine-slice components: they act when first active and whenever the parent, canvas
// group or canvas hierarchy changes.
class SlicedImageFitter : public engine::UIBehaviour {
 public:
  using Base = engine::UIBehaviour;
  static void describe(engine::TypeBuilder<SlicedImageFitter>&) {}
  virtual void fit() = 0;
  void start() override { fit(); }
  void onTransformParentChanged() override { fit(); }
  void onCanvasGroupChanged() override { fit(); }
  void onCanvasHierarchyChanged() override { fit(); }
};

class EnvelopeWithSlicedImage : public SlicedImageFitter {
 public:
  using Base = SlicedImageFitter;
  static void describe(engine::TypeBuilder<EnvelopeWithSlicedImage>& b);
  engine::Vec2 insetMin{0}, insetMax{0};  // canvas units added outside the borders
  void fit() override;
};

class FillInSlicedImage : public SlicedImageFitter {
 public:
  using Base = SlicedImageFitter;
  static void describe(engine::TypeBuilder<FillInSlicedImage>& b);
  enum class HorizontalFilling { All = 0, Left = 1, LeftCenter = 2, Center = 3, RightCenter = 4, Right = 5 };
  enum class VerticalFilling { All = 0, Top = 1, TopCenter = 2, Center = 3, DownCenter = 4, Down = 5 };
  HorizontalFilling horizontalFilling = HorizontalFilling::Center;
  VerticalFilling verticalFilling = VerticalFilling::Center;
  void fit() override;
};

class LayoutGroupWithConstantAspectRatio : public engine::GridLayoutGroup {
 public:
  using Base = engine::GridLayoutGroup;
  static void describe(engine::TypeBuilder<LayoutGroupWithConstantAspectRatio>& b);
  float aspectRatio = 1;
  // The cell size follows the rectangle before the grid lays out as usual.
  void calculateLayoutInputHorizontal() override;
};

class ScrollArea : public engine::UIBehaviour, public engine::IBeginDragHandler, public engine::IDragHandler {
 public:
  using Base = engine::UIBehaviour;
  static void describe(engine::TypeBuilder<ScrollArea>& b);
  std::vector<engine::Ref<engine::RectTransform>> followingObjects;  // moved with the list

  // Run time.
  engine::Ref<engine::VerticalLayoutGroup> verticalLayoutGroup;
  float height = 0;
  int startingPoint = 0;
  float delta = 0;
  std::vector<std::pair<engine::Ref<engine::RectTransform>, float>> commentedObjects;
  float areaHeight = 0;

  void start() override;
  void onBeginDrag(engine::PointerEventData& data) override;
  void onDrag(engine::PointerEventData& data) override;
};

class DisposeGUICircularly : public engine::UIBehaviour {
 public:
  using Base = engine::UIBehaviour;
  static void describe(engine::TypeBuilder<DisposeGUICircularly>& b);
  float radiusX = 1, radiusY = 1;  // fractions of the parent's size
  void start() override;
};

}  // namespace game
