#pragma once
// Canvases, the canvas scaler and canvas groups.
// A root canvas (no Canvas above it) in screen space drives its own RectTransform: overlay canvases cover the
// screen, with world x and y in pixels and world z 0 at the canvas; camera canvases sit planeDistance in front
// of their camera, facing it and covering its view (without a camera they act as overlays). World-space
// canvases keep the rectangle their data gives. The drawn size in canvas units is the pixel size divided by the
// scale factor. A canvas below another joins its root's drawing unless it overrides the sorting; a disabled
// canvas hides everything below it.
// Drawing order (and so pointer hit-testing order, topmost first): overlay canvases above the others; camera
// and world canvases by their camera's depth; then by sorting order; then by hierarchy order; inside a canvas,
// in hierarchy order, later siblings and children on top of earlier ones.
#include <memory>
#include <vector>

#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class Camera;
class Graphic;
class RectTransform;

class Canvas : public UIBehaviour {
 public:
  using Base = UIBehaviour;
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
  static void describe(TypeBuilder<Canvas>& b);
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;             // the camera of a camera canvas; the event camera of a world canvas
  float planeDistance = 100;           // camera canvases: world units in front of the camera
  float scaleFactor = 1;               // screen-space canvases: pixels per canvas unit (a CanvasScaler sets it)
  float referencePixelsPerUnit = 100;  // sprite pixels that make one canvas unit at scale 1
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvases: sort by their own sortingOrder
  bool pixelPerfect = false;

  bool isRootCanvas() const;
  // The topmost Canvas on this object or its ancestors.
  Canvas* rootCanvas() const;
  RenderMode effectiveRenderMode() const;  // of the root; a camera canvas without a camera is an overlay
  // The camera pointer events go through: null for overlays; world canvases fall back to the main camera.
  Camera* eventCamera() const;
  // The pixel size the root canvas covers (screen or camera pixels; world canvases: their rectangle * scale).
  Vec2 pixelSize() const;
  RectTransform* rectTransform() const;
  // The graphics drawn by this canvas (nested canvases that override sorting excluded), bottom first.
  std::vector<Graphic*> graphicsInDrawOrder() const;
  // Aligns a root screen-space canvas with the screen or its camera now (the interface does it every frame,
  // before pointer events and after late update).
  void refresh();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

// Sets the scale factor of the root canvas on its object.
class CanvasScaler : public UIBehaviour {
 public:
  using Base = UIBehaviour;
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
  static void describe(TypeBuilder<CanvasScaler>& b);
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;               // ConstantPixelSize
  Vec2 referenceResolution{800, 600};  // ScaleWithScreenSize
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0: match the width, 1: the height, in between: log-blend
  float referencePixelsPerUnit = 100;
  // The scale factor for a screen of that pixel size.
  float computeScaleFactor(Vec2 screenSize) const;
  void onEnable() override;
  void onDisable() override;
};

// Alpha, interaction and pointer blocking for an object and its descendants, multiplied with the groups above
// unless ignoreParentGroups. Only enabled groups count.
class CanvasGroup : public UIBehaviour {
 public:
  using Base = UIBehaviour;
  static void describe(TypeBuilder<CanvasGroup>& b);
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void onEnable() override;
  void onDisable() override;
  // Raises onCanvasGroupChanged below when a value changed since the last look.
  void pollChanges() override;

 private:
  struct Seen {
    float alpha = -1;
    bool interactable = false, blocksRaycasts = false, ignoreParentGroups = false;
    bool operator==(const Seen&) const = default;
  } seen_;
};

namespace ui {
// The product of the enabled groups' alpha on `o` and its ancestors, stopping after one that ignores parents.
float groupAlpha(const Object& o);
bool groupsAllowInteraction(const Object& o);
bool groupsBlockRaycasts(const Object& o);
}  // namespace ui

}  // namespace engine
