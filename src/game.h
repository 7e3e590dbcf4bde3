namespace engine { class Registry; }
namespace game {
// Registers every component class of the game, folder by folder.
void registerGameTypes(engine::Registry& registry);
}
