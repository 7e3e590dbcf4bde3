#pragma once
// Small helpers of the canvas menus: panel listeners, a radio group of images, a caption that cycles,
// pointer events turned into animator flags and bound events, and a link button.
#include <map>
#include <string>
#include <vector>

#include "controls/editor_event.h"
#include "engine/animation/animator.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text/legacy_text.h"

namespace game {

// Raises its events when the panel holding it opens or closes.
class OnOpenPanel : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<OnOpenPanel>& b);
  EditorEvent<> onOpenPanel, onClosePanel;
  void OnPanelOpening() { onOpenPanel.raise(); }
  void OnPanelClosing() { onClosePanel.raise(); }
};

class MultipleChoiceSingleElement;

// A radio group of images: the element whose value is `value` is marked.
class MultipleChoiceSelector : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MultipleChoiceSelector>& b);
  int selectAtAwake = 0;
  std::map<int, engine::Ref<MultipleChoiceSingleElement>> elements;
  int value = 0;

  void Selected(int newValue);
  std::vector<MultipleChoiceSingleElement*> Elements() const;
  void awake() override;
};

class MultipleChoiceSingleElement : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MultipleChoiceSingleElement>& b);
  int value = 0;
  bool selected = false;
  engine::Ref<engine::Image> selection;  // shown while selected; the first image below it when not set
  engine::Ref<MultipleChoiceSelector> selector;

  bool Selected() const { return selected; }
  void setSelected(bool s);
  void onPointerClick(engine::PointerEventData& data) override;

 private:
  engine::Image* selectionImage();
};

// Cycles the caption of a button through `texts`.
class ToggleText : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ToggleText>& b);
  std::vector<std::string> texts{"REC", "STOP"};
  engine::Ref<engine::LegacyText> btnText;  // the first canvas text below it
  int textIdx = 0;
  void Toggle();
  void start() override;
};

// The animator flag "Over" follows the pointer entering and leaving.
class OverAnimation : public engine::Behaviour,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<OverAnimation>&) {}
  engine::Ref<engine::Animator> animator;
  void start() override { animator = getComponent<engine::Animator>(); }
  void onPointerEnter(engine::PointerEventData&) override { setOver(true); }
  void onPointerExit(engine::PointerEventData&) override { setOver(false); }

 private:
  void setOver(bool over);
};

// Pressed once the pointer is both over it and down; unpressed at the first up or exit after that.
class PressGestures : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PressGestures>& b);
  EditorEvent<> onPressed, onUnpressed;
  int counter = 0;
  bool pressed = false;
  void onEnable() override;
  void onPointerDown(engine::PointerEventData&) override { more(); }
  void onPointerEnter(engine::PointerEventData&) override { more(); }
  void onPointerUp(engine::PointerEventData&) override { less(); }
  void onPointerExit(engine::PointerEventData&) override { less(); }

 private:
  void more();
  void less();
};

class OpenLink : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<OpenLink>& b);
  std::string url;
  void Open();
};

}  // namespace game
