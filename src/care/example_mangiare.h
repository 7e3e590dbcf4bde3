#pragma once
// A small example of an icon action: each "DragAction" toggles two objects (each becomes active when it is
// inactive in the hierarchy, and the reverse).
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class ExampleMangiare : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ExampleMangiare>& b);
  engine::Ref<engine::Object> sphere, biberon;

  void DragAction();
};

}  // namespace game
