#pragma once
// A shadow switch on a model; switching has no effect (its renderers are configuration only).
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"

namespace game {

class ChangeShadows : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ChangeShadows>& b) { b.field("renderers", &ChangeShadows::renderers); }
  std::vector<engine::Ref<engine::Renderer>> renderers;
  void castShadows(bool shadows) {}
};

}  // namespace game
