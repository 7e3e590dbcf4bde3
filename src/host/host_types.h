#pragma once
namespace engine {
class Registry;
}
namespace host {
// Registers the host's own small components (the demonstration scene's).
void registerHostTypes(engine::Registry& registry);
}  // namespace host
