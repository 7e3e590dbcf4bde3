#pragma once
// The coin shop service of the scene root, made once from the resource "shop" and kept for the whole run.
#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class Shop : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Shop>& b);

  std::string objectsDataString = "objects";  // the section of the items and coins record
  bool operation = false;                     // a shop operation is running
  bool success = false;                       // the result of the last purchase
};

}  // namespace game
