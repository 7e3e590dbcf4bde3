#include "engine/registry.h"
#include "game.h"

namespace game {
void registerObjectsTypes(engine::Registry& registry) {}
}
