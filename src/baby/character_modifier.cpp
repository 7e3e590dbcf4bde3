/*
 * Tests whether a plug-in fits a character, and lets a linked one act as soon as it has both its
 * character and an enabled state.
 */
#include "baby/character_modifier.h"

namespace game {

void CharacterModifier::describe(engine::TypeBuilder<CharacterModifier>& b) {
  b.field("priority", &CharacterModifier::priority)
      .field("matched", &CharacterModifier::matched)
      .field("environment", &CharacterModifier::environment);
}

bool CharacterModifier::match(Character& character) {
  if (environment != Character::Environment::None && environment != character.environment) return false;
  matched = true;
  return true;
}

void LinkedModifier::initialize(Character* c) {
  character = c;
  if (c && isActiveAndEnabled()) ready();
}

void LinkedModifier::onEnable() {
  // Before initialisation there is no character, so this does nothing and initialize calls ready
  // itself.
  if (character) ready();
}

}  // namespace game
