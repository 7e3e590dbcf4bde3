#pragma once
// Selectables: interface elements that react to pointers, with a visual state shown on a target graphic
// (a colour tint cross-faded over colors.fadeDuration unscaled seconds, or a sprite swap). An element is
// interactable when its flag is on and every canvas group above allows interaction; a non-interactable
// element shows the disabled state and ignores presses, clicks and value changes from pointers.
// A press selects the element (EventSystem focus).
#include <memory>
#include <vector>

#include "engine/event.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class Graphic;
class Sprite;
class ToggleGroup;

struct ColorBlock {
  Color normalColor = Color::white;
  Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  bool operator==(const ColorBlock&) const = default;
};

struct SpriteState {
  std::shared_ptr<Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  using Base = UIBehaviour;
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
  static void describe(TypeBuilder<Selectable>& b);
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  Ref<Graphic> targetGraphic;  // none in data: the graphic on this object

  bool isInteractable() const;
  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  // Makes this the selected object of the event system.
  void select();

  void onPointerDown(PointerEventData& data) override;
  void onPointerUp(PointerEventData& data) override;
  void onPointerEnter(PointerEventData& data) override;
  void onPointerExit(PointerEventData& data) override;
  void onSelect(PointerEventData* data) override;
  void onDeselect(PointerEventData* data) override;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onCanvasGroupChanged() override;
  // Shows a changed state (the interactable flag, a canvas group).
  void pollChanges() override;

 protected:
  // Shows the state on the target graphic; instant skips the fade.
  virtual void doStateTransition(SelectionState state, bool instant);
  void evaluateAndTransition(bool instant = false);

 private:
  bool pointerInside_ = false, pointerDown_ = false, hasSelection_ = false;
  SelectionState shown_ = SelectionState::Normal;
  bool shownOnce_ = false;
};

// A button: a click (pointer or code) raises onClick. Subclasses may override onPointerClick or press.
class Button : public Selectable, public IPointerClickHandler {
 public:
  using Base = Selectable;
  static void describe(TypeBuilder<Button>& b);
  Event<> onClick;
  // A click from code: raises onClick when the button is enabled on an active object and interactable.
  void click() { press(); }
  void onPointerClick(PointerEventData& data) override;

 protected:
  virtual void press();
};

// An on/off switch; with a group, at most one of the group's toggles is on. onValueChanged is raised on every
// change of isOn, from a pointer, from code or from the group, after the group has switched the others off.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  using Base = Selectable;
  enum class ToggleTransition { None, Fade };
  static void describe(TypeBuilder<Toggle>& b);
  ToggleTransition toggleTransition = ToggleTransition::Fade;
  Ref<Graphic> graphic;  // shown (alpha 1) while on, hidden (alpha 0) while off
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on) { set(on, true); }
  void setIsOnWithoutNotify(bool on) { set(on, false); }
  ToggleGroup* group() const;
  void setGroup(ToggleGroup* group);
  void onPointerClick(PointerEventData& data) override;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void showGraphic(bool instant);
  bool isOn_ = true;
  Ref<ToggleGroup> group_;
  Ref<ToggleGroup> registeredIn_;
};

// Keeps at most one of its toggles on; without allowSwitchOff, exactly one (the first registered one is turned
// on when none is, and a second one on turns the others off).
class ToggleGroup : public UIBehaviour {
 public:
  using Base = UIBehaviour;
  static void describe(TypeBuilder<ToggleGroup>& b);
  bool allowSwitchOff = false;

  bool anyTogglesOn() const;
  std::vector<Toggle*> activeToggles() const;
  std::vector<Toggle*> toggles() const;
  void setAllTogglesOff(bool notify = true);
  // Engine side: called by the toggles.
  void registerToggle(Toggle* t);
  void unregisterToggle(Toggle* t);
  void notifyToggleOn(Toggle* t, bool notify = true);
  // Turns the first toggle on when none is and switching off is not allowed; keeps only one on.
  void ensureValidState();

  void start() override;
  void onEnable() override;

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
