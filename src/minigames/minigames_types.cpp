#include "engine/registry.h"
#include "game.h"
#include "minigames/buggy_mover.h"
#include "minigames/crawl_action.h"
#include "minigames/dynamic_collider.h"
#include "minigames/minigame_action.h"
#include "minigames/open_buggy.h"

namespace game {
void registerMinigamesTypes(engine::Registry& registry) {
  registry.add<DynamicCollider>("DynamicCollider");
  registry.add<BuggyMover>("BuggyMover");
  registry.add<OpenBuggy>("OpenBuggy");
  registry.add<BuggyTouch>("BuggyTouch");
  registry.add<MinigameFrame>("MinigameFrame");
  registry.add<MinigameController>("MinigameController");
  registry.add<MinigameAction>("MinigameAction");
  registry.add<CrawlAction>("CrawlAction");
  registry.add<CrawlDragAction>("CrawlDragAction");
}
}  // namespace game
