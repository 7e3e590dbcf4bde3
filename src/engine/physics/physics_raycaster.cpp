/*
 * Turns the pointer's screen position into a ray from the camera on the same object and appends
 * one result per hit to the caller's list.
 */
#include "engine/physics/physics_raycaster.h"

#include "engine/render/camera.h"
#include "engine/world.h"

namespace engine {

void PhysicsRaycaster::describe(TypeBuilder<PhysicsRaycaster>& b) {
  b.field("eventMask", &PhysicsRaycaster::eventMask);
}

void PhysicsRaycaster::onEnable() { world().service<EventSystem>().addRaycaster(this); }
void PhysicsRaycaster::onDisable() { world().service<EventSystem>().removeRaycaster(this); }

Camera* PhysicsRaycaster::eventCamera() const { return getComponent<Camera>(); }

void PhysicsRaycaster::raycast(const PointerEventData& data, std::vector<RaycastResult>& out) {
  Camera* camera = eventCamera();
  if (!camera || !camera->isActiveAndEnabled() || !camera->pixelRect().contains(data.position)) return;
  Ray ray = camera->screenPointToRay(data.position);
  // A layer must be in both masks: eventMask 0b1011 with cullingMask 0b0110 leaves only layer 1.
  // The nearest-first order carries over into out, behind whatever it already held.
  for (const RaycastHit& hit :
       world().service<Physics>().raycastAll(ray, Physics::kInfinity, eventMask & camera->cullingMask)) {
    RaycastResult r;
    r.object = hit.object();
    r.camera = camera;
    r.distance = hit.distance;
    r.screenPosition = data.position;
    r.worldPosition = hit.point;
    r.worldNormal = hit.normal;
    out.push_back(std::move(r));
  }
}

}  // namespace engine
