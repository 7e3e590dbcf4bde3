#include "engine/registry.h"
#include "game.h"

namespace game {
void registerBabyTypes(engine::Registry& registry) {}
}
