#pragma once
// Pointer events on colliders: a PhysicsRaycaster on a camera's object casts the ray through the pointer's
// screen point (Camera::screenPointToRay) into the physics scene, unlimited in length and triggers included,
// on the layers of eventMask that the camera draws, and reports every hit nearest first, so pointer enter,
// exit, down, up and click reach the behaviours on the colliders' objects. It serves while enabled.
#include <vector>

#include "engine/component.h"
#include "engine/physics/physics.h"
#include "engine/registry.h"
#include "engine/ui/event_system.h"

namespace engine {

class PhysicsRaycaster : public Behaviour, public IPointerRaycaster {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<PhysicsRaycaster>& b);
  int eventMask = Physics::kDefaultRaycastLayers;

  void raycast(const PointerEventData& data, std::vector<RaycastResult>& out) override;
  Camera* eventCamera() const override;
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
