/*
 * Attaches a garment to the character and keeps it in place. awake picks the model and a reference
 * point, setupDress finds the model's animation player and the bone to follow, and lateUpdate
 * places the player's object from these. So awake has to come before setupDress. Taking the
 * garment off goes through the manager that fastSetup stored.
 */
#include "baby/character_dress.h"

#include <algorithm>

#include "baby/baby_rig.h"
#include "baby/bone_follow.h"
#include "baby/character_add_instance.h"
#include "engine/world.h"

namespace game {

void CharacterDress::describe(engine::TypeBuilder<CharacterDress>& b) {
  using D = CharacterDress;
  b.field("hideParts", &D::hideParts)
      .field("dressParts", &D::dressParts)
      .field("hideHairLayer", &D::hideHairLayer)
      .field("follow", &D::follow)
      .field("followParent", &D::followParent)
      .field("model", &D::model)
      .field("position", &D::position)
      .field("reference", &D::reference)
      .field("isPajama", &D::isPajama)
      .field("getChild", &D::getChild)
      .field("positionReference", &D::positionReference)
      .field("layers", &D::layers)
      .field("canHide", &D::canHide)
      .field("tickness", &D::tickness)
      .method("Remove", &D::Remove)
      .method("ShowWithLayers", &D::ShowWithLayers)
      .method("HideWithLayers", &D::HideWithLayers);
}

// Starts disabled; setupDress enables the component when `follow` is set. A `positionReference`
// that names no descendant falls back to the model, just as an empty one does.
void CharacterDress::awake() {
  setEnabled(false);
  if (!model) model = getChild && object().childCount() > 0 ? object().child(0) : &object();
  if (!position && !positionReference.empty()) position = find(positionReference);
  if (!position) position = model;
}

const std::string& CharacterDress::key() const {
  if (ObjectViewerInfo* item = info.get()) return item->index;
  return key_;
}

// A null item clears the saved key as well, whereas an item that goes away later leaves its index
// in `key_`.
void CharacterDress::setInfo(ObjectViewerInfo* item) {
  info = item;
  key_ = item ? item->index : std::string();
}

engine::Object* CharacterDress::find(const std::string& name) const {
  return CharacterAddInstance::find(&object(), name);
}

void CharacterDress::setupDress(Character* character, CharacterManageDresses* m) {
  if (engine::Object* o = model.get()) {
    instance = o->getComponent<engine::Animation>();
    if (!instance) instance = o->getComponentInChildren<engine::Animation>(true);
  }
  fastSetup(m);
  if (follow && character) {
    // The bone is searched below the baby's rig; a character without a rig is searched as a whole.
    engine::Object* searched = &character->object();
    if (BabyRig* rig = BabyRig::of(character->object())) searched = &rig->object();
    refBone = reference.empty() ? &character->object() : CharacterAddInstance::find(searched, reference);
  }
  if (character) character->addModel(instance.get(), true);
  // This can move the player's object out of the garment's subtree, which is why renderers looks
  // at that object separately.
  if (followParent && character && instance) instance->object().setParent(&character->object(), false);
  setEnabled(follow);
}

void CharacterDress::fastSetup(CharacterManageDresses* m) {
  manager = m;
  if (auto* selector = getComponent<AreaSelector>()) selector->target = &object();
}

void CharacterDress::lateUpdate() {
  engine::Animation* player = instance.get();
  engine::Object* bone = refBone.get();
  engine::Object* point = position.get();
  if (!follow || !player || !bone || !point) return;
  placeOnBone(player->object().transform(), point->transform(), bone->transform());
}

void CharacterDress::Remove() {
  if (CharacterManageDresses* m = manager.get()) m->deleteDress(this);
}

// One common slot is enough: {1, 2} and {2, 3} clash over 2. A garment without slots clashes with
// none.
bool CharacterDress::takes(const CharacterDress& other) const {
  return std::any_of(dressParts.begin(), dressParts.end(), [&](auto part) {
    return std::find(other.dressParts.begin(), other.dressParts.end(), part) != other.dressParts.end();
  });
}

// The player's renderers are added just when its object lies outside the garment's own subtree;
// without that test they would be listed twice.
std::vector<engine::Renderer*> CharacterDress::renderers() const {
  std::vector<engine::Renderer*> out = object().getComponentsInChildren<engine::Renderer>(true);
  if (engine::Animation* player = instance.get())
    if (!player->object().isChildOf(&object()) && &player->object() != &object())
      for (engine::Renderer* r : player->object().getComponentsInChildren<engine::Renderer>(true)) out.push_back(r);
  return out;
}

void CharacterDress::ShowWithLayers() {
  for (engine::Renderer* r : renderers()) r->setEnabled(true);
}

// A layer that is not listed changes nothing, so it does not bring a hidden garment back: with
// `layers` {2}, a call with 2 hides it and a following call with 1 leaves it hidden until
// ShowWithLayers.
void CharacterDress::HideWithLayers(int layer) {
  if (std::find(layers.begin(), layers.end(), layer) == layers.end()) return;
  for (engine::Renderer* r : renderers()) r->setEnabled(false);
}

}  // namespace game
