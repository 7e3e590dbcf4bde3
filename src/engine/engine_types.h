#pragma once
namespace engine {
class Registry;
// Registers the engine's own component classes.
void registerEngineTypes(Registry& registry);
}  // namespace engine
