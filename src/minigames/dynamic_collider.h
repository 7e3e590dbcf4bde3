#pragma once
// A trigger riding on a moving object (the rails walk's pram): it tells whatever it enters that it has been
// reached, "dynamicCollision" with itself to the other collider's object and its descendants, and
// "dynamicCollisionExit" when it leaves. It keeps its place on the moving object.
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class TextMonitor;

class DynamicCollider : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DynamicCollider>& b);

  engine::Ref<TextMonitor> coins, points;  // the counters handed to the pickups it reaches
  engine::Vec3 pos{0};                     // its local position when first active

  void awake() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game
