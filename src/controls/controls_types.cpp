#include "engine/registry.h"
#include "game.h"

namespace game {
void registerControlsTypes(engine::Registry& registry) {}
}
