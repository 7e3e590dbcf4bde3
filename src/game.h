#pragma once
namespace engine {
class Registry;
}
namespace game {
// Registers every component class of the game, folder by folder.
void registerGameTypes(engine::Registry& registry);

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
