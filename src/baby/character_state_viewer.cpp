#include "baby/character_state_viewer.h"

namespace game {

void CharacterStateViewer::describe(engine::TypeBuilder<CharacterStateViewer>& b) {
#define GAME_CHARACTER_STATE_FIELD(type, name, init) b.field(#name, &CharacterStateViewer::name);
  GAME_CHARACTER_STATE_FIELDS(GAME_CHARACTER_STATE_FIELD)
#undef GAME_CHARACTER_STATE_FIELD
}

void CharacterStateViewer::show(const CharacterBase::State& s) {
#define GAME_CHARACTER_STATE_COPY(type, name, init) name = s.name;
  GAME_CHARACTER_STATE_FIELDS(GAME_CHARACTER_STATE_COPY)
#undef GAME_CHARACTER_STATE_COPY
}

}  // namespace game
