#pragma once
// Depth ordering of screen pictures, set by the interface controls, and the marker that keeps a renderer's
// materials when a drop area lights its area.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/registry.h"

namespace game {

class SetupOrder : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SetupOrder>& b) {
    b.field("correction", &SetupOrder::correction).method("setOrder", &SetupOrder::setOrder);
  }
  float correction = 0;
  // World z becomes o + correction; world x and y stay.
  void setOrder(float o) {
    engine::Vec3 p = transform().position();
    p.z = o + correction;
    transform().setPosition(p);
  }
};

class SkipMaterialSettings : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SkipMaterialSettings>&) {}
};

}  // namespace game
