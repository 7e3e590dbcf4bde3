#include "engine/registry.h"
#include "game.h"
#include "input/input_manager.h"
#include "input/input_stack.h"

namespace game {
void registerInputTypes(engine::Registry& registry) {
  registry.add<InputStack, engine::Behaviour>("InputStack");
  registry.add<InputManager, engine::Behaviour>("InputManager");
}
}  // namespace game
