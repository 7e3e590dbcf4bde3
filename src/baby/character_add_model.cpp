/*
 * Attaches models to the character and activates objects from ready, with flags that make repeated
 * calls harmless. The referenced-model plug-in builds its object on demand: whichever comes first,
 * its own ready or a call to reference, places the object, and registration follows once a
 * character is linked. CharacterActivateReferenced relies on this, so the order in which the
 * plug-ins become ready does not matter.
 */
#include "baby/character_add_model.h"

#include "engine/component_log.h"
#include "engine/world.h"

namespace game {

void CharacterAddModel::describe(engine::TypeBuilder<CharacterAddModel>& b) {
  b.field("model", &CharacterAddModel::model);
}

void CharacterAddModel::ready() {
  if (done_) return;
  done_ = true;
  if (engine::Animation* m = model.get()) {
    // Activated first, so that addModel sets the clip up on an active object.
    m->object().setActive(true);
    if (Character* c = character.get()) c->addModel(m, false);
  }
}

void CharacterAddReferencedModel::describe(engine::TypeBuilder<CharacterAddReferencedModel>& b) {
  b.field("model", &CharacterAddReferencedModel::model);
}

void CharacterAddReferencedModel::ready() { create(); }

engine::Object* CharacterAddReferencedModel::reference() {
  create();
  return reference_.get();
}

void CharacterAddReferencedModel::setReference(engine::Object* given) {
  reference_ = given;
  placed_ = false;
}

void CharacterAddReferencedModel::create() {
  // Placement and registration have separate flags: a call before the character is linked does
  // only the first, and a later call completes the second.
  if (!placed_) {
    if (!reference_) {
      // A failed template is neither tried nor logged again, but an object given through
      // setReference still gets past this check.
      if (failed_) return;
      reference_ = world().instantiate(model, &object());
      if (!reference_) {
        failed_ = true;
        engine::logError(*this, "no object template \"" + model + "\"");
        return;
      }
    }
    engine::Object* o = reference_.get();
    placed_ = true;
    o->setActive(true);
    o->setParent(&object(), false);
    o->transform().setLocalPosition(engine::Vec3(0));
    o->transform().setLocalRotation(engine::maths::identity());
    o->transform().setLocalScale(engine::Vec3(1));
  }
  Character* c = character.get();
  engine::Object* o = reference_.get();
  // An object without a clip animation is placed but not registered.
  if (c && o && !registered_)
    if (auto* animation = o->getComponent<engine::Animation>()) {
      registered_ = true;
      c->addModel(animation, false);
    }
}

void CharacterActivate::describe(engine::TypeBuilder<CharacterActivate>& b) {
  b.field("gameObjects", &CharacterActivate::gameObjects);
}

void CharacterActivate::ready() {
  if (done_) return;
  done_ = true;
  for (const auto& o : gameObjects)
    if (o) o->setActive(true);
}

void CharacterActivateReferenced::describe(engine::TypeBuilder<CharacterActivateReferenced>& b) {
  b.field("gameObjects", &CharacterActivateReferenced::gameObjects);
}

void CharacterActivateReferenced::ready() {
  if (done_) return;
  done_ = true;
  for (const auto& p : gameObjects)
    if (CharacterAddReferencedModel* plugin = p.get())
      if (engine::Object* o = plugin->reference()) o->setActive(true);
}

}  // namespace game
