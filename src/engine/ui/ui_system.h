#pragma once
// The interface's per-world bookkeeping (world.service<UiSystem>()): the enabled canvases, the rectangle
// transforms, the behaviours watching for changes, the marked layouts and the running cross-fades.
// Frame work: cross-fades advance in the animation phase; the interface pass runs after late update, before
// cameras render (rendering phase, order -1000): root canvases follow the screen and their cameras, moves under
// other parents are noticed, watched values are compared, and the marked layouts are rebuilt.
#include <vector>

#include "engine/ref.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class UIBehaviour;
class World;

class UiSystem {
 public:
  explicit UiSystem(World& world);
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Enabled canvases, in order of enabling.
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  // Root canvases (and nested canvases that override sorting) in drawing order, bottom first.
  std::vector<Canvas*> canvasesInDrawOrder() const;
  // Aligns the root screen-space canvases with the screen and their cameras.
  void refreshCanvases();

  // Layout: marks the root above `rt` (see layout.h), rebuilds one subtree now, or every marked root.
  void markLayoutForRebuild(RectTransform& rt);
  void rebuildLayout(RectTransform& root);
  void rebuildMarkedLayouts();
  bool rebuildingLayout() const { return !current_.empty(); }

  // The interface pass (see above).
  void latePass();

  // Engine side.
  void addCanvas(Canvas* c);
  void removeCanvas(Canvas* c);
  void addRect(RectTransform* rt);
  void removeRect(RectTransform* rt);
  void watch(UIBehaviour* b);
  void unwatch(UIBehaviour* b);
  void addFade(Graphic* g);
  void advanceFades();

 private:
  World& world_;
  std::vector<Canvas*> canvases_;
  std::vector<RectTransform*> rects_;
  std::vector<UIBehaviour*> watched_;
  std::vector<Ref<Graphic>> fades_;
  std::vector<Ref<RectTransform>> marked_;
  std::vector<RectTransform*> current_;  // roots being rebuilt
};

}  // namespace engine
