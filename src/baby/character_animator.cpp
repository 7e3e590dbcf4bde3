/*
 * Builds a character below a three-link chain of objects, runs its clips through managers and
 * shifts the chain after the hips each frame. DefaultPlayerGenerator empties the animator, adds a
 * model, makes the managers and then has the hips looked up. A manager puts an end event on its
 * clip; the event travels through RouteAnimationEvent back to the manager, which calls
 * startNextAnimation to remove the front step. The managers' clips lists run parallel to
 * animations, so a change to that list must be passed on to them at the same index.
 */
#include "baby/character_animator.h"

#include <algorithm>

#include "engine/component_log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace game {
namespace {
// Serves as the registered method name and as the function name in the end event, which must match
// for the event to arrive.
constexpr const char* kClipCall = "clipCall";
constexpr const char* kHips = "Bn_Hips";
constexpr int kDeformationLayer = 31;
}  // namespace

// ---- State managers ----

StandardAnimationStateManager& StandardAnimationStateManager::create(CharacterAnimator& animator,
                                                                     const std::string& clipName) {
  auto made = std::make_unique<StandardAnimationStateManager>(animator, clipName);
  StandardAnimationStateManager& ref = *made;
  animator.clips[clipName] = std::move(made);
  return ref;
}

StandardAnimationStateManager::StandardAnimationStateManager(CharacterAnimator& owner, const std::string& clipName) {
  // name and animator are set before the loop because hook reads both.
  name = clipName;
  animator = &owner;
  for (const auto& m : owner.animations) clips.push_back(m ? hook(*m) : engine::Ref<engine::AnimationState>());
}

// Gives the model a router to this manager, then swaps in a copy of the clip with an event at its
// end. A model without the clip keeps the router but yields an empty reference, which clipCall and
// setWeight skip.
engine::Ref<engine::AnimationState> StandardAnimationStateManager::hook(engine::Animation& model) {
  auto* router = model.object().addComponent<RouteAnimationEvent>();
  router->stateManager = this;
  router->owner = animator;
  engine::AnimationState* s = model.state(name);
  if (!s || !s->clip) return {};
  // The model gets its own copy of the clip, so a shared clip resource keeps no event of ours.
  auto own = s->clip->copy();
  engine::AnimationEvent end;
  end.time = own->length;
  end.function = kClipCall;
  // The model travels with the event so that clipCall can find its index.
  end.argument = &model;
  own->addEvent(std::move(end));
  model.addClip(own, name);
  // Fetched again, since s was looked up before the copy took over the name.
  return engine::Ref<engine::AnimationState>(model.state(name));
}

void StandardAnimationStateManager::Stop() {
  play = false;
  for (const auto& m : animator->animations)
    if (engine::Animation* a = m.get()) a->stop(name);
}

void StandardAnimationStateManager::clipCall(engine::Animation* model) {
  // Every router of the model hears every clip's end: only the manager of the clip that ended acts.
  for (size_t i = 0; i < clips.size() && i < animator->animations.size(); ++i)
    if (animator->animations[i].get() == model) {
      engine::AnimationState* s = clips[i].get();
      // The margin absorbs rounding: a 2 s clip counts as ended from 1.9999 s, while a state still
      // at 0.7 s ignores another clip's event.
      if (s && s->time >= s->length() - 1e-4f) animator->startNextAnimation();
      return;
    }
}

// Relies on addAnimation having appended the model already, so that back() is the new one.
void StandardAnimationStateManager::animationAdded() {
  engine::Animation* newest = animator->animations.empty() ? nullptr : animator->animations.back().get();
  clips.push_back(newest ? hook(*newest) : engine::Ref<engine::AnimationState>());
}

void StandardAnimationStateManager::animationRemoved(int index, engine::Animation*) {
  if (index >= 0 && index < static_cast<int>(clips.size())) clips.erase(clips.begin() + index);
}

void StandardAnimationStateManager::animationReplaced(int index, engine::Animation* old) {
  if (index < 0 || index >= static_cast<int>(clips.size())) return;
  engine::Animation* replacement = animator->animations[index].get();
  clips[index] = replacement ? hook(*replacement) : engine::Ref<engine::AnimationState>();
  (void)old;
}

void StandardAnimationStateManager::setWeight(float weight) {
  if (!play) return;
  for (const auto& c : clips)
    if (engine::AnimationState* s = c.get()) s->weight = weight;
}

void RouteAnimationEvent::describe(engine::TypeBuilder<RouteAnimationEvent>& b) {
  b.method(kClipCall, &RouteAnimationEvent::clipCall);
}

// owner is tested because the animator owns the manager, and stateManager is a plain pointer that
// cannot show that it is gone.
void RouteAnimationEvent::clipCall(engine::Animation* model) {
  if (stateManager && owner) stateManager->clipCall(model);
}

// ---- The animator ----

void CharacterAnimator::describe(engine::TypeBuilder<CharacterAnimator>& b) {
  using C = CharacterAnimator;
  b.field("animations", &C::animations)
      .field("deformators", &C::deformators)
      .field("deformations", &C::deformations)
      .field("translate", &C::translate)
      .field("antitranslate", &C::antitranslate)
      .field("directionate", &C::directionate)
      .field("mainJoint", &C::mainJoint)
      .field("refBone", &C::refBone)
      .method("initAnimator", &C::initAnimator)
      .method("startAnimator", &C::startAnimator)
      .method("refreshDeformations", &C::refreshDeformations)
      .method("startNextAnimation", &C::startNextAnimation);
}

// Creates the chain, each link inside the one before, and drops models, steps and managers, so it
// must run before models are added. mainJoint and directionate are the same object.
void CharacterAnimator::initAnimator() {
  engine::Object* t = world().createObject("Translator", &object());
  engine::Object* a = world().createObject("Antitranslator", t);
  engine::Object* d = world().createObject("Directionator", a);
  translate = t;
  antitranslate = a;
  directionate = d;
  mainJoint = d;
  animations.clear();
  steps.clear();
  clips.clear();
}

void CharacterAnimator::startAnimator() {
  refBone = object().findByName(kHips);
  if (!refBone) engine::logWarning(*this, std::string("no bone \"") + kHips + "\": the pivot stays where it is");
}

void CharacterAnimator::addAnimation(engine::Object* parent, engine::Animation* model) {
  if (!model) return;
  model->object().setParent(parent, false);
  animations.emplace_back(model);
  for (auto& [n, manager] : clips) manager->animationAdded();
  refreshDeformations();
}

void CharacterAnimator::removeAnimation(int index) {
  if (index < 0 || index >= static_cast<int>(animations.size())) return;
  engine::Animation* old = animations[index].get();
  animations.erase(animations.begin() + index);
  for (auto& [n, manager] : clips) manager->animationRemoved(index, old);
  refreshDeformations();
}

// Takes over the slot of the old model, which is neither destroyed nor detached here. A null model
// or an index out of range changes nothing.
void CharacterAnimator::substAnimation(engine::Object* parent, engine::Animation* model, int index) {
  if (!model || index < 0 || index >= static_cast<int>(animations.size())) return;
  model->object().setParent(parent, false);
  engine::Animation* old = animations[index].get();
  animations[index] = model;
  for (auto& [n, manager] : clips) manager->animationReplaced(index, old);
  refreshDeformations();
}

void CharacterAnimator::refreshDeformations() {
  // Unpaired entries are ignored: three names with two values set two clips.
  const size_t n = std::min(deformators.size(), deformations.size());
  for (const auto& m : animations) {
    engine::Animation* model = m.get();
    if (!model) continue;
    for (size_t i = 0; i < n; ++i) {
      engine::AnimationState* s = model->state(deformators[i]);
      if (!s) continue;
      const float value = deformations[i];
      s->layer = kDeformationLayer;
      s->blendMode = engine::AnimationBlendMode::Additive;
      s->wrapMode = engine::WrapMode::ClampForever;
      // Maps -1..1 onto the clip's 0..1: a value of 0.5 gives 0.75, and 0 gives the middle. Speed
      // 0 holds the pose there, and a negative value disables the state.
      s->setNormalizedTime(value * 0.5f + 0.5f);
      s->speed = 0;
      s->weight = 1;
      s->enabled = value >= 0;
    }
  }
}

// Takes the front step out of the list before Remove, so a Remove that reaches back into steps
// finds the next one in front. The ended step is destroyed on return.
void CharacterAnimator::startNextAnimation() {
  if (steps.empty()) return;
  std::unique_ptr<AnimationStep> step = std::move(steps.front());
  steps.erase(steps.begin());
  step->Remove();
}

void CharacterAnimator::lateUpdate() {
  refreshDeformations();
  engine::Object* hips = refBone.get();
  engine::Object* d = directionate.get();
  if (!hips || !d) return;
  engine::Vec3 offset = hips->transform().position() - d->transform().position();
  // Height is left out. With the hips at (3, 1, 2) and the directionator at (1, 0, 2) the offset
  // is (2, 0, 0), and the antitranslator gets (-2, 0, 0). While the translator is unturned and
  // unscaled the two cancel, so what hangs below stays put and the offset does not build up over
  // frames.
  offset.y = 0;
  if (engine::Object* t = translate.get()) t->transform().setLocalPosition(offset);
  if (engine::Object* a = antitranslate.get()) a->transform().setLocalPosition(-offset);
}

// ---- Generation ----

void DefaultPlayerGenerator::describe(engine::TypeBuilder<DefaultPlayerGenerator>& b) {
  b.field("model", &DefaultPlayerGenerator::model);
}

void DefaultPlayerGenerator::Create(CharacterAnimator* obj) {
  if (!obj) return;
  obj->initAnimator();
  obj->deformators = {"eye", "ear"};
  obj->deformations = {-0.5f, -0.5f};  // switched off
  if (!model) {
    engine::logError(*this, "no model template (\"model\"): the character has no model");
    obj->startAnimator();
    return;
  }
  // At the origin of the main joint, unturned: the model stands where the character stands.
  engine::Object* made = world().instantiate(*model, obj->mainJoint.get());
  if (made) {
    made->transform().setLocalPosition(engine::Vec3(0));
    made->transform().setLocalRotation(engine::maths::identity());
  }
  engine::Animation* clipsOf = made ? made->getComponentInChildren<engine::Animation>(true) : nullptr;
  if (!clipsOf) {
    engine::logError(*this, "the model template has no clip animation");
  } else {
    // The model stays where the instance put it: below the main joint.
    obj->addAnimation(clipsOf->object().parent(), clipsOf);
    // Names are gathered before a manager is made, because hook adds clips to the model whose
    // states are being walked. Queued copies and deformation clips get no manager, so their ends
    // do not end a step.
    std::vector<std::string> names;
    for (engine::AnimationState* s : clipsOf->states())
      if (!s->queuedCopy &&
          std::find(obj->deformators.begin(), obj->deformators.end(), s->name) == obj->deformators.end())
        names.push_back(s->name);
    for (const std::string& n : names) StandardAnimationStateManager::create(*obj, n);
  }
  // Comes last because the hips are searched for below the object and arrive with the model.
  obj->startAnimator();
}

void StartPlayerGeneration::start() {
  auto* generator = getComponent<PlayerGenerator>();
  auto* animator = getComponent<CharacterAnimator>();
  if (generator) generator->Create(animator);
  else engine::logError(*this, "no PlayerGenerator on its object");
  setEnabled(false);
}

}  // namespace game
