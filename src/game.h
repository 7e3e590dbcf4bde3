#pragma once
namespace engine {
class Registry;
}
namespace game {
// Registers every component class of the game, folder by folder.
void registerGameTypes(engine::Registry& registry);

// Forgets what the game keeps for the whole process beyond its scenes (the scene manager, the cloud and
// game-services state, the room's light state, a pending walk result, ...), as a new process starts: called
// when the game is closed and started again in the same program.
void resetProcessState();

// One registration function per game folder, each in its folder's *_types.cpp.
void registerSceneTypes(engine::Registry& registry);
void registerStateTypes(engine::Registry& registry);
void registerInputTypes(engine::Registry& registry);
void registerControlsTypes(engine::Registry& registry);
void registerObjectsTypes(engine::Registry& registry);
void registerCareTypes(engine::Registry& registry);
void registerBabyTypes(engine::Registry& registry);
void registerTextTypes(engine::Registry& registry);
void registerSequencesTypes(engine::Registry& registry);
void registerMinigamesTypes(engine::Registry& registry);
}  // namespace game
