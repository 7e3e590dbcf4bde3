#pragma once
// CharacterSetTexture: a one-shot change of a texture property on the materials of a
// CharacterMaterialReference. Enabled after the character's start it applies the change and disables
// itself; enabled before, it disables itself and applies the change at its initialisation. Enabling it
// again repeats the change.
#include <memory>
#include <string>
#include <vector>

#include "baby/character_modifier.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace game {

class CharacterAddInstance;

// A source of materials.
class CharacterMaterialReference : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CharacterMaterialReference>& b) {}
  virtual std::shared_ptr<engine::Material> getMaterial() = 0;
  virtual std::vector<std::shared_ptr<engine::Material>> getMaterials() { return {getMaterial()}; }
};

// The own material of a renderer, or with `multiple` of each renderer of a list.
class CharacterMaterialReferenceFromModel : public CharacterMaterialReference {
 public:
  using Base = CharacterMaterialReference;
  static void describe(engine::TypeBuilder<CharacterMaterialReferenceFromModel>& b);
  engine::Ref<engine::Renderer> materialRenderer;
  std::vector<engine::Ref<engine::Renderer>> materialRenderers;
  bool multiple = false;
  std::shared_ptr<engine::Material> getMaterial() override;
  std::vector<std::shared_ptr<engine::Material>> getMaterials() override;
};

// The own material of the renderer on the object named `targetName` inside an instance.
class CharacterMaterialReferenceFromInstance : public CharacterMaterialReference {
 public:
  using Base = CharacterMaterialReference;
  static void describe(engine::TypeBuilder<CharacterMaterialReferenceFromInstance>& b);
  engine::Ref<CharacterAddInstance> instance;
  std::string targetName;
  std::shared_ptr<engine::Material> getMaterial() override;
};

class CharacterSetTexture : public CharacterModifier {
 public:
  using Base = CharacterModifier;
  static void describe(engine::TypeBuilder<CharacterSetTexture>& b);
  engine::Ref<CharacterMaterialReference> material;
  std::shared_ptr<engine::Texture> texture;
  std::string textureName = "_MainTex";

  void initialize(Character* c) override;
  void onEnable() override;

 private:
  void apply();
  bool initialized_ = false, pending_ = false;
};

}  // namespace game
