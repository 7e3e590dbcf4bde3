#pragma once
// The key to the engine's own operations on objects, components, behaviours, the world and asynchronous
// operations: those take an EngineKey as their first parameter, and only the engine classes below can make
// one, so game code, the host and the tests cannot call them.

namespace engine {

class Behaviour;
class Object;
class SceneBuilder;
class World;

class EngineKey final {
  EngineKey() = default;
  friend class Behaviour;
  friend class Object;
  friend class SceneBuilder;
  friend class World;
};

}  // namespace engine
