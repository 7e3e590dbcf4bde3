#pragma once
// Binds a canvas toggle to a saved value: at its start the toggle shows the saved state; switching it on
// stores the on state through Set(). Subclasses say what the saved state is (IsSet) and how to store it.
#include <string>

#include "engine/animation/animator.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/ui/selectable.h"
#include "scene/extended_behaviour.h"

namespace game {

class ToggleButton : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<ToggleButton>& b);

  bool changeStatusAtStart = true;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Toggle> toggle;  // on the same object
  bool skipNextSet = false;            // the next switch-on stores nothing

  // Whether the saved state is on. Every subclass supplies it, so the base is abstract.
  virtual bool IsSet() = 0;
  // Stores the on state; nothing in the base.
  virtual void Set() {}
  // Shows the toggle on or off; switching on stores the state unless skipNextSet, which is then cleared.
  void ChangeValue(bool set);
  void OnPanelOpening();

  void awake() override;
  void onDestroy() override;

 private:
  int listener_ = 0;
};

}  // namespace game

namespace game {

class BaseData;

// A toggle that stands for one value of a record's property: on when the property (as text) equals
// `value`; switching it on stores `value`. A section or property that the store does not have, or a value
// that does not convert, is an error line naming them; the record stays as it was.
class SaveValue : public ToggleButton {
 public:
  using Base = ToggleButton;
  static void describe(engine::TypeBuilder<SaveValue>& b);
  std::string cathegory;  // the save section
  std::string parameter;  // the property of its record
  std::string value;

  bool IsSet() override;
  void Set() override;
};

// Stores a typed text into a record's property (bound to a text field's edit event).
class SaveInput : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<SaveInput>& b);
  std::string cathegory, parameter;
  void SaveValue(std::string value);
};

// The record of section `cathegory` of the current store, or null with an error line naming `who`.
BaseData* savedRecord(ExtendedBehaviour& who, const std::string& cathegory);

}  // namespace game
