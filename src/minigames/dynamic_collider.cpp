/*
 * Announces to each collider it enters or leaves that it was reached or left, passing itself along
 * so that the receiver can use its counters.
 */
#include "minigames/dynamic_collider.h"

#include "care/text_monitor.h"
#include "engine/physics/collider.h"
#include "engine/world.h"

namespace game {

void DynamicCollider::describe(engine::TypeBuilder<DynamicCollider>& b) {
  b.field("coins", &DynamicCollider::coins).field("points", &DynamicCollider::points);
}

void DynamicCollider::awake() { pos = transform().localPosition(); }

// Written every frame, so any other change to the local position is undone; to move it, change
// pos.
void DynamicCollider::update() { transform().setLocalPosition(pos); }

void DynamicCollider::onTriggerEnter(engine::Collider& other) {
  world().broadcast(&other.object(), "dynamicCollision", this);
}

void DynamicCollider::onTriggerExit(engine::Collider& other) {
  world().broadcast(&other.object(), "dynamicCollisionExit", this);
}

}  // namespace game
