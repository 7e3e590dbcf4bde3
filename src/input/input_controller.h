#pragma once
// A receiver of the older typed-event pipeline: its enabled flag decides whether it gets events, and its
// filter selects the kinds of event it gets.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class InputController : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InputController>& b);
  // Bits of `filter`.
  enum InputTypes : int { Utilities = 1, TouchEvent = 2, Drags = 4, Touches = 8 };
  int filter = 0;  // the kinds of event received, a mask of InputTypes
};

}  // namespace game
