/*
 * Spreads one set of animation clips over the clip players below a manager. A player object
 * announces itself upwards when it starts; the manager registers it and, if a set is chosen, hands
 * it that set's clips. Choosing another set loads it once and passes the same list to every
 * registered object, which swaps its old copies for new ones. The manager initializes itself at
 * its first use, so a join, a leave or a set change may arrive before its awake.
 */
#include "baby/animation_set.h"

#include <algorithm>

#include "baby/character.h"
#include "engine/component_log.h"
#include "engine/format.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "scene/destroyer.h"
#include "scene/swap_scene.h"

namespace game {

// ---- AnimationSetObject ----

void AnimationSetObject::describe(engine::TypeBuilder<AnimationSetObject>& b) {
  b.field("mainObject", &AnimationSetObject::mainObject).method("destroy", &AnimationSetObject::destroy);
}

void AnimationSetObject::start() { sendMessageUpwards("addObjectToAnimationSet", this); }

void AnimationSetObject::onDestroy() { destroy(); }

void AnimationSetObject::destroy() {
  // Both the "destroy" method and onDestroy lead here, so the flag lets the object leave its
  // manager only once.
  if (left_) return;
  left_ = true;
  dropClips();
  // An object being destroyed receives and passes on no messages: its manager is told directly.
  if (AnimationSetManager* m = manager_.get()) m->removeObjectToAnimationSet(this);
  else sendMessageUpwards("removeObjectToAnimationSet", this);
}

void AnimationSetObject::dropClips() {
  if (engine::Animation* player = getComponent<engine::Animation>())
    for (const auto& clip : currentClips)
      if (clip) player->removeClip(clip->clipName());
  currentClips.clear();
}

void AnimationSetObject::assignAnimations(const std::vector<std::shared_ptr<engine::AnimationClip>>& clips) {
  dropClips();
  engine::Animation* player = getComponent<engine::Animation>();
  // The old clips are already gone at this point, so an object without a player ends up with an
  // empty list.
  if (!player) {
    engine::logWarning(*this, "no clip player");
    return;
  }
  for (const auto& clip : clips) {
    if (!clip) continue;
    auto copy = clip->copy();
    player->addClip(copy, clip->clipName());
    currentClips.push_back(copy);
    // Only the main object reports its clips, and it passes the copy, because that is the clip its
    // player holds.
    if (mainObject) {
      Character::RegisterClip reg;
      reg.animation = player;
      reg.clip = copy;
      sendMessageUpwards("registerClip", reg);
    }
  }
}

// ---- AnimationSetManager ----

void AnimationSetManager::describe(engine::TypeBuilder<AnimationSetManager>& b) {
  using M = AnimationSetManager;
  b.field("scene", &M::scene)
      .field("baseName", &M::baseName)
      .field("animationSet", &M::animationSet_)
      .method("addObjectToAnimationSet", &M::addObjectToAnimationSet)
      .method("removeObjectToAnimationSet", &M::removeObjectToAnimationSet)
      .method("setAnimationSet", &M::setAnimationSet);
}

void AnimationSetManager::init() {
  if (initialized) return;
  initialized = true;
  for (AnimationSetObject* o : object().getComponentsInChildren<AnimationSetObject>(true)) {
    objects.emplace_back(o);
    o->manager_ = this;
  }
}

// With the default baseName, "walk" is looked up as "animations/walk".
std::shared_ptr<engine::AnimationClip> AnimationSetManager::load(const std::string& clipName) {
  const std::string name = engine::formatText(baseName, {clipName});
  std::shared_ptr<engine::Resource> res = world().resources().load(name);
  if (auto clip = std::dynamic_pointer_cast<engine::AnimationClip>(res)) return clip;
  if (auto t = std::dynamic_pointer_cast<engine::TemplateResource>(res)) {
    std::shared_ptr<engine::AnimationClip> clip;
    // The template is instantiated only to read its default clip; the shared pointer keeps the
    // clip alive after the instance is destroyed.
    if (engine::Object* o = world().instantiate(*t)) {
      if (auto* player = o->getComponentInChildren<engine::Animation>(true)) clip = player->defaultClip();
      world().destroyImmediate(o);
    }
    if (clip) return clip;
  }
  engine::logWarning(*this, "no clip \"" + name + "\"");
  return nullptr;
}

std::vector<std::shared_ptr<engine::AnimationClip>> AnimationSetManager::loadSet() {
  std::vector<std::shared_ptr<engine::AnimationClip>> clips;
  if (AnimationSet* set = animationSet_.get())
    for (const std::string& name : set->clips)
      if (auto clip = load(name)) clips.push_back(std::move(clip));
  return clips;
}

void AnimationSetManager::cleanMemory() {
  if (Destroyer* d = SwapScene::GetDestroyer()) d->cleanMemory();
}

void AnimationSetManager::setAnimationSet(AnimationSet* set) {
  init();
  animationSet_ = set;
  auto clips = loadSet();
  // Looping over a copy of the list keeps the iteration valid if objects join or leave while clips
  // are assigned.
  for (const auto& o : std::vector(objects)) assign(o.get(), clips);
  clips.clear();  // the players hold their own copies
  cleanMemory();
}

void AnimationSetManager::addObjectToAnimationSet(AnimationSetObject* o) {
  init();
  if (!o) return;
  // init() may have registered the object before its own start message arrives, so a second entry
  // is prevented here.
  if (std::none_of(objects.begin(), objects.end(), [o](const auto& r) { return r.get() == o; }))
    objects.emplace_back(o);
  o->manager_ = this;
  // The manager keeps no loaded clips, so an object that joins late makes it load the current set
  // again.
  if (animationSet_) o->assignAnimations(loadSet());
  cleanMemory();
}

void AnimationSetManager::removeObjectToAnimationSet(AnimationSetObject* o) {
  init();
  // References that have become empty are swept out along with the leaving object.
  std::erase_if(objects, [o](const auto& r) { return !r || r.get() == o; });
  cleanMemory();
}

}  // namespace game
