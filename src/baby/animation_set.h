#pragma once
// Clip sets: a named list of clips (AnimationSet) that the manager loads from the resources "animations/{0}"
// and gives to every clip player registered below it (AnimationSetObject). A player drops the clips of the
// previous set and plays copies of the new ones; the main player tells the character about each copy, so
// its clip ends are reported.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class SwapScene;

class AnimationSet : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AnimationSet>& b) { b.field("clips", &AnimationSet::clips); }
  std::vector<std::string> clips;  // clip names, each loaded as baseName formatted with the name
};

class AnimationSetManager;

class AnimationSetObject : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AnimationSetObject>& b);
  bool mainObject = false;  // the character's master model
  std::vector<std::shared_ptr<engine::AnimationClip>> currentClips;

  // Drops the clips received before, then plays a copy of each given clip under its name.
  void assignAnimations(const std::vector<std::shared_ptr<engine::AnimationClip>>& clips);
  // Drops the received clips and leaves the manager.
  void destroy();

  void start() override;  // joins the manager above
  void onDestroy() override;

 private:
  void dropClips();
  bool left_ = false;
  friend class AnimationSetManager;
  engine::Ref<AnimationSetManager> manager_;  // the manager it joined
};

class AnimationSetManager : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AnimationSetManager>& b);
  engine::Ref<SwapScene> scene;
  std::string baseName = "animations/{0}";
  std::vector<engine::Ref<AnimationSetObject>> objects;
  bool initialized = false;

  AnimationSet* animationSet() const { return animationSet_.get(); }
  // Loads the set's clips and gives them to every registered player; a memory pass follows.
  void setAnimationSet(AnimationSet* set);
  void assign(AnimationSetObject* o, const std::vector<std::shared_ptr<engine::AnimationClip>>& clips) {
    if (o) o->assignAnimations(clips);
  }
  // The clip of the resource baseName formatted with the name: a clip, or the default clip of the clip
  // player of an object template. None (with a warning) when there is neither.
  std::shared_ptr<engine::AnimationClip> load(const std::string& clipName);
  // Once: every AnimationSetObject below becomes registered.
  void init();

  void addObjectToAnimationSet(AnimationSetObject* o);
  void removeObjectToAnimationSet(AnimationSetObject* o);

  void awake() override { init(); }

 private:
  std::vector<std::shared_ptr<engine::AnimationClip>> loadSet();
  void cleanMemory();
  engine::Ref<AnimationSet> animationSet_;
};

}  // namespace game
