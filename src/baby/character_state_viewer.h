#pragma once
// CharacterStateViewer: an inspection copy of the baby's record, one field per record field (as listed in
// kCharacterStateFields), overwritten on every store. Nothing reads it. Its `awake` field is reached
// through record(): in this class the name stands for the creation hook.
#include "baby/character_base.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class CharacterStateViewer : public engine::Behaviour, public CharacterBase::State {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CharacterStateViewer>& b);

  using engine::Behaviour::awake;
  const CharacterBase::State& record() const { return *this; }

  // Copies every field of the record.
  void show(const CharacterBase::State& s) { static_cast<CharacterBase::State&>(*this) = s; }
};

}  // namespace game
