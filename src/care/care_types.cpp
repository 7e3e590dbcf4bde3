#include "care/book_text.h"
#include "care/child_animation_on_drag_generic.h"
#include "care/dress.h"
#include "care/objective.h"
#include "care/objective_manager.h"
#include "care/quilt_state.h"
#include "care/shop.h"
#include "engine/registry.h"
#include "game.h"

namespace game {
void registerCareTypes(engine::Registry& registry) {
  registry.add<Shop, engine::Behaviour>("Shop");
  registry.add<QuiltState, engine::Behaviour>("QuiltState");
  registry.add<BookText, engine::Behaviour>("BookText");
  registry.add<ChildAnimationOnDragGeneric, engine::Behaviour>("ChildAnimationOnDragGeneric");
  registry.add<Dress, engine::Behaviour>("Dress");
  registry.add<Dressable, engine::Behaviour>("Dressable");
  registry.add<Objective, engine::Behaviour>("Objective");
  registry.add<ObjectiveManager, engine::Behaviour>("ObjectiveManager");
}
}  // namespace game
