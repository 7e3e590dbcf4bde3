#pragma once
namespace engine {
class Registry;
// Registers the physics components and makes each world's Physics service.
void registerPhysicsTypes(Registry& registry);
}  // namespace engine
