#include "game.h"

namespace game {
void registerGameTypes(engine::Registry& registry) {
  registerStateTypes(registry);
  registerSceneTypes(registry);
  registerControlsTypes(registry);
  registerObjectsTypes(registry);
  registerCareTypes(registry);
  registerBabyTypes(registry);
  registerTextTypes(registry);
}
}
