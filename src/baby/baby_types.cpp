#include "baby/character_base.h"
#include "baby/character_state_viewer.h"
#include "baby/generate_children.h"
#include "engine/registry.h"
#include "game.h"

namespace game {
void registerBabyTypes(engine::Registry& registry) {
  registry.add<CharacterBase, engine::Behaviour>("CharacterBase");
  registry.add<CharacterStateViewer, engine::Behaviour>("CharacterStateViewer");
  registry.add<GenerateChildren, ExtendedBehaviour>("GenerateChildren");
}
}
