#pragma once
// CharacterAnimator: a root-motion character built from model templates. Each model (a clip animation)
// hangs below the chain Translator > Antitranslator > Directionator on the animator's object; at the end of
// every frame the translator and antitranslator are shifted so that the directionator's pivot lies under
// the hips (the bone "Bn_Hips") while the model stays in place. Deformations are additive clips frozen at a
// point on layer 31. Each clip is run by a state manager; a clip's end reaches startNextAnimation, which
// ends the current step.
//
// PlayerGenerator builds such a character; DefaultPlayerGenerator does it from one model template, and
// StartPlayerGeneration runs the generator of its object once, when it starts.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/resources.h"

namespace game {

class CharacterAnimator;

// One step of what the character plays; the animator ends the current one when a managed clip ends.
class AnimationStep {
 public:
  virtual ~AnimationStep() = default;
  virtual void Remove() = 0;
};

// The manager of one clip over every model of the animator.
class AnimationStateManager {
 public:
  virtual ~AnimationStateManager() = default;
  std::string name;  // the clip's name
  CharacterAnimator* animator = nullptr;
  bool rotations = false;

  virtual void Stop() = 0;
  // The clip-end event of a model.
  virtual void clipCall(engine::Animation* model) {}
  virtual void animationAdded() {}
  virtual void animationRemoved(int index, engine::Animation* model) {}
  virtual void animationReplaced(int index, engine::Animation* model) {}
  virtual void setWeight(float weight) = 0;
  virtual void frame() {}
  virtual void lateFrame() {}
  virtual void rototranslateUpdate(float weight) = 0;
};

// One clip: its state on each model (none where a model lacks it).
class StandardAnimationStateManager : public AnimationStateManager {
 public:
  // Made and registered in the animator under the clip's name (replacing a manager of that name); every
  // model is hooked.
  static StandardAnimationStateManager& create(CharacterAnimator& animator, const std::string& clipName);
  StandardAnimationStateManager(CharacterAnimator& animator, const std::string& clipName);
  std::vector<engine::Ref<engine::AnimationState>> clips;  // parallel to the animator's models
  bool play = false;

  void Stop() override;
  void clipCall(engine::Animation* model) override;
  void animationAdded() override;
  void animationRemoved(int index, engine::Animation* model) override;
  void animationReplaced(int index, engine::Animation* model) override;
  void setWeight(float weight) override;
  void rototranslateUpdate(float weight) override {}

 private:
  // The router on the model's object and the clip-end event on the model's own copy of the clip.
  engine::Ref<engine::AnimationState> hook(engine::Animation& model);
};

// Hands the clip events of a model to its clip's manager.
class RouteAnimationEvent : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<RouteAnimationEvent>& b);
  AnimationStateManager* stateManager = nullptr;
  engine::Ref<CharacterAnimator> owner;  // the manager lives as long as this animator
  void clipCall(engine::Animation* model);
};

class CharacterAnimator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CharacterAnimator>& b);

  std::vector<engine::Ref<engine::Animation>> animations;  // the models
  std::vector<std::string> deformators;                    // deformation clip names
  std::vector<float> deformations;                         // one value each; below 0: switched off
  engine::Ref<engine::Object> translate, antitranslate, directionate, mainJoint;
  std::map<std::string, std::unique_ptr<AnimationStateManager>> clips;
  engine::Ref<engine::Object> refBone;  // the hips
  std::vector<std::unique_ptr<AnimationStep>> steps;

  // The rig chain below the object and empty lists.
  void initAnimator();
  // Finds the hips.
  void startAnimator();
  void addAnimation(engine::Object* parent, engine::Animation* model);
  void removeAnimation(int index);
  void substAnimation(engine::Object* parent, engine::Animation* model, int index);
  void refreshDeformations();
  // A managed clip ended: the current step ends.
  void startNextAnimation();

  void lateUpdate() override;
};

class PlayerGenerator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PlayerGenerator>&) {}
  virtual void Create(CharacterAnimator* obj) = 0;
};

class DefaultPlayerGenerator : public PlayerGenerator {
 public:
  using Base = PlayerGenerator;
  static void describe(engine::TypeBuilder<DefaultPlayerGenerator>& b);
  std::shared_ptr<engine::TemplateResource> model;
  void Create(CharacterAnimator* obj) override;
};

class StartPlayerGeneration : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<StartPlayerGeneration>&) {}
  void start() override;
};

}  // namespace game
