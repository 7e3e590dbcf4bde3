/*
 * Lets a tester change saved values by hand and see time-dependent behaviour at once. On its first
 * enabling each component looks up its record in the current scene's store, and the two text
 * fields also show the stored value. A button press or a finished edit looks the record up again,
 * writes the new value and calls change() on the record. Typed text goes through readDecimal, so
 * unreadable input leaves the record untouched.
 */
#include "state/debug_panel.h"

#include <cctype>
#include <charconv>

#include "controls/text_box.h"
#include "engine/log.h"
#include "engine/ui/text/text_mesh.h"
#include "engine/world.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/data.h"

namespace game {

namespace {

// Writes the same text to the edit box and to the 3D text, so what is edited and what is seen
// agree; either of them may be absent.
void showOn(engine::Object& o, TextBox* box, const std::string& text) {
  if (box) box->text = text;
  if (auto* mesh = o.getComponent<engine::TextMesh>()) mesh->text = text;
}

// The words of a text separated by white space.
std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    size_t j = i;
    while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
    // White space at the end of the text leaves j equal to i, so no empty word is stored. Callers
    // rely on this when they read the first character of a word.
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

// Exactly one word must remain after splitting: " +12 " gives 12, while "1 2" and an empty text
// give none.
std::optional<long long> readDecimal(const std::string& text) {
  const std::vector<std::string> w = words(text);
  if (w.size() != 1) return std::nullopt;
  const std::string& t = w[0];
  // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
  const char* first = t.data() + (t[0] == '+' ? 1 : 0);
  long long value = 0;
  auto [end, ec] = std::from_chars(first, t.data() + t.size(), value);
  // The end check refuses trailing characters, as in "12s"; the error code covers text without
  // digits and numbers too large for long long.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

// ---- DebugAdvanceDay ----

void DebugAdvanceDay::describe(engine::TypeBuilder<DebugAdvanceDay>& b) {
  b.field("objectivesDataString", &DebugAdvanceDay::objectivesDataString)
      .field("objectiveString", &DebugAdvanceDay::objectiveString)
      .field("baseColor", &DebugAdvanceDay::baseColor)
      .field("confirmColor", &DebugAdvanceDay::confirmColor)
      .field("transitionTime", &DebugAdvanceDay::transitionTime)
      .field("days", &DebugAdvanceDay::days)
      .method("ActionSelected", &DebugAdvanceDay::ActionSelected);
}

// first_ limits the lookup to the first enabling; advance() does not depend on it, since it
// fetches the record again.
void DebugAdvanceDay::onEnable() {
  if (!first_) return;
  first_ = false;
  objectivesData = currentRecord<ObjectiveManager::ObjectiveData>(objectivesDataString);
  textMesh = getComponent<engine::TextMesh>();
}

void DebugAdvanceDay::ActionSelected() { startRoutine(advance()); }

void DebugAdvanceDay::setColor(engine::Color c) {
  if (engine::TextMesh* t = textMesh.get()) t->color = c;
}

// Runs in two parts around a wait: the day moves and the text takes confirmColor at once, then
// after transitionTime seconds baseColor returns and change() is called on the record.
engine::Routine DebugAdvanceDay::advance() {
  objectivesData = currentRecord<ObjectiveManager::ObjectiveData>(objectivesDataString);
  if (!objectivesData) {
    engine::Log::error("DebugAdvanceDay on \"" + object().name() + "\": the save store has no \"" +
                       objectivesDataString + "\" objectives record; no day advanced");
    co_return;
  }
  // An earlier anchor: the objectives engine counts a new game day at its next check.
  objectivesData->changeDays(-days);
  engine::Log::info("debug: the game day moved on by " + std::to_string(days) + (days == 1 ? " day" : " days"));
  setColor(confirmColor);
  co_yield engine::WaitSeconds{transitionTime};
  setColor(baseColor);
  // The record is fetched again because the raw pointer from before the wait may no longer be
  // valid; without a record the change() call is skipped.
  if (auto* record = currentRecord<ObjectiveManager::ObjectiveData>(objectivesDataString)) record->change();
}

// ---- DebugDeltaSeconds ----

void DebugDeltaSeconds::describe(engine::TypeBuilder<DebugDeltaSeconds>& b) {
  b.field("babyDataString", &DebugDeltaSeconds::babyDataString).method("textChanged", &DebugDeltaSeconds::textChanged);
}

// The stored offset is shown on the first enabling only, so enabling the object again does not
// overwrite what was typed.
void DebugDeltaSeconds::onEnable() {
  if (!first_) return;
  first_ = false;
  textBox = getComponent<TextBox>();
  babyData = currentRecord<BabyData>(babyDataString);
  if (babyData) showOn(object(), textBox.get(), std::to_string(babyData->deltaSeconds));
}

void DebugDeltaSeconds::textChanged() {
  babyData = currentRecord<BabyData>(babyDataString);
  if (!babyData || !textBox) return;
  const auto value = readDecimal(textBox->text);
  // The range is checked before narrowing to int: 3000000000 is refused here, where a plain cast
  // would turn it into -1294967296.
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return;
  babyData->deltaSeconds = static_cast<int>(*value);
  babyData->change();
}

// ---- DebugDiaperTime ----

void DebugDiaperTime::describe(engine::TypeBuilder<DebugDiaperTime>& b) {
  b.field("objectivesDataString", &DebugDiaperTime::objectivesDataString)
      .field("objectiveString", &DebugDiaperTime::objectiveString)
      .method("textChanged", &DebugDiaperTime::textChanged);
}

// Shows the second word of the objective's parameter: for "a 30 b" that is "30". A parameter with
// fewer than two words leaves the text as it is.
void DebugDiaperTime::onEnable() {
  if (!first_) return;
  first_ = false;
  textBox = getComponent<TextBox>();
  objectivesData = currentRecord<ObjectiveManager::ObjectiveData>(objectivesDataString);
  const std::string* entry = objectivesData ? objectivesData->objectives.find(objectiveString) : nullptr;
  if (!entry) return;
  const std::vector<std::string> w = words(*entry);
  if (w.size() >= 2) showOn(object(), textBox.get(), w[1]);
}

void DebugDiaperTime::textChanged() {
  objectivesData = currentRecord<ObjectiveManager::ObjectiveData>(objectivesDataString);
  std::string* entry = objectivesData ? objectivesData->objectives.find(objectiveString) : nullptr;
  if (!entry || !textBox) return;
  const auto value = readDecimal(textBox->text);
  if (!value) return;
  // The words are copies, so the first one stays valid while the entry is overwritten. Words after
  // the second are dropped: "a 30 b" with 45 typed becomes "a 45".
  const std::vector<std::string> w = words(*entry);
  *entry = (w.empty() ? std::string() : w[0]) + " " + std::to_string(*value);
  objectivesData->change();
}

}  // namespace game
