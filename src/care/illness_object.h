#pragma once
// An item of the illness viewer: the thermometer or a medicine. This holds what the spoonful of medicine
// needs: the end of the spoonful uses up one copy of the medicine and starts the cure. The thermometer, the
// viewer veto and the item action come with the illness care.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class FeedMedicine;
class IllnessObjective;

class IllnessObject : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<IllnessObject>& b);

  int illness = 0;  // below 0: the thermometer; else the medicine for that disease
  engine::Ref<IllnessObjective> objective;
  engine::Ref<engine::Object> child;  // the baby object
  engine::Ref<FeedMedicine> feeder;   // the spoon routine

  // The spoonful has been given: one copy of the medicine is used up and, while the illness objective is
  // current (the baby is ill today and not yet cured), the cure starts. A healthy baby's medicine cures nothing.
  void feedTerminated();
};

}  // namespace game
