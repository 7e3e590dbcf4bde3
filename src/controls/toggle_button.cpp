/*
 * Ties a toggle to its animator and to a stored choice, and reads or writes single parameters of
 * the save. ToggleButton leaves the choice itself to IsSet() and Set(): the first can switch the
 * toggle on in awake(), the second runs when it is turned on. The saving components go through
 * savedRecord() and store(), which log a failure instead of passing it on.
 */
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
  // A stored choice can only switch the toggle on. When IsSet() is false, the toggle keeps its
  // state from the scene and the animator follows that.
  if (changeStatusAtStart && IsSet()) {
    if (t) t->setIsOn(true);
    if (engine::Animator* a = animator.get()) a->setBool("Selected", true);
  } else if (t && t->isOn()) {
    if (engine::Animator* a = animator.get()) a->setBool("Selected", true);
  }
  // Added after the initial setIsOn(), so restoring the state does not call ChangeValue() and
  // store it again.
  if (t) listener_ = t->onValueChanged.add([this](bool on) { ChangeValue(on); });
}

void ToggleButton::onDestroy() {
  // The listener captures `this`, so it must not outlive the component.
  if (engine::Toggle* t = toggle.get()) t->onValueChanged.remove(listener_);
}

// Turning off stores nothing. Any call uses up skipNextSet, even one that turns the toggle off.
void ToggleButton::ChangeValue(bool set) {
  if (engine::Animator* a = animator.get()) a->setBool("Selected", set);
  if (set && !skipNextSet) Set();
  skipNextSet = false;
}

// A toggle that does not take its state from the save writes its own instead, if it is on.
void ToggleButton::OnPanelOpening() {
  engine::Toggle* t = toggle.get();
  if (t && t->isOn() && !changeStatusAtStart) Set();
}

}  // namespace game

#include <stdexcept>

#include "engine/log.h"
#include "state/base_data.h"

namespace game {

BaseData* savedRecord(ExtendedBehaviour& who, const std::string& cathegory) {
  BaseData* record = who.data().GetDataFromName(cathegory);
  if (!record)
    engine::Log::error(who.typeName() + " on \"" + who.object().name() + "\": the save has no section \"" + cathegory +
                       "\"");
  return record;
}

namespace {
// Only std::invalid_argument is caught; any other exception reaches the caller.
void store(ExtendedBehaviour& who, const std::string& cathegory, const std::string& parameter,
           const std::string& value) {
  BaseData* record = savedRecord(who, cathegory);
  if (!record) return;
  try {
    record->SetValue(parameter, value);
  } catch (const std::invalid_argument& e) {
    engine::Log::error(who.typeName() + " on \"" + who.object().name() + "\": cannot store \"" + value + "\" in " +
                       cathegory + "." + parameter + ": " + e.what());
  }
}
}  // namespace

void SaveValue::describe(engine::TypeBuilder<SaveValue>& b) {
  b.field("cathegory", &SaveValue::cathegory)
      .field("parameter", &SaveValue::parameter)
      .field("value", &SaveValue::value);
}

// Compares as exact text, so "2" does not match "2.0". A missing section or unreadable parameter
// counts as not set.
bool SaveValue::IsSet() {
  BaseData* record = savedRecord(*this, cathegory);
  if (!record) return false;
  try {
    return record->GetValue<std::string>(parameter) == value;
  } catch (const std::invalid_argument& e) {
    engine::Log::error("SaveValue on \"" + object().name() + "\": cannot read " + cathegory + "." + parameter + ": " +
                       e.what());
    return false;
  }
}

void SaveValue::Set() { store(*this, cathegory, parameter, value); }

void SaveInput::describe(engine::TypeBuilder<SaveInput>& b) {
  b.field("cathegory", &SaveInput::cathegory)
      .field("parameter", &SaveInput::parameter)
      .method("SaveValue", &SaveInput::SaveValue);
}

// The value comes from the caller here, not from a configured field.
void SaveInput::SaveValue(std::string value) { store(*this, cathegory, parameter, value); }

}  // namespace game
