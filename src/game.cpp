#include "game.h"

namespace game {
void registerGameTypes(engine::Registry&) {}
}
