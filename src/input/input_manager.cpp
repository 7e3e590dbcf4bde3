/*
 * Switches whole sets of behaviours, objects and bar buttons by keyed profiles. onEnable gathers
 * the profiles on the manager's object into a map once; addToStack and removeLast then look keys
 * up there and call activate or deactivate, which both go through apply. Profiles do not record
 * earlier states: leaving one sets the opposite of what it had set, and the profile beneath is
 * then applied again to settle what both touch.
 */
#include "input/input_manager.h"

#include "controls/bar_drag_info.h"
#include "controls/button_drag_input.h"
#include "engine/object.h"
#include "input/input_dispatcher.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"

namespace game {

// ---- InputManager ----

void InputManager::describe(engine::TypeBuilder<InputManager>& b) {
  b.field("dispatcher", &InputManager::dispatcher)
      .method("addToStack", &InputManager::addToStack)
      .method("removeLast", &InputManager::removeLast);
}

InputManager* InputManager::getInput() {
  SwapScene* root = MySceneManager::current.get();
  return root ? root->input() : nullptr;
}

bool InputManager::disabled() const {
  const InputDispatcher* d = dispatcher.get();
  return d && d->enabled();
}

// True enables the dispatcher and false stops it; without a dispatcher the call does nothing.
void InputManager::setDisabled(bool running) {
  if (InputDispatcher* d = dispatcher.get()) d->setEnabled(running);
}

void InputManager::onEnable() {
  // A later enabling must keep the stack as it stands, so collecting happens once.
  if (collected_) return;
  collected_ = true;
  stack.clear();
  // Of two profiles with the same key, the later one in component order replaces the earlier.
  for (InputProfile* p : object().getComponents<InputProfile>())
    profiles[p->profileType] = engine::Ref<InputProfile>(p);
}

InputProfile* InputManager::profile(Type key) const {
  auto it = profiles.find(key);
  return it == profiles.end() ? nullptr : it->second.get();
}

void InputManager::addToStack(Type key) {
  if (InputProfile* p = profile(key)) p->activate(false);
  // Pushed even when no profile has the key, so each removeLast still matches one addToStack. The
  // profile beneath is not deactivated.
  stack.push_back(key);
}

void InputManager::removeLast() {
  if (stack.empty()) return;
  const Type top = stack.back();
  stack.pop_back();
  // Deactivation comes first: if both profiles enable the same object, this turns it off and
  // activating the lower profile turns it on again.
  if (InputProfile* p = profile(top)) p->deactivate();
  if (!stack.empty())
    if (InputProfile* p = profile(stack.back())) p->activate(false);
}

// ---- InputProfile ----

void InputProfile::describe(engine::TypeBuilder<InputProfile>& b) {
  b.field("profileType", &InputProfile::profileType)
      .field("behavioursToEnable", &InputProfile::behavioursToEnable)
      .field("behavioursToDisable", &InputProfile::behavioursToDisable)
      .field("objectsToEnable", &InputProfile::objectsToEnable)
      .field("objectsToDisable", &InputProfile::objectsToDisable)
      .field("barLeft", &InputProfile::barLeft)
      .field("barRight", &InputProfile::barRight)
      .field("buttonsToEnableLeft", &InputProfile::buttonsToEnableLeft)
      .field("buttonsToDisableLeft", &InputProfile::buttonsToDisableLeft)
      .field("buttonsToEnableRight", &InputProfile::buttonsToEnableRight)
      .field("buttonsToDisableRight", &InputProfile::buttonsToDisableRight);
}

void InputProfile::activate(bool) {
  apply(true);
  for (BarDragInfo* bar : {barLeft.get(), barRight.get()})
    if (bar) bar->setActiveButton(nullptr);
}

void InputProfile::deactivate() { apply(false); }

void InputProfile::apply(bool on) {
  for (auto& b : behavioursToEnable)
    if (engine::Behaviour* x = b.get()) x->setEnabled(on);
  for (auto& b : behavioursToDisable)
    if (engine::Behaviour* x = b.get()) x->setEnabled(!on);
  // Cleared before the lists below refill it; otherwise buttons from an earlier application would
  // stay listed as disabled.
  for (BarDragInfo* bar : {barLeft.get(), barRight.get()})
    if (bar) bar->disabledButtons.clear();
  for (auto& o : objectsToEnable)
    if (engine::Object* x = o.get()) x->setActive(on);
  for (auto& o : objectsToDisable)
    if (engine::Object* x = o.get()) x->setActive(!on);
  const struct {
    const std::vector<engine::Ref<ButtonDragInput>>& buttons;
    BarDragInfo* bar;
    bool enable;
  } lists[] = {{buttonsToEnableLeft, barLeft.get(), on},
               {buttonsToDisableLeft, barLeft.get(), !on},
               {buttonsToEnableRight, barRight.get(), on},
               {buttonsToDisableRight, barRight.get(), !on}};
  for (const auto& list : lists)
    for (const auto& b : list.buttons)
      if (ButtonDragInput* button = b.get()) setButton(button, list.bar, list.enable);
}

void InputProfile::setButton(ButtonDragInput* button, BarDragInfo* bar, bool enable) {
  button->unselect();
  // Enabling needs no step of its own when apply is the caller, because apply has emptied the list
  // already.
  if (!enable && bar) bar->disabledButtons.push_back(engine::Ref<engine::Object>(&button->object()));
}

}  // namespace game
