#include "engine/registry.h"
#include "game.h"
#include "minigames/buggy_mover.h"
#include "minigames/dynamic_collider.h"
#include "minigames/open_buggy.h"

namespace game {
void registerMinigamesTypes(engine::Registry& registry) {
  registry.add<DynamicCollider, engine::Behaviour>("DynamicCollider");
  registry.add<BuggyMover, engine::Behaviour>("BuggyMover");
  registry.add<OpenBuggy, engine::Behaviour>("OpenBuggy");
  registry.add<BuggyTouch, engine::Behaviour>("BuggyTouch");
}
}  // namespace game
