#pragma once
// Plug-ins that put models and objects on a character, each once, as soon as it is both initialised and
// enabled: an existing model (CharacterAddModel), a model made from an object template and kept as a
// child of the plug-in's object (CharacterAddReferencedModel), objects to activate (CharacterActivate) and
// the objects of referenced-model plug-ins to activate (CharacterActivateReferenced).
#include <string>
#include <vector>

#include "baby/character_modifier.h"
#include "engine/animation/animation.h"

namespace game {

class CharacterAddModel : public LinkedModifier {
 public:
  using Base = LinkedModifier;
  static void describe(engine::TypeBuilder<CharacterAddModel>& b);
  engine::Ref<engine::Animation> model;

 protected:
  void ready() override;

 private:
  bool done_ = false;
};

class CharacterAddReferencedModel : public LinkedModifier {
 public:
  using Base = LinkedModifier;
  static void describe(engine::TypeBuilder<CharacterAddReferencedModel>& b);
  std::string model;  // resource name of the object template

  // The model's object: made (or taken as given), activated and parented first; null when the template
  // is missing.
  engine::Object* reference();
  // Supplies the object instead of the template.
  void setReference(engine::Object* given);

 protected:
  void ready() override;

 private:
  void create();
  engine::Ref<engine::Object> reference_;
  bool placed_ = false, registered_ = false, failed_ = false;
};

class CharacterActivate : public LinkedModifier {
 public:
  using Base = LinkedModifier;
  static void describe(engine::TypeBuilder<CharacterActivate>& b);
  std::vector<engine::Ref<engine::Object>> gameObjects;

 protected:
  void ready() override;

 private:
  bool done_ = false;
};

class CharacterActivateReferenced : public LinkedModifier {
 public:
  using Base = LinkedModifier;
  static void describe(engine::TypeBuilder<CharacterActivateReferenced>& b);
  std::vector<engine::Ref<CharacterAddReferencedModel>> gameObjects;

 protected:
  void ready() override;

 private:
  bool done_ = false;
};

}  // namespace game
