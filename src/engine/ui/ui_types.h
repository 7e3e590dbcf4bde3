#pragma once
namespace engine {
class Registry;
// Registers the interface toolkit's component classes (after the engine's core types, before any class that
// derives from them, such as the text graphics).
void registerUiTypes(Registry& registry);
}  // namespace engine
