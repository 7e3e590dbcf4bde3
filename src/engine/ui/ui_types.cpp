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
  r.add<UIBehaviour, Behaviour>("UIBehaviour");
  r.add<RectTransform, Component>("RectTransform");
  // Canvases and what sits on them.
  r.add<Canvas, UIBehaviour>("Canvas");
  r.add<CanvasScaler, UIBehaviour>("CanvasScaler");
  r.add<CanvasGroup, UIBehaviour>("CanvasGroup");
  r.add<Graphic, UIBehaviour>("Graphic");
  r.add<Image, Graphic>("Image");
  r.add<RawImage, Graphic>("RawImage");
  r.add<RectMask2D, UIBehaviour>("RectMask2D");
  r.add<Mask, UIBehaviour>("Mask");
  // Controls.
  r.add<Selectable, UIBehaviour>("Selectable");
  r.add<Button, Selectable>("Button");
  r.add<Toggle, Selectable>("Toggle");
  r.add<ToggleGroup, UIBehaviour>("ToggleGroup");
  r.add<ScrollRect, UIBehaviour>("ScrollRect");
  // Layout.
  r.add<LayoutElement, UIBehaviour>("LayoutElement");
  r.add<LayoutGroup, UIBehaviour>("LayoutGroup");
  r.add<HorizontalOrVerticalLayoutGroup, LayoutGroup>("HorizontalOrVerticalLayoutGroup");
  r.add<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup>("HorizontalLayoutGroup");
  r.add<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup>("VerticalLayoutGroup");
  r.add<GridLayoutGroup, LayoutGroup>("GridLayoutGroup");
  r.add<ContentSizeFitter, UIBehaviour>("ContentSizeFitter");
}

}  // namespace engine
