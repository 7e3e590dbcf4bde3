#pragma once
// Lets the player drag a scene object onto the baby; released over the baby, it broadcasts
// "draggedObject"(itself) to its receiver (its own object when none is configured).
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class DropArea;

class ChildAnimationOnDragGeneric : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ChildAnimationOnDragGeneric>& b);
  engine::Ref<DropArea> babyArea;
  engine::Ref<engine::Object> receiver;
  float targetSize = 0.2f;
  int layer = 5;

  bool started = false;
  bool baby = false;  // over the baby at the last move

  // The end of a drag: tells the receiver when the object was over the baby.
  void doAction();
};

}  // namespace game
