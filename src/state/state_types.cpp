#include "engine/registry.h"
#include "game.h"
#include "state/data.h"
#include "state/data_field.h"
#include "state/data_sync.h"
#include "state/object_viewer_info.h"
#include "state/play_games.h"

namespace game {
void registerStateTypes(engine::Registry& registry) {
  registry.add<DataField, engine::Component>("DataField");
  registry.add<Data, engine::Behaviour>("Data");
  registry.add<DataSync, engine::Behaviour>("DataSync");
  registry.add<PlayGames, engine::Behaviour>("PlayGames");
  registry.add<ObjectViewerInfo, ExtendedBehaviour>("ObjectViewerInfo");
}
}  // namespace game
