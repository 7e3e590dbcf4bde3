#pragma once
// CharacterHairSetup: a hair group of the wardrobe: the hair numbers of one sex that share a colour.
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class CharacterHairSetup : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CharacterHairSetup>& b) {
    b.field("male", &CharacterHairSetup::male)
        .field("hairColors", &CharacterHairSetup::hairColors)
        .field("currentColor", &CharacterHairSetup::currentColor);
  }
  bool male = false;
  std::vector<int> hairColors;
  int currentColor = 0;
};

}  // namespace game
