#pragma once
// The debug panel: three fields that edit saved values directly so that time-dependent behaviour can be
// tried at once. One moves the game day forward, one sets the room's clock offset, one sets the time value of
// the diaper objective. Each works on the current scene's save store and shows its value on the 3D text of
// its own object. A field's text that does not read as a whole number changes nothing.
#include <optional>
#include <string>

#include "care/objective_manager.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/render_codecs.h"
#include "engine/routine.h"

namespace engine {
class TextMesh;
}

namespace game {

class BabyData;
class TextBox;

// A whole decimal number (optional sign, white space around allowed), or none.
std::optional<long long> readDecimal(const std::string& text);

class DebugAdvanceDay : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DebugAdvanceDay>& b);

  std::string objectivesDataString = "objectives";
  std::string objectiveString = "diaper1";  // not used here
  engine::Color baseColor = engine::Color::white;
  engine::Color confirmColor = engine::Color::green;
  float transitionTime = 1;  // seconds the text shows the confirmation
  int days = 1;
  engine::Ref<engine::TextMesh> textMesh;                     // run time: on the same object
  ObjectiveManager::ObjectiveData* objectivesData = nullptr;  // run time

  // The panel button: the saved game day moves `days` forward, saved after the confirmation.
  void ActionSelected();
  void onEnable() override;

 private:
  engine::Routine advance();
  void setColor(engine::Color c);
  bool first_ = true;
};

class DebugDeltaSeconds : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DebugDeltaSeconds>& b);

  std::string babyDataString = "baby";
  engine::Ref<TextBox> textBox;  // run time: on the same object
  BabyData* babyData = nullptr;  // run time

  // The text box's edit ended: the clock offset becomes the typed number of seconds.
  void textChanged();
  void onEnable() override;

 private:
  bool first_ = true;
};

class DebugDiaperTime : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DebugDiaperTime>& b);

  std::string objectivesDataString = "objectives";
  std::string objectiveString = "diaper1";                    // the objective whose saved parameter is edited
  engine::Ref<TextBox> textBox;                               // run time
  ObjectiveManager::ObjectiveData* objectivesData = nullptr;  // run time

  // The text box's edit ended: the second word of the objective's parameter becomes the typed number.
  void textChanged();
  void onEnable() override;

 private:
  bool first_ = true;
};

}  // namespace game
