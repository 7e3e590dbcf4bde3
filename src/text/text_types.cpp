#include "engine/registry.h"
#include "game.h"

namespace game {
void registerTextTypes(engine::Registry& registry) {}
}
