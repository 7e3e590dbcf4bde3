#pragma once
// Graphics: what a canvas draws and what pointers hit. The drawn colour is color * tint * the canvas groups'
// alpha; cross-fades move the tint (white at first), never `color`. A graphic catches pointers when it is
// enabled on an active object under an enabled canvas, is a raycast target, the point falls inside its
// rectangle and inside every enabled mask above it, and no canvas group above it stops blocking raycasts.
// A graphic with alpha 0 still catches pointers.
#include <memory>

#include "engine/maths.h"
#include "engine/registry.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class Sprite;
class Texture;

class Graphic : public UIBehaviour {
 public:
  using Base = UIBehaviour;
  static void describe(TypeBuilder<Graphic>& b);
  Color color = Color::white;
  bool raycastTarget = true;
  std::shared_ptr<Material> material;  // none: the default interface material

  RectTransform* rectTransform() const;
  // The nearest Canvas above (or on) this object.
  Canvas* canvas() const;
  Color tint() const { return tint_; }
  void setTint(Color c) { tint_ = c; }
  // color * tint * the canvas groups' alpha.
  Color visibleColor() const;
  // Moves the tint to `target` over `duration` seconds (unscaled when ignoreTimeScale), starting from the next
  // frame; a duration of 0 or less, or an inactive object, sets it at once. A new fade replaces a running one;
  // deactivating the object ends a fade where it got to.
  void crossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
  void crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  bool fading() const { return fade_.active; }
  // Whether the screen point hits this graphic, seen through `camera` (null: overlay).
  bool raycast(Vec2 screenPoint, const Camera* camera) const;
  // A finer test after the rectangle's, for shaped graphics.
  virtual bool isRaycastLocationValid(Vec2 screenPoint, const Camera* camera) const { return true; }
  // Makes the rectangle the size of the picture.
  virtual void setNativeSize() {}

  // Adds a RectTransform to the object when it has none.
  void awake() override;

  // Engine side: advances a running fade by dt (scaled) or udt (unscaled); false when it has finished.
  bool advanceFade(float dt, float udt, long frame);

 private:
  struct Fade {
    bool active = false;
    Color from, to;
    float duration = 0, elapsed = 0;
    bool ignoreTimeScale = false;
    long startFrame = 0;
  } fade_;
  Color tint_ = Color::white;
};

// A sprite in the rectangle.
class Image : public Graphic, public ILayoutElement {
 public:
  using Base = Graphic;
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  static void describe(TypeBuilder<Image>& b);
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Sprite> overrideSprite;  // shown instead of sprite while set (run time only)
  Type type = Type::Simple;                // "imageType" in scene data ("type" names the component there)
  bool preserveAspect = false;             // Simple and Filled: the sprite keeps its aspect inside the rectangle
  bool fillCenter = true;                  // Sliced and Tiled
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;  // Filled: 0..1 of the picture shown
  bool fillClockwise = true;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; radial: a corner/edge
  float pixelsPerUnitMultiplier = 1;

  std::shared_ptr<Sprite> activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
  // Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's reference pixels per unit.
  float pixelsPerUnit() const;
  // The part of the rectangle the picture covers, local units: the aspect kept, a linear fill cut.
  Rect drawnRect() const;
  void setNativeSize() override;

  // Layout: the sprite's size (Sliced and Tiled: the borders).
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

  void onEnable() override;
  void onDisable() override;
  // Marks the layout when the shown sprite or the type changed.
  void pollChanges() override;

 private:
  const Sprite* seenSprite_ = nullptr;
  Type seenType_ = Type::Simple;
};

// A texture in the rectangle, with the part of it shown in texture units.
class RawImage : public Graphic {
 public:
  using Base = Graphic;
  static void describe(TypeBuilder<RawImage>& b);
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};
  void setNativeSize() override;
};

// Clips its descendants to its rectangle (drawing and pointers).
class RectMask2D : public UIBehaviour {
 public:
  using Base = UIBehaviour;
  static void describe(TypeBuilder<RectMask2D>& b);
  Vec4 padding{0};  // left, bottom, right, top, shrinking the clip rectangle
};

// Clips its descendants to the graphic on its object; the graphic itself is drawn only when showMaskGraphic.
class Mask : public UIBehaviour {
 public:
  using Base = UIBehaviour;
  static void describe(TypeBuilder<Mask>& b);
  bool showMaskGraphic = true;
};

namespace ui {
// Whether the screen point lies inside every enabled mask on `o`'s ancestors (and `o` itself when asked).
bool insideMasks(const Object& o, Vec2 screenPoint, const Camera* camera, bool includeSelf = false);
}  // namespace ui

}  // namespace engine
