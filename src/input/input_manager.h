#pragma once
// The input-profile manager of the typed-event pipeline: made per scene under the scene root from the
// resource "input" when the root's `input` is first read. Its profiles come with the pipeline.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class InputManager : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InputManager>&) {}
};

}  // namespace game
