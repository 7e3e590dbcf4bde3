/*
 * Pointer, selection and group changes set flags on a Selectable, which reduces them to one state
 * and shows it as a tint or a sprite whenever that state differs from the one last shown. Button
 * and Toggle build on this and act on left clicks while interactable. A Toggle is listed in its
 * ToggleGroup only while enabled, and the two call each other: a toggle switching on has the group
 * switch the others off, and the group can refuse to let the last one go off.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_fields.h"
#include "engine/world.h"

namespace engine {

namespace {
constexpr ui::EnumNames<Selectable::Transition, 3> kTransitions{{{"None", Selectable::Transition::None},
                                                                 {"ColorTint", Selectable::Transition::ColorTint},
                                                                 {"SpriteSwap", Selectable::Transition::SpriteSwap}}};
constexpr ui::EnumNames<Toggle::ToggleTransition, 2> kToggleTransitions{
    {{"None", Toggle::ToggleTransition::None}, {"Fade", Toggle::ToggleTransition::Fade}}};

// Reads into a fresh block, so absent keys get the defaults rather than what v held. A value that
// is not an object leaves v untouched; a bad entry makes the result false, but v is still
// assigned.
bool readColorBlock(const Json& j, ColorBlock& v, LoadContext& ctx) {
  if (!j.is_object()) return ctx.error(std::string("expected a colour block, found ") + jsonTypeName(j)), false;
  ColorBlock out;
  bool ok = true;
  for (auto [key, slot] : {std::pair{"normalColor", &out.normalColor},
                           {"highlightedColor", &out.highlightedColor},
                           {"pressedColor", &out.pressedColor},
                           {"selectedColor", &out.selectedColor},
                           {"disabledColor", &out.disabledColor}})
    if (j.contains(key)) {
      PathScope scope(ctx, key);
      // The read comes before "&& ok" so that an earlier failure doesn't skip the remaining keys.
      ok = readColor(j[key], *slot, ctx) && ok;
    }
  for (auto [key, slot] : {std::pair{"colorMultiplier", &out.colorMultiplier}, {"fadeDuration", &out.fadeDuration}})
    if (j.contains(key)) {
      PathScope scope(ctx, key);
      ok = FieldCodec<float>::read(j[key], *slot, ctx) && ok;
    }
  v = out;
  return ok;
}

bool readSpriteState(const Json& j, SpriteState& v, LoadContext& ctx) {
  if (!j.is_object()) return ctx.error(std::string("expected sprite names, found ") + jsonTypeName(j)), false;
  SpriteState out;
  bool ok = true;
  for (auto [key, slot] : {std::pair{"highlightedSprite", &out.highlightedSprite},
                           {"pressedSprite", &out.pressedSprite},
                           {"selectedSprite", &out.selectedSprite},
                           {"disabledSprite", &out.disabledSprite}})
    if (j.contains(key)) {
      PathScope scope(ctx, key);
      // As with the colours, the read stands first so that one bad sprite doesn't stop the others
      // from being read.
      ok = FieldCodec<std::shared_ptr<Sprite>>::read(j[key], *slot, ctx) && ok;
    }
  v = out;
  return ok;
}
}  // namespace

// ---- Selectable ----

void Selectable::describe(TypeBuilder<Selectable>& b) {
  ui::enumField(b, "transition", &Selectable::transition, kTransitions);
  b.field("interactable", &Selectable::interactable).field("targetGraphic", &Selectable::targetGraphic);
  ui::addField(b, "colors", &Selectable::colors, &readColorBlock);
  ui::addField(b, "spriteState", &Selectable::spriteState, &readSpriteState);
}

bool Selectable::isInteractable() const { return interactable && ui::groupsAllowInteraction(object()); }

// The order of the tests is the priority. A selected element under the pointer shows Selected, and
// one held down stays Pressed when the pointer slides off, until the button is released.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!isInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::select() {
  if (isActiveAndEnabled()) world().service<EventSystem>().setSelectedObject(&object());
}

void Selectable::awake() {
  if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() {
  watchChanges(true);
  // Forces the first transition through even when the state equals shown_, so the graphic matches
  // the state from the start, without a fade.
  shownOnce_ = false;
  evaluateAndTransition(true);
}

void Selectable::onDisable() {
  watchChanges(false);
  // The flags are cleared so that a press or hover from before the disable doesn't reappear on
  // enabling. The normal look is applied directly because evaluateAndTransition does nothing on an
  // inactive element.
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  shown_ = SelectionState::Normal;
  doStateTransition(SelectionState::Normal, true);
}

void Selectable::onCanvasGroupChanged() { evaluateAndTransition(); }
// Writing the interactable field notifies nobody, so a poll has to pick it up; an unchanged state
// returns early and doesn't restart the fade.
void Selectable::pollChanges() { evaluateAndTransition(); }

void Selectable::evaluateAndTransition(bool instant) {
  if (!isActiveAndEnabled()) return;
  SelectionState s = currentSelectionState();
  if (shownOnce_ && s == shown_) return;
  shown_ = s;
  shownOnce_ = true;
  doStateTransition(s, instant);
}

void Selectable::doStateTransition(SelectionState state, bool instant) {
  if (transition == Transition::ColorTint) {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (state) {
      case SelectionState::Normal: c = colors.normalColor; break;
      case SelectionState::Highlighted: c = colors.highlightedColor; break;
      case SelectionState::Pressed: c = colors.pressedColor; break;
      case SelectionState::Selected: c = colors.selectedColor; break;
      case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    g->crossFadeColor(c * colors.colorMultiplier, instant ? 0 : colors.fadeDuration, true, true);
  } else if (transition == Transition::SpriteSwap) {
    // Swapping needs an Image; other graphics are left as they are. Normal, or a state without a
    // sprite, leaves s null and so clears the override.
    auto* image = dynamic_cast<Image*>(targetGraphic.get());
    if (!image) return;
    std::shared_ptr<Sprite> s;
    switch (state) {
      case SelectionState::Normal: break;
      case SelectionState::Highlighted: s = spriteState.highlightedSprite; break;
      case SelectionState::Pressed: s = spriteState.pressedSprite; break;
      case SelectionState::Selected: s = spriteState.selectedSprite; break;
      case SelectionState::Disabled: s = spriteState.disabledSprite; break;
    }
    image->overrideSprite = s;
  }
}

void Selectable::onPointerDown(PointerEventData& data) {
  if (data.button != InputButton::Left) return;
  if (isInteractable()) select();
  // Set even when not interactable: Disabled outranks Pressed, and an element enabled while the
  // button is held then shows Pressed.
  pointerDown_ = true;
  evaluateAndTransition();
}

void Selectable::onPointerUp(PointerEventData& data) {
  if (data.button != InputButton::Left) return;
  pointerDown_ = false;
  evaluateAndTransition();
}

void Selectable::onPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  evaluateAndTransition();
}

void Selectable::onPointerExit(PointerEventData&) {
  pointerInside_ = false;
  evaluateAndTransition();
}

void Selectable::onSelect(PointerEventData*) {
  hasSelection_ = true;
  evaluateAndTransition();
}

void Selectable::onDeselect(PointerEventData*) {
  hasSelection_ = false;
  evaluateAndTransition();
}

// ---- Button ----

void Button::describe(TypeBuilder<Button>& b) { b.method("click", &Button::click); }

void Button::onPointerClick(PointerEventData& data) {
  if (data.button != InputButton::Left) return;
  press();
}

// The check sits here rather than in the pointer handler, so that any caller of press is held to
// it.
void Button::press() {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  onClick.raise();
}

// ---- Toggle ----

void Toggle::describe(TypeBuilder<Toggle>& b) {
  b.field("isOn", &Toggle::isOn_).field("group", &Toggle::group_).field("graphic", &Toggle::graphic);
  ui::enumField(b, "toggleTransition", &Toggle::toggleTransition, kToggleTransitions);
}

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::setGroup(ToggleGroup* g) {
  // registeredIn_ is the group whose list holds this toggle, whereas group_ is the one wanted,
  // which may come from scene data or be set while disabled. Leaving goes by the former.
  if (ToggleGroup* old = registeredIn_.get()) old->unregisterToggle(this);
  registeredIn_.reset();
  group_ = g;
  // A disabled toggle just remembers the group; onEnable calls setGroup again to join it.
  if (g && isActiveAndEnabled()) {
    g->registerToggle(this);
    registeredIn_ = g;
    if (isOn_) g->notifyToggleOn(this);
  }
}

void Toggle::onEnable() {
  Selectable::onEnable();
  setGroup(group_.get());
  showGraphic(true);
}

void Toggle::onDisable() {
  // Leaving the list keeps a disabled toggle from counting as the group's lit one. group_ stays,
  // so enabling joins again.
  if (ToggleGroup* old = registeredIn_.get()) old->unregisterToggle(this);
  registeredIn_.reset();
  Selectable::onDisable();
}

void Toggle::onDestroy() {
  if (ToggleGroup* old = registeredIn_.get()) old->unregisterToggle(this);
  registeredIn_.reset();
}

void Toggle::set(bool on, bool notify) {
  if (isOn_ == on) return;
  bool before = isOn_;
  // Assigned before the group is asked, because anyTogglesOn must see the new value. When this
  // toggle turns on, the others' own set(false) calls find it already on and are allowed to go
  // off.
  isOn_ = on;
  ToggleGroup* g = registeredIn_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // The group may keep this one on (no switching off the last one); turning on switches the others off.
    if (isOn_ || (!g->anyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->notifyToggleOn(this, notify);
    }
  }
  if (isOn_ == before) return;
  showGraphic(toggleTransition == ToggleTransition::None);
  if (notify) onValueChanged.raise(isOn_);
}

void Toggle::showGraphic(bool instant) {
  if (Graphic* g = graphic.get()) g->crossFadeAlpha(isOn_ ? 1 : 0, instant ? 0 : 0.1f, true);
}

void Toggle::onPointerClick(PointerEventData& data) {
  if (data.button != InputButton::Left || !isActiveAndEnabled() || !isInteractable()) return;
  // This is a request: set may keep the toggle on if its group requires one.
  setIsOn(!isOn_);
}

// ---- ToggleGroup ----

void ToggleGroup::describe(TypeBuilder<ToggleGroup>& b) { b.field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

// Returns a new list without dead references, so handlers that register or unregister toggles
// during a loop don't disturb the iteration.
std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (auto& t : toggles_)
    if (Toggle* p = t.get()) out.push_back(p);
  return out;
}

bool ToggleGroup::anyTogglesOn() const {
  for (Toggle* t : toggles())
    if (t->isOn()) return true;
  return false;
}

// "Active" means switched on here, not that the object is active.
std::vector<Toggle*> ToggleGroup::activeToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::registerToggle(Toggle* t) {
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::unregisterToggle(Toggle* t) {
  // Also drops references whose toggle is gone.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return r.get() == t || !r; });
}

void ToggleGroup::notifyToggleOn(Toggle* on, bool notify) {
  for (Toggle* t : toggles())
    if (t != on) notify ? t->setIsOn(false) : t->setIsOnWithoutNotify(false);
}

void ToggleGroup::setAllTogglesOff(bool notify) {
  bool old = allowSwitchOff;
  // Without this, the last lit toggle would turn itself back on in Toggle::set. The caller's
  // setting is restored afterwards.
  allowSwitchOff = true;
  for (Toggle* t : toggles()) notify ? t->setIsOn(false) : t->setIsOnWithoutNotify(false);
  allowSwitchOff = old;
}

void ToggleGroup::ensureValidState() {
  auto all = toggles();
  // With none on, the toggle registered first is chosen; an empty group is left alone.
  if (!allowSwitchOff && !anyTogglesOn() && !all.empty()) all.front()->setIsOn(true);
  auto on = activeToggles();
  // Keeps the first lit toggle in registration order, even when allowSwitchOff is set: with the
  // second and third on, the third goes off. Starting at 1 leaves one on, so the group doesn't
  // refuse the others.
  for (size_t i = 1; i < on.size(); ++i) on[i]->setIsOn(false);
}

// Toggles register in their own onEnable, so the list can still be empty or partial when one of
// these two calls runs.
void ToggleGroup::start() { ensureValidState(); }
void ToggleGroup::onEnable() { ensureValidState(); }

}  // namespace engine
