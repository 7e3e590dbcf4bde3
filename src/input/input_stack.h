#pragma once
// The gesture dispatcher of one scene: one per scene, on a child of the scene root. This is its exclusive-mode
// surface (which inputs are served, the back key's flag on the back stack) and its finger count; the routing
// of touch sequences to the gesture handlers comes with the input objects.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class BackStack;
class InputObject;

class InputStack : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<InputStack>& b);

  // Only `exclusiveObjects` are served while true.
  bool exclusiveMode = false;
  // The objects served in exclusive mode, in order; replaced by every disableInputs.
  std::vector<engine::Ref<InputObject>> exclusiveObjects;
  // Raised by the exclusive-mode operations and rescans; cleared at the next frame.
  bool doRescan = false;
  // Fingers down, as counted from the touch-start and touch-up callbacks.
  uint32_t totalCount = 0;
  uint32_t touchCount() const { return totalCount; }

  // Exclusive mode serving only `excluded` (none: no object is served); with `withBackStack`, the back
  // stack's back-key flag becomes `backWithBack`.
  void disableInputs(const std::vector<engine::Ref<InputObject>>& excluded, bool withBackStack, bool backWithBack);
  // Leaves exclusive mode (the exclusive list stays) and switches the back key on.
  void enableInputs();

  void update() override;

 private:
  BackStack* backStack();
  engine::Ref<BackStack> backStack_;
};

}  // namespace game
