/*
 * Builds the sphere, and on request the drop area that uses it, once at awake, and reports upwards
 * afterwards.
 */
#include "objects/collider_creator.h"

#include "engine/physics/collider.h"
#include "engine/world.h"

namespace game {

void ColliderCreator::describe(engine::TypeBuilder<ColliderCreator>& b) {
  b.field("creatorName", &ColliderCreator::creatorName)
      .field("center", &ColliderCreator::center)
      .field("radius", &ColliderCreator::radius)
      .field("withDropAreaCollection", &ColliderCreator::withDropAreaCollection)
      .field("dropAreaTypes", &ColliderCreator::dropAreaTypes)
      .field("dropAreaSlotProperties", &ColliderCreator::dropAreaSlotProperties);
}

void ColliderCreator::awake() {
  if (engine::Object* target = object().findByName(creatorName)) {
    auto* sphere = target->addComponent<engine::SphereCollider>();
    sphere->center = center;
    sphere->radius = radius;
    // The sphere comes first because the area keeps a pointer to it as its collider.
    if (withDropAreaCollection) {
      auto* area = target->addComponent<DropAreaCollider>();
      area->types = dropAreaTypes;
      area->slotProperties = dropAreaSlotProperties;
      area->colliderObject = sphere;
    }
  }
  // Sent last, so that a collection rescanning in answer meets an area that already has its types,
  // slot properties and collider.
  sendMessageUpwards("rescanAreas");
}

}  // namespace game
