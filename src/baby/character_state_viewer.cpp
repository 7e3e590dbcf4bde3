/*
 * Registers each entry of kCharacterStateFields as a described field, choosing the flag or the
 * number member by the entry's kind.
 */
#include "baby/character_state_viewer.h"

#include <string>

#include "baby/animation_boolean.h"

namespace game {

void CharacterStateViewer::describe(engine::TypeBuilder<CharacterStateViewer>& b) {
  for (const CharacterStateField& f : kCharacterStateFields) {
    if (f.kind == CharacterStateField::Kind::Flag) b.field(std::string(f.name), f.flag);
    else b.field(std::string(f.name), f.number);
  }
}

}  // namespace game
