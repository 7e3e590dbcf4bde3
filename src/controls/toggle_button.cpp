#include "controls/toggle_button.h"

namespace game {

void ToggleButton::describe(engine::TypeBuilder<ToggleButton>& b) {
  b.field("changeStatusAtStart", &ToggleButton::changeStatusAtStart)
      .field("animator", &ToggleButton::animator)
      .field("skipNextSet", &ToggleButton::skipNextSet)
      .method("ChangeValue", &ToggleButton::ChangeValue)
      .method("OnPanelOpening", &ToggleButton::OnPanelOpening);
}

void ToggleButton::awake() {
  if (!animator) animator = getComponent<engine::Animator>();
  toggle = getComponent<engine::Toggle>();
  engine::Toggle* t = toggle.get();
  if (changeStatusAtStart && IsSet()) {
    if (t) t->setIsOn(true);
    if (engine::Animator* a = animator.get()) a->setBool("Selected", true);
  } else if (t && t->isOn()) {
    if (engine::Animator* a = animator.get()) a->setBool("Selected", true);
  }
  if (t) listener_ = t->onValueChanged.add([this](bool on) { ChangeValue(on); });
}

void ToggleButton::onDestroy() {
  if (engine::Toggle* t = toggle.get()) t->onValueChanged.remove(listener_);
}

void ToggleButton::ChangeValue(bool set) {
  if (engine::Animator* a = animator.get()) a->setBool("Selected", set);
  if (set && !skipNextSet) Set();
  skipNextSet = false;
}

void ToggleButton::OnPanelOpening() {
  engine::Toggle* t = toggle.get();
  if (t && t->isOn() && !changeStatusAtStart) Set();
}

}  // namespace game
