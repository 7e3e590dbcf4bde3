#pragma once
// The input-profile manager of the typed-event pipeline: made per scene under the scene root from the
// resource "input" when the root's `input` is first read. It switches the scene's event dispatcher on and off
// and keeps a stack of input profiles: each InputProfile on its object enables and disables a set of
// behaviours, objects and bar buttons, and the profile on top of the stack is the one in force.
#include <map>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class BarDragInfo;
class ButtonDragInput;
class InputDispatcher;
class InputProfile;

class InputManager : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InputManager>& b);
  using Type = int;  // a profile's key; the keys have no names

  engine::Ref<InputDispatcher> dispatcher;  // configured
  std::vector<Type> stack;
  std::map<Type, engine::Ref<InputProfile>> profiles;

  // The current scene's input manager (the current scene root's `input`), or null without a scene.
  static InputManager* getInput();
  // True while the dispatcher runs.
  bool disabled() const;
  void setDisabled(bool running);
  // Activates the profile of that key (when there is one) and pushes the key.
  void addToStack(Type profile);
  // Pops the top key and deactivates its profile; then activates the profile now on top, if any.
  void removeLast();

  void onEnable() override;

 private:
  InputProfile* profile(Type key) const;
  bool collected_ = false;
};

class InputProfile : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InputProfile>& b);

  // All configured.
  InputManager::Type profileType = 0;
  std::vector<engine::Ref<engine::Behaviour>> behavioursToEnable, behavioursToDisable;
  std::vector<engine::Ref<engine::Object>> objectsToEnable, objectsToDisable;
  engine::Ref<BarDragInfo> barLeft, barRight;
  std::vector<engine::Ref<ButtonDragInput>> buttonsToEnableLeft, buttonsToDisableLeft;
  std::vector<engine::Ref<ButtonDragInput>> buttonsToEnableRight, buttonsToDisableRight;

  // Puts the profile in force: the lists' behaviours and objects on and off, the bars' buttons renewed.
  void activate(bool fast);
  // The reverse of activate.
  void deactivate();
  // Unselects the button; a button to be disabled is listed among the bar's inactive buttons.
  void setButton(ButtonDragInput* button, BarDragInfo* bar, bool enable);

 private:
  // `on`: the lists as activate applies them; off: reversed.
  void apply(bool on);
};

}  // namespace game
