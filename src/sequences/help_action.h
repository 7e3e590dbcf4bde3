#pragma once
// The room's help button action. So far only its switch: while `actived` is false (an activity or a
// mini-game holds the screen) the button gives no help; the help elements and their choice come with it.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class HelpAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HelpAction>& b);

  bool actived = true;  // the button may give help now
};

}  // namespace game
