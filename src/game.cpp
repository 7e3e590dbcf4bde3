#include "game.h"

namespace game {
void registerGameTypes(engine::Registry& registry) {
  // The scene folder first: its ExtendedBehaviour is the base of components in every other folder.
  registerSceneTypes(registry);
  registerStateTypes(registry);
  registerInputTypes(registry);
  registerControlsTypes(registry);
  registerObjectsTypes(registry);
  registerCareTypes(registry);
  registerBabyTypes(registry);
  registerTextTypes(registry);
  registerSequencesTypes(registry);
  registerMinigamesTypes(registry);
}
}  // namespace game
