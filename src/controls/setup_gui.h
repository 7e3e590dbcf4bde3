#pragma once
// The interface root's setup: sizes the item icons from the screen and re-synchronises every control below it.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class SetupGUI : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SetupGUI>& b);

  float iconPortion = 0.7f;
  float iconNumber = 5;
  float minimumSize = 32;   // pixels
  float maximumSize = 128;  // pixels
  bool withoutMaxSize = true;
  float touchAreaAdd = 0.1f;

  // Broadcasts "updateSync" through this object and its descendants.
  void update();
};

}  // namespace game
