#pragma once
// CharacterDeformations: keeps the character's named deformations equal to a list of values (-1..1 picks
// the frozen point of each deformation clip). The list may be the baby record's own list: later changes
// to it (growth) reach the model in the next frame. The character switches the deformation clips off at
// its start and never treats them as normal clips.
#include <string>
#include <vector>

#include "baby/character_modifier.h"

namespace game {

class CharacterDeformations : public CharacterModifier {
 public:
  using Base = CharacterModifier;
  static void describe(engine::TypeBuilder<CharacterDeformations>& b);

  bool setOnStart = true;
  std::vector<std::string> deformations;
  engine::Ref<Character> character;

  // The values in use: the bound list when one is bound, else the own one.
  std::vector<float>& values() { return bound_ ? *bound_ : own_; }
  // Uses the given list (kept by its owner for as long as the character lives) as the values.
  void bindValues(std::vector<float>* list) { bound_ = list; }
  void setValues(std::vector<float> list) {
    bound_ = nullptr;
    own_ = std::move(list);
  }

  void initialize(Character* c) override;
  void lateUpdate() override;  // update(false) every frame
  // Applies the values: all of them with `first`, else those the character does not hold yet.
  void update(bool first);

 private:
  std::vector<float> own_;
  std::vector<float>* bound_ = nullptr;
};

}  // namespace game
