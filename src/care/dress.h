#pragma once
// Garments: putting a garment on the baby, and the marker on the garment templates of the baby model.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class ConnectedTemplate;

class Dress : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Dress>&) {}
  // Links the item to itself with a ConnectedObject on its object; an item with a descriptor (unless it
  // is not for outdoors and `outdoor` is set) is counted as inserted and in use; then the garment goes on
  // through the garment manager below `child`.
  static void addElement(ConnectedTemplate* obj, engine::Component* child, bool outdoor);
};

class Dressable : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Dressable>& b) {
    b.field("layer", &Dressable::layer)
        .field("hideNames", &Dressable::hideNames)
        .field("tickness", &Dressable::tickness);
  }
  std::string layer;                   // the clothes layer to parent under
  std::vector<std::string> hideNames;  // the body-part groups it hides
  float tickness = 0;
};

}  // namespace game
