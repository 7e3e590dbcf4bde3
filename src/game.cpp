/*
 * Gives the program its two process-wide entry points: one passes the registry to each folder's
 * registration function in turn, the other clears the static state that would outlive the scenes.
 */
#include "game.h"

#include "baby/generate_children.h"
#include "baby/generate_children_nursery.h"
#include "input/input_options.h"
#include "minigames/buggy_mover.h"
#include "scene/my_scene_manager.h"
#include "scene/relays_message.h"
#include "state/data_sync.h"
#include "state/play_games.h"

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

// A class that gains static state has to be added to this list, or its values carry over into the
// game that is started next in the same program.
void resetProcessState() {
  MySceneManager::resetStatics();
  DataSync::resetStatics();
  PlayGames::resetStatics();
  GenerateChildren::resetStatics();
  GenerateChildrenNursery::resetStatics();
  InputOptions::resetStatics();
  AutoDestroy::resetStatics();
  BuggyMover::end.reset();
}
}  // namespace game
