/*
 * Finds materials through their renderers at the moment they are asked for and sets one texture
 * property on them. The modifier's apply() works on the list from getMaterials(), so sources with
 * one material and with many take the same path. A null entry in that list stands for a material
 * that was not found.
 */
#include "baby/character_set_texture.h"

#include "baby/character_add_instance.h"

namespace game {

void CharacterMaterialReferenceFromModel::describe(engine::TypeBuilder<CharacterMaterialReferenceFromModel>& b) {
  b.field("materialRenderer", &CharacterMaterialReferenceFromModel::materialRenderer)
      .field("materialRenderers", &CharacterMaterialReferenceFromModel::materialRenderers)
      .field("multiple", &CharacterMaterialReferenceFromModel::multiple);
}

std::shared_ptr<engine::Material> CharacterMaterialReferenceFromModel::getMaterial() {
  engine::Renderer* r = materialRenderer.get();
  return r ? r->material() : nullptr;
}

std::vector<std::shared_ptr<engine::Material>> CharacterMaterialReferenceFromModel::getMaterials() {
  // The base class wraps getMaterial() in a list of one, so `materialRenderers` plays no part
  // here.
  if (!multiple) return CharacterMaterialReference::getMaterials();
  std::vector<std::shared_ptr<engine::Material>> out;
  // A lost renderer gives a null entry, which apply() skips.
  for (const auto& r : materialRenderers) out.push_back(r ? r->material() : nullptr);
  return out;
}

void CharacterMaterialReferenceFromInstance::describe(engine::TypeBuilder<CharacterMaterialReferenceFromInstance>& b) {
  b.field("instance", &CharacterMaterialReferenceFromInstance::instance)
      .field("targetName", &CharacterMaterialReferenceFromInstance::targetName);
}

std::shared_ptr<engine::Material> CharacterMaterialReferenceFromInstance::getMaterial() {
  CharacterAddInstance* i = instance.get();
  engine::Object* target = i ? i->find(targetName) : nullptr;
  engine::Renderer* r = target ? target->getComponent<engine::Renderer>() : nullptr;
  return r ? r->material() : nullptr;
}

void CharacterSetTexture::describe(engine::TypeBuilder<CharacterSetTexture>& b) {
  b.field("material", &CharacterSetTexture::material)
      .field("texture", &CharacterSetTexture::texture)
      .field("textureName", &CharacterSetTexture::textureName);
}

void CharacterSetTexture::onEnable() {
  if (initialized_) {
    apply();
  } else {
    // Disabling the component would lose the request, so `pending_` keeps it until initialize()
    // runs.
    pending_ = true;
    setEnabled(false);
  }
}

void CharacterSetTexture::initialize(Character*) {
  initialized_ = true;
  if (pending_) {
    pending_ = false;
    apply();
  }
}

void CharacterSetTexture::apply() {
  if (CharacterMaterialReference* source = material.get())
    for (const auto& m : source->getMaterials())
      if (m) m->setTexture(textureName, texture);
  // Reached even when no material was found; staying disabled is what lets the next enabling call
  // onEnable() again.
  setEnabled(false);
}

}  // namespace game
