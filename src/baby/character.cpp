/*
 * Plays queued clip names on a group of models at once. A request goes through addAnimationToStack
 * to setupAnimations, which settles one name and hands it to setupAnimation model by model. The
 * clip-end event comes back through StopAnimationInternal to changeAnimationInStack, which pops
 * the head and starts the next entry or lets emptyAnimationStack ask the modifiers for more. Hooks
 * may re-enter at these points, so lists are copied before the calls. start has to fill the alias
 * map and the deformations before a model is added, because addModel reads both.
 */
#include "baby/character.h"

#include <algorithm>

#include "baby/character_deformations.h"
#include "baby/character_modifier.h"
#include "engine/world.h"

namespace game {

namespace {
// Serves both as the registered method name and as the function name written into the clip events;
// the two must agree for an event to reach its method.
constexpr const char* kClipEnd = "StopAnimationInternal";
}

void Character::describe(engine::TypeBuilder<Character>& b) {
  b.field("defaultBlendTime", &Character::defaultBlendTime)
      .field("deformator", &Character::deformator)
      .field("environment", &Character::environment)
      .field("animationBaby", &Character::animationBaby)
      .field("aliasSuffix", &Character::aliasSuffix)
      .field("aliasAnimations", &Character::aliasAnimations)
      .method(kClipEnd, &Character::StopAnimationInternal)
      .method("registerClip", &Character::registerClip)
      .method("emptyAnimationStack", &Character::emptyAnimationStack)
      .method("changeAnimationInStack", &Character::changeAnimationInStack)
      .method("resetAnimations", &Character::resetAnimations);
}

template <class F>
void Character::eachModifier(F&& f) {
  // A copy: a hook may change the character.
  const auto list = modifiers;
  for (const auto& ref : list)
    if (CharacterModifier* m = ref.get())
      if (m->matched) f(*m);
}

// The alias map and the deformation values are filled before the modifiers are initialised,
// because initialize may call addModel, which uses them. The value -10 lies below -1, so each
// configured deformation begins switched off.
void Character::start() {
  modifiers.clear();
  for (CharacterModifier* m : object().getComponents<CharacterModifier>()) modifiers.emplace_back(m);
  for (const std::string& name : aliasAnimations) aliasAnimationMap[name] = name + aliasSuffix;
  if (CharacterDeformations* d = deformator.get())
    for (const std::string& name : d->deformations) deformations[name] = -10;
  // The stable sort keeps modifiers of equal priority in the order the object returned them.
  std::stable_sort(modifiers.begin(), modifiers.end(),
                   [](const auto& a, const auto& b) { return a->priority > b->priority; });
  const auto list = modifiers;
  for (const auto& ref : list) {
    CharacterModifier* m = ref.get();
    if (!m) continue;
    if (m->match(*this)) m->initialize(this);
    else m->setEnabled(false);
  }
}

void Character::lateUpdate() {
  if (!doAppend) return;
  // Cleared before the append runs: starting a clip calls modifier hooks, and a hook that calls
  // appendAnimationOnce must keep its request for the next late update.
  doAppend = false;
  addAnimationToStack(appendName, appendFadeTime <= -1 ? defaultBlendTime : appendFadeTime, appendTime, appendFast);
}

// ---- Models ----

void Character::addModel(engine::Animation* model, bool starting) {
  if (!model) return;
  for (const auto& m : animations)
    if (m.get() == model) return;  // registered already
  animations.emplace_back(model);
  if (model == animationBaby.get()) {
    // The master gets its own copies of its clips, which carry the clip-end event.
    for (engine::AnimationState* s : model->states()) {
      if (s->queuedCopy || !s->clip || !isNormal(*model, s->name)) continue;
      auto own = s->clip->copy();
      model->addClip(own, s->name);
      RegisterClip reg;
      reg.animation = model;
      reg.clip = own;
      registerClip(reg);
    }
  }
  // The newcomer joins the running clip where currentState stands, for example at 1.5; without a
  // current state it begins at 0.
  const float at = time();
  model->stop();
  // The clip at the head, as the other models show it (its duplicate when that is what plays).
  std::string shown = currentAnimation();
  // resolveAlias is not used here because it would update lastName. With "idle" at the head and
  // lastName "idle_duplicate", the newcomer shows "idle_duplicate" like the others.
  auto alias = aliasAnimationMap.find(shown);
  if (alias != aliasAnimationMap.end() && alias->second == lastName) shown = lastName;
  setupAnimation(*model, shown, 0, at, starting);
  for (const auto& [name, value] : deformations) applyDeformation(*model, name, value);
}

void Character::removeModel(engine::Animation* model) {
  // Entries whose model is gone are dropped too, so a null argument merely tidies the list.
  std::erase_if(animations, [model](const auto& m) { return !m || m.get() == model; });
}

// ---- The queue ----

void Character::appendAnimation(const std::string& name, float fadeTime, float time, bool fast) {
  addAnimationToStack(name, fadeTime <= -1 ? defaultBlendTime : fadeTime, time, fast);
}

void Character::appendAnimationOnce(const std::string& name, float fadeTime, float time, bool fast) {
  appendName = name;
  appendFadeTime = fadeTime;
  appendTime = time;
  appendFast = fast;
  doAppend = true;
}

void Character::addAnimationToStack(const std::string& name, float fade, float time, bool fast) {
  animationsQueue.push_back(name);
  animationBlendsQueue.push_back(fade);
  animationTimesQueue.push_back(time);
  if (firstAnimation) {
    firstAnimation = false;
    fade = 0;
  }
  // A size of 1 means the new entry is itself the head. Behind other entries it waits until
  // changeAnimationInStack reaches it.
  if (animationsQueue.size() == 1 && !fast) setupAnimations(name, fade, time);
}

void Character::resetAnimations(bool) { emptyAnimationStack(); }

// The three queues must not be empty, and they are popped together so that name, fade and time at
// one index stay one request.
void Character::popHead() {
  animationsQueue.pop_front();
  animationBlendsQueue.pop_front();
  animationTimesQueue.pop_front();
}

// The modifiers are asked last, once the queue is empty, so that a clip appended from
// requestAnimation becomes the head and can start at once.
void Character::emptyAnimationStack() {
  for (const auto& s : currentStates)
    if (s) s->speed = 0;  // the models freeze; the next clip cross-fades from this pose
  currentStates.clear();
  if (!animationsQueue.empty()) {
    const std::string head = animationsQueue.front();
    eachModifier([&](CharacterModifier& m) { m.endAnimation(head); });
  }
  animationsQueue.clear();
  animationBlendsQueue.clear();
  animationTimesQueue.clear();
  eachModifier([](CharacterModifier& m) { m.requestAnimation(); });
}

void Character::changeAnimationInStack() {
  // Raised before the pop, so listeners still find the ended clip in currentAnimation().
  animationEnded.raise();
  if (!animationsQueue.empty()) popHead();
  if (animationsQueue.empty()) {
    // Asking the plug-ins may queue and start a clip at once; it is not started twice.
    emptyAnimationStack();
    return;
  }
  // Copied out of the queues first, since the hooks below may change them.
  const std::string name = animationsQueue.front();
  const float fade = animationBlendsQueue.front(), at = animationTimesQueue.front();
  if (currentState) eachModifier([&](CharacterModifier& m) { m.endAnimation(name); });
  setupAnimations(name, fade, at);
}

// Several models play the same clip; if each one's end counted, one clip would use up several
// queue entries.
void Character::StopAnimationInternal(engine::Animation* model) {
  if (model && model == animationBaby.get()) changeAnimationInStack();
}

void Character::registerClip(const RegisterClip& reg) {
  engine::Animation* model = reg.animation.get();
  if (!model || model != animationBaby.get() || !reg.clip || !isNormal(*model, reg.clip->clipName())) return;
  // An event with the same function and the same model marks a clip as done. A second one would
  // move the queue on twice at a single clip end.
  for (const engine::AnimationEvent& e : reg.clip->events)
    if (e.function == kClipEnd && e.argument.component() == model) return;  // each clip once
  engine::AnimationEvent end;
  end.time = reg.clip->length;
  end.function = kClipEnd;
  end.argument = model;
  reg.clip->addEvent(std::move(end));
}

// ---- Set-up ----

std::string Character::resolveAlias(const std::string& name) {
  // With "idle" aliased, three requests in a row give "idle", "idle_duplicate", "idle": the third
  // differs from lastName, which by then holds the duplicate.
  std::string used = name;
  if (name == lastName) {
    auto it = aliasAnimationMap.find(name);
    if (it != aliasAnimationMap.end()) used = it->second;
  }
  lastName = used;
  return used;
}

bool Character::isDeformation(const std::string& name) const {
  const CharacterDeformations* d = deformator.get();
  return d && std::find(d->deformations.begin(), d->deformations.end(), name) != d->deformations.end();
}

// The answer depends on the model, since the default clip may differ: one name can be normal for
// the body and not for a garment.
bool Character::isNormal(const engine::Animation& model, const std::string& name) const {
  if (name.empty() || isDeformation(name)) return false;
  auto def = model.defaultClip();
  return !(def && def->clipName() == name);
}

void Character::setupAnimations(const std::string& name, float fade, float time) {
  // What played before freezes while it fades out, so a clip cut short cannot reach its end (and end the
  // clip replacing it) during the fade.
  for (const auto& s : currentStates)
    if (s) s->speed = 0;
  currentStates.clear();
  // Resolved once, before the loop. Per model, a repeated "idle" would give the first model
  // "idle_duplicate" and the second "idle".
  const std::string used = resolveAlias(name);
  const auto models = animations;
  for (const auto& ref : models)
    if (engine::Animation* m = ref.get()) setupAnimation(*m, used, fade, time, false);
  // Listeners get the requested name, whereas the modifiers were told the resolved one.
  animationStarted.raise(name);
}

void Character::setupAnimation(engine::Animation& model, const std::string& used, float fade, float time,
                               bool starting) {
  engine::AnimationState* s = used.empty() ? nullptr : model.state(used);
  // An empty or missing name falls back to the default clip; a model without that either is only
  // sampled.
  if (!s && model.defaultClip()) s = model.state(model.defaultClip()->clipName());
  if (!s) {
    model.sample();
    return;
  }
  // Layer 0 keeps clips apart from the deformations on layer 100, which StopSameLayer therefore
  // leaves running. ClampForever holds the last pose until the queue moves on.
  s->layer = 0;
  s->wrapMode = engine::WrapMode::ClampForever;
  engine::Ref<engine::AnimationState> q =
      model.crossFadeQueued(s->name, fade, engine::QueueMode::PlayNow, engine::PlayMode::StopSameLayer);
  if (!q) return;
  // A starting model is put one frame ahead: time 0.5 with a frame of 0.02 gives 0.52.
  q->time = time + (starting ? static_cast<float>(world().deltaTime()) : 0.0f);
  // Whether the clip is normal goes by its name, not by the model holding it: a garment that lacks the
  // clip shows its default clip in its place and still counts as part of the clip.
  if (isNormal(model, used)) {
    currentStates.push_back(q);
    if (&model != animationBaby.get()) currentState = q;
    // Runs once per model for which the name is normal, so a body with two garments can bring
    // three calls for one clip; hooks must tolerate repeats.
    eachModifier([&](CharacterModifier& m) { m.newAnimation(used); });
  }
  model.sample();
}

// ---- Reading, pause, deformations ----

float Character::time() const {
  engine::AnimationState* s = currentState.get();
  return s ? s->time : 0;
}

float Character::animationLength(const std::string& name) const {
  for (const auto& ref : animations)
    if (engine::Animation* m = ref.get())
      if (engine::AnimationState* s = m->state(name)) return s->length();
  return 0;
}

void Character::setPause(bool pause) {
  for (const auto& ref : animations)
    if (engine::Animation* m = ref.get()) m->setEnabled(!pause);
}

void Character::deform(const std::string& name, float value) {
  // Stored even when no registered model has the clip, so that addModel can apply it to a later
  // one.
  deformations[name] = value;
  for (const auto& ref : animations)
    if (engine::Animation* m = ref.get()) applyDeformation(*m, name, value);
}

// A configured deformation that was never set reads -10, an unknown name 0.
float Character::getDeform(const std::string& name) const {
  auto it = deformations.find(name);
  return it == deformations.end() ? 0 : it->second;
}

void Character::applyDeformation(engine::Animation& model, const std::string& name, float value) {
  engine::AnimationState* s = model.state(name);
  if (!s) return;
  s->enabled = false;
  s->layer = 100;
  s->blendMode = engine::AnimationBlendMode::Additive;
  // Maps -1 to 0, 0 to 0.5 and 1 to 1 of the clip's length; speed 0 then holds that point.
  s->setNormalizedTime(value * 0.5f + 0.5f);
  s->speed = 0;
  s->wrapMode = engine::WrapMode::ClampForever;
  s->weight = 1;
  // Without a fade rate the weight stays at 1, whatever fade the state was in before.
  s->fadeRate = 0;
  s->stopWhenFaded = false;
  // The state was disabled above, so a value such as -10 leaves it off.
  if (value >= -1) s->enabled = true;
}

// ---- Relay ----

void RouteStopAnimation::describe(engine::TypeBuilder<RouteStopAnimation>& b) {
  b.field("character", &RouteStopAnimation::character).method(kClipEnd, &RouteStopAnimation::StopAnimationInternal);
}

// The model is passed on unchanged, so Character's own check for the master still decides whether
// the queue moves.
void RouteStopAnimation::StopAnimationInternal(engine::Animation* model) {
  if (Character* c = character.get()) c->StopAnimationInternal(model);
}

}  // namespace game
