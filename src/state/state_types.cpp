#include "engine/registry.h"
#include "game.h"

namespace game {
void registerStateTypes(engine::Registry& registry) {}
}
