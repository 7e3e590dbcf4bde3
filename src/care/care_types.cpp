#include "engine/registry.h"
#include "game.h"

namespace game {
void registerCareTypes(engine::Registry& registry) {}
}
