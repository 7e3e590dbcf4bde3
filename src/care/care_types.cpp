#include "care/book_text.h"
#include "care/book_waiter.h"
#include "care/child_animation_on_drag_generic.h"
#include "care/dress.h"
#include "care/dress_baby.h"
#include "care/illness_objective.h"
#include "care/objective.h"
#include "care/objective_manager.h"
#include "care/quilt_state.h"
#include "care/shop.h"
#include "care/wash_baby.h"
#include "engine/registry.h"
#include "game.h"

namespace game {
void registerCareTypes(engine::Registry& registry) {
  registry.add<Shop>("Shop");
  registry.add<QuiltState>("QuiltState");
  registry.add<BookText>("BookText");
  registry.add<ChildAnimationOnDragGeneric>("ChildAnimationOnDragGeneric");
  registry.add<Dress>("Dress");
  registry.add<Dressable>("Dressable");
  registry.add<Objective>("Objective");
  registry.add<ObjectiveManager>("ObjectiveManager");
  registry.add<IllnessObjective>("IllnessObjective");
  registry.add<BookWaiter>("BookWaiter");
  registry.add<DressBaby>("DressBaby");
  registry.add<WashBaby>("WashBaby");
}
}  // namespace game
