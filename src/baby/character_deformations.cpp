/*
 * Pushes a list of values into the character's named deformations: the whole list at
 * initialisation when `setOnStart` holds, then, frame by frame, just the entries that differ from
 * what the character holds.
 */
#include "baby/character_deformations.h"

namespace game {

void CharacterDeformations::describe(engine::TypeBuilder<CharacterDeformations>& b) {
  b.field("setOnStart", &CharacterDeformations::setOnStart)
      .field("deformations", &CharacterDeformations::deformations)
      .field("values", &CharacterDeformations::own_);
}

void CharacterDeformations::initialize(Character* c) {
  character = c;
  if (setOnStart) update(true);
}

void CharacterDeformations::lateUpdate() {
  if (character) update(false);
}

void CharacterDeformations::update(bool first) {
  Character* c = character.get();
  if (!c) return;
  if (values().size() < deformations.size()) {
    // A longer list of our own; the owner's shorter list is left as it is.
    std::vector<float> longer = values();
    longer.resize(deformations.size(), -1.0f);
    setValues(std::move(longer));
  }
  // Taken after the padding, which may have put another list in use; from here each name has a
  // value at its index.
  const std::vector<float>& v = values();
  for (size_t i = 0; i < deformations.size(); ++i)
    if (first || c->getDeform(deformations[i]) != v[i]) c->deform(deformations[i], v[i]);
}

}  // namespace game
