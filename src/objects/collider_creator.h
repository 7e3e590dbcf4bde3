#pragma once
// Gives a named object of a model a sphere collider at run time, and optionally a collider drop area on it,
// then tells the enclosing drop-area collection to pick it up.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/registry.h"
#include "objects/drop_area.h"

namespace game {

class ColliderCreator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ColliderCreator>& b);
  std::string creatorName;  // the object that gets the collider: this object or a descendant, inactive included
  engine::Vec3 center{0};
  float radius = 0.5f;
  bool withDropAreaCollection = false;  // also add a DropAreaCollider on the new collider
  std::vector<DropArea::DraggingType> dropAreaTypes;
  std::vector<DropArea::Property> dropAreaSlotProperties;

  // At creation: adds the collider (and the area) to the first object named creatorName, then sends
  // "rescanAreas" upwards, found or not.
  void awake() override;
};

}  // namespace game
