#pragma once
// CharacterStateViewer: an inspection copy of the baby's record, one field per record field, overwritten
// on every store. Nothing reads it. Its `awake` field hides the creation hook's name, so it is added
// through scene data (or World::addComponent with its type), not World::addComponent<CharacterStateViewer>.
#include "baby/character_base.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class CharacterStateViewer : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CharacterStateViewer>& b);

#define GAME_CHARACTER_STATE_MEMBER(type, name, init) type name = init;
  GAME_CHARACTER_STATE_FIELDS(GAME_CHARACTER_STATE_MEMBER)
#undef GAME_CHARACTER_STATE_MEMBER

  // Copies every field of the record.
  void show(const CharacterBase::State& s);
};

}  // namespace game
