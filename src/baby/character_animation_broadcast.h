#pragma once
// Plug-ins that announce the character's clips to its object and parents (no receiver required):
// CharacterAnimationBroadcast sends "newCharacterAnimation" with each new clip name, and
// CharacterSendAnimationInfo sends "babyAnimationEndedUp" with the name of the clip that gave way, which
// the scene root passes down to the whole scene as "babyAnimationEnded".
#include <string>

#include "baby/character_modifier.h"

namespace game {

class CharacterAnimationBroadcast : public CharacterModifier {
 public:
  using Base = CharacterModifier;
  static void describe(engine::TypeBuilder<CharacterAnimationBroadcast>& b) {}
  void newAnimation(const std::string& name) override;

 private:
  std::string last_;
};

class CharacterSendAnimationInfo : public CharacterModifier {
 public:
  using Base = CharacterModifier;
  static void describe(engine::TypeBuilder<CharacterSendAnimationInfo>& b) {}
  void newAnimation(const std::string& name) override;

 private:
  std::string previous_;
  bool hasPrevious_ = false;
};

}  // namespace game
