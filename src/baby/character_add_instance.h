#pragma once
// CharacterAddInstance: a model made from an object template that follows a bone of the character: every
// late update its reference bone (the instance's root, or the first object of that name inside it) is made
// to coincide with the target transform `position`. With skipTransforms it sits at its parent's origin and
// the plug-in disables itself. CharacterHideWithLayer marks renderers that an instance's hide(layer) turns
// off for good.
#include <memory>
#include <string>
#include <vector>

#include "baby/character_modifier.h"
#include "engine/animation/animation.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"

namespace game {

class CharacterAddInstance : public CharacterModifier {
 public:
  using Base = CharacterModifier;
  static void describe(engine::TypeBuilder<CharacterAddInstance>& b);
  std::shared_ptr<engine::TemplateResource> model;
  engine::Ref<engine::Object> position;       // the target transform
  std::string reference;                      // bone name; empty: the instance's root
  engine::Ref<engine::Object> baseAnimation;  // parent of the instance
  bool skipTransforms = false;

  engine::Ref<Character> character;
  engine::Ref<engine::Animation> instance;  // the instance's clip animation

  void initialize(Character* c) override;
  void lateUpdate() override;
  // The instance's object, null before initialisation.
  engine::Object* instanceObject() const { return instanceObject_.get(); }
  // Direct children first, then each child's subtree in order.
  static engine::Object* find(engine::Object* parent, const std::string& name);
  engine::Object* find(const std::string& name) const { return find(instanceObject(), name); }
  // Enables or disables every renderer of the instance, inactive ones included.
  void show(bool s);
  // Sends "hideWithLayer" with l to this object and its descendants.
  void hide(int l);
  // A fresh instance in place of the current one.
  void reinit();

 private:
  engine::Ref<engine::Object> instanceObject_;
  engine::Ref<engine::Object> bone_;
};

class CharacterHideWithLayer : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CharacterHideWithLayer>& b);
  int layer = 0;
  std::vector<engine::Ref<engine::Renderer>> renderers;  // empty: every renderer below, found on first use
  void hideWithLayer(int l);

 private:
  bool filled_ = false;
};

}  // namespace game
