/*
 * Registers the interface components by name: the two basic types, then canvases and graphics,
 * controls and layout.
 */
#include "engine/ui/ui_types.h"

#include "engine/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

void registerUiTypes(Registry& r) {
  // The order counts: where one of these classes derives from another in the list, the base has to
  // be added first. Keep Graphic ahead of Image, Selectable ahead of Button, and LayoutGroup ahead
  // of the concrete groups when adding or moving entries.
  r.add<UIBehaviour>("UIBehaviour");
  r.add<RectTransform>("RectTransform");
  // Canvases and what sits on them.
  r.add<Canvas>("Canvas");
  r.add<CanvasScaler>("CanvasScaler");
  r.add<CanvasGroup>("CanvasGroup");
  r.add<Graphic>("Graphic");
  r.add<Image>("Image");
  r.add<RawImage>("RawImage");
  r.add<RectMask2D>("RectMask2D");
  r.add<Mask>("Mask");
  // Controls.
  r.add<Selectable>("Selectable");
  r.add<Button>("Button");
  r.add<Toggle>("Toggle");
  r.add<ToggleGroup>("ToggleGroup");
  r.add<ScrollRect>("ScrollRect");
  // Layout.
  r.add<LayoutElement>("LayoutElement");
  r.add<LayoutGroup>("LayoutGroup");
  r.add<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup");
  r.add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  r.add<VerticalLayoutGroup>("VerticalLayoutGroup");
  r.add<GridLayoutGroup>("GridLayoutGroup");
  r.add<ContentSizeFitter>("ContentSizeFitter");
}

}  // namespace engine
