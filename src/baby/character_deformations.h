#pragma once
// CharacterDeformations: the plug-in of the baby's face and body deformations. So far it names the
// deformation clips, which the character switches off at its start and never treats as normal clips.
#include <string>
#include <vector>

#include "baby/character_modifier.h"

namespace game {

class CharacterDeformations : public CharacterModifier {
 public:
  static void describe(engine::TypeBuilder<CharacterDeformations>& b) {
    b.field("deformations", &CharacterDeformations::deformations);
  }
  std::vector<std::string> deformations;
};

}  // namespace game
