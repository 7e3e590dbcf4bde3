#include "engine/registry.h"
#include "game.h"

namespace game {
void registerSceneTypes(engine::Registry& registry) {}
}
