/*
 * Instantiates an object template, registers its animation as one more model of the character and,
 * on each late update, moves and turns the whole instance so that one of its bones meets a target.
 * initialize sets up the object, animation and bone references that lateUpdate relies on, and
 * reinit discards them and runs initialize again. Hiding by layer travels as a broadcast message,
 * which CharacterHideWithLayer answers by disabling its renderers.
 */
#include "baby/character_add_instance.h"

#include "engine/component_log.h"
#include "engine/world.h"

namespace game {

void CharacterAddInstance::describe(engine::TypeBuilder<CharacterAddInstance>& b) {
  b.field("model", &CharacterAddInstance::model)
      .field("position", &CharacterAddInstance::position)
      .field("reference", &CharacterAddInstance::reference)
      .field("baseAnimation", &CharacterAddInstance::baseAnimation)
      .field("skipTransforms", &CharacterAddInstance::skipTransforms)
      .method("show", &CharacterAddInstance::show)
      .method("hide", &CharacterAddInstance::hide)
      .method("reinit", &CharacterAddInstance::reinit);
}

namespace {
void resetLocal(engine::Transform& t) {
  t.setLocalPosition(engine::Vec3(0));
  t.setLocalRotation(engine::maths::identity());
  t.setLocalScale(engine::Vec3(1));
}
}  // namespace

void CharacterAddInstance::initialize(Character* c) {
  // Kept even when the plug-in is disabled, because reinit needs the character to build the
  // instance later.
  character = c;
  if (!isActiveAndEnabled()) return;
  engine::Object* o = model ? world().instantiate(*model) : nullptr;
  if (!o) {
    engine::logError(*this, "no object template to instantiate");
    return;
  }
  instanceObject_ = o;
  instance = o->getComponent<engine::Animation>();
  // If no descendant has the name, the bone stays null and lateUpdate only resets the instance to
  // its parent's origin.
  if (!skipTransforms) bone_ = reference.empty() ? o : find(o, reference);
  if (c) c->addModel(instance.get(), false);
  if (engine::Object* parent = baseAnimation.get()) o->setParent(parent, false);
  // Done after parenting, so the zero position and unit scale are relative to the new parent.
  if (skipTransforms) {
    resetLocal(o->transform());
    setEnabled(false);
  }
}

void CharacterAddInstance::lateUpdate() {
  engine::Object* o = instanceObject_.get();
  if (!o || skipTransforms) return;
  engine::Transform& t = o->transform();
  resetLocal(t);
  engine::Object* bone = bone_.get();
  engine::Object* target = position.get();
  if (!bone || !target) return;
  // A bone at (1,2,0) and a target at (1,5,0) shift the whole instance by (0,3,0).
  t.setPosition(t.position() + (target->transform().position() - bone->transform().position()));
  // Turn about the bone so that it takes the target's rotation.
  const engine::Vec3 pivot = bone->transform().position();
  // Multiplying the bone's rotation by this turn gives the target's rotation. The pivot was read
  // after the shift, so it already lies on the target.
  const engine::Quat turn = target->transform().rotation() * glm::inverse(bone->transform().rotation());
  t.setRotation(turn * t.rotation());
  // Swings the root around the pivot, which keeps the bone in place: pivot (1,0,0), root (0,0,0)
  // and a half turn about y put the root at (2,0,0).
  t.setPosition(pivot + turn * (t.position() - pivot));
}

// The parent itself is not tested, and a childless one yields null, which ends the recursion.
engine::Object* CharacterAddInstance::find(engine::Object* parent, const std::string& name) {
  if (!parent || parent->childCount() == 0) return nullptr;
  const std::vector<engine::Object*> children = parent->children();
  for (engine::Object* c : children)
    if (c->name() == name) return c;
  for (engine::Object* c : children)
    if (engine::Object* found = find(c, name)) return found;
  return nullptr;
}

void CharacterAddInstance::show(bool s) {
  if (engine::Object* o = instanceObject_.get())
    for (engine::Renderer* r : o->getComponentsInChildren<engine::Renderer>(true)) r->setEnabled(s);
}

void CharacterAddInstance::hide(int l) { broadcastMessage("hideWithLayer", l); }

void CharacterAddInstance::reinit() {
  Character* c = character.get();
  if (!c) return;
  // The character lets go of the model before its object is destroyed.
  c->removeModel(instance.get());
  if (engine::Object* o = instanceObject_.get()) world().destroy(o);
  instanceObject_.reset();
  instance.reset();
  bone_.reset();
  // Must come before initialize, which returns early on a disabled plug-in; with skipTransforms
  // the previous run had disabled it.
  setEnabled(true);
  initialize(c);
}

void CharacterHideWithLayer::describe(engine::TypeBuilder<CharacterHideWithLayer>& b) {
  b.field("layer", &CharacterHideWithLayer::layer)
      .field("renderers", &CharacterHideWithLayer::renderers)
      .method("hideWithLayer", &CharacterHideWithLayer::hideWithLayer);
}

void CharacterHideWithLayer::hideWithLayer(int l) {
  if (l != layer) return;
  // The search happens at most once, on the first matching layer, so renderers added below
  // afterwards are not picked up.
  if (!filled_ && renderers.empty())
    for (engine::Renderer* r : object().getComponentsInChildren<engine::Renderer>(true)) renderers.emplace_back(r);
  filled_ = true;
  for (const auto& r : renderers)
    if (r) r->setEnabled(false);
}

}  // namespace game
