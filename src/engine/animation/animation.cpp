/*
 * Plays clips on an object through a list of states, each with its own time, weight and fade. The
 * play, blend and queue calls mostly just change these states; evaluate() then starts queued
 * states, moves fades and times, fires clip events, writes the blended pose and stops clips that
 * have ended. States are built on first use, so calls work before awake(). Stopped queued copies
 * and removed clips are only marked dead, and compact() erases them once no evaluation is running.
 */
#include "engine/animation/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace engine {

void Animation::describe(TypeBuilder<Animation>& b) {
  b.field("clip", &Animation::clip)
      .field("clips", &Animation::clips)
      .field("playAutomatically", &Animation::playAutomatically)
      .field("wrapMode", &Animation::wrapMode);
}

void Animation::awake() { ensureStates(); }

void Animation::start() {
  if (playAutomatically && clip) play();
}

void Animation::onEnable() { world().service<AnimationSystem>().add(this); }
void Animation::onDisable() { world().service<AnimationSystem>().remove(this); }
void Animation::onDestroy() {
  for (auto& s : states_) s->kill();
}

void Animation::ensureStates() {
  if (statesMade_) return;
  // Set before the loop because addClip() calls back into this method and would otherwise recurse
  // without end.
  statesMade_ = true;
  pose_ = std::make_unique<Pose>(object());
  std::vector<std::shared_ptr<AnimationClip>> all = clips;
  if (clip && std::find(all.begin(), all.end(), clip) == all.end()) all.insert(all.begin(), clip);
  for (auto& c : all)
    if (c) addClip(c, c->clipName());
}

void Animation::addClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
  if (!c) return;
  ensureStates();
  // A known name gets the new clip but keeps its time, weight and wrap mode. Queued copies are
  // passed over and go on with the clip they were made from.
  for (auto& s : states_)
    if (!s->queuedCopy && s->name == name) {
      s->clip = std::move(c);
      return;
    }
  auto s = std::make_unique<AnimationState>();
  s->name = name;
  s->clip = std::move(c);
  s->wrapMode = s->clip->wrapMode;
  WrapMode own;
  // The component's wrap mode overrides the clip's, unless it does not parse or is Default.
  if (parseWrapMode(wrapMode, own) && own != WrapMode::Default) s->wrapMode = own;
  s->enabled = false;
  states_.push_back(std::move(s));
}

void Animation::removeClip(const std::string& name) {
  ensureStates();
  for (auto& s : states_)
    if (s->name == name) s->kill();
  compact();
}

void Animation::setDefaultClip(std::shared_ptr<AnimationClip> c) {
  clip = c;
  if (c && !state(c->clipName())) addClip(c, c->clipName());
}

int Animation::clipCount() const {
  int n = 0;
  for (auto& s : states_) n += !s->queuedCopy;
  return n;
}

AnimationState* Animation::state(const std::string& name) const {
  const_cast<Animation*>(this)->ensureStates();
  for (auto& s : states_)
    if (s->isAlive() && !s->queuedCopy && s->name == name) return s.get();
  return nullptr;
}

std::vector<AnimationState*> Animation::states() const {
  // Unlike state(), this includes queued copies. The list keeps ownership, so a pointer is good
  // only until compact() erases its state.
  std::vector<AnimationState*> out;
  for (auto& s : states_)
    if (s->isAlive()) out.push_back(s.get());
  return out;
}

void Animation::startState(AnimationState& s) {
  // A state that is already running is not marked fresh again. Its time is left alone too, so
  // playing a running clip continues it instead of restarting it.
  if (!s.enabled) s.freshStart = true;
  s.enabled = true;
  s.waiting = false;
}

void Animation::stopState(AnimationState& s) {
  s.enabled = false;
  s.waiting = false;
  s.time = 0;
  s.fadeRate = 0;
  s.stopWhenFaded = false;
  // A queued copy serves one playing, so stopping it ends its life; compact() erases it later.
  if (s.queuedCopy) s.kill();
}

bool Animation::play(PlayMode mode) {
  ensureStates();
  if (!clip) return false;
  return play(clip->clipName(), mode);
}

bool Animation::play(const std::string& name, PlayMode mode) {
  AnimationState* s = state(name);
  if (!s) return false;
  playState(*s, mode);
  return true;
}

void Animation::crossFade(const std::string& name, float fadeLength, PlayMode mode) {
  AnimationState* s = state(name);
  if (!s) return;
  if (fadeLength <= 0) playState(*s, mode);
  else crossFadeState(*s, fadeLength, mode);
}

void Animation::blend(const std::string& name, float targetWeight, float fadeLength) {
  AnimationState* s = state(name);
  if (!s) return;
  if (!s->enabled) s->weight = 0;
  startState(*s);
  s->fadeTarget = targetWeight;
  s->stopWhenFaded = false;
  // Other states are not touched. Going from 0.2 to 0.8 in 0.3 seconds gives a rate of 2 per
  // second; a state blended down to 0 stays enabled.
  if (fadeLength <= 0) s->weight = targetWeight, s->fadeRate = 0;
  else s->fadeRate = std::abs(targetWeight - s->weight) / fadeLength;
}

Ref<AnimationState> Animation::crossFadeQueued(const std::string& name, float fadeLength, QueueMode queue,
                                               PlayMode mode) {
  AnimationState* src = state(name);
  if (!src) return nullptr;
  // The copy has its own time and weight, so a clip can be queued behind itself while the source
  // state is still playing.
  auto s = std::make_unique<AnimationState>();
  s->name = src->name;
  s->clip = src->clip;
  s->speed = src->speed;
  s->wrapMode = src->wrapMode;
  s->layer = src->layer;
  s->blendMode = src->blendMode;
  s->queuedCopy = true;
  s->weight = 0;
  s->waitFade = fadeLength;
  AnimationState* raw = s.get();
  states_.push_back(std::move(s));
  bool othersPlaying = false;
  for (auto& o : states_)
    if (o.get() != raw && o->enabled && !o->waiting && (mode == PlayMode::StopAll || o->layer == raw->layer))
      othersPlaying = true;
  if (queue == QueueMode::PlayNow || !othersPlaying) {
    if (fadeLength > 0) crossFadeState(*raw, fadeLength, mode);
    else playState(*raw, mode);
  } else {
    raw->waiting = true;
    raw->stopAllOnStart = mode == PlayMode::StopAll;
  }
  return Ref<AnimationState>(raw);
}

Ref<AnimationState> Animation::playQueued(const std::string& name, QueueMode queue, PlayMode mode) {
  return crossFadeQueued(name, 0, queue, mode);
}

void Animation::playState(AnimationState& s, PlayMode mode) {
  // Waiting states are spared, so a direct play does not empty the queue.
  for (auto& o : states_)
    if (o.get() != &s && !o->waiting && (mode == PlayMode::StopAll || o->layer == s.layer)) stopState(*o);
  startState(s);
  s.weight = 1;
  s.fadeRate = 0;
}

void Animation::crossFadeState(AnimationState& s, float fadeLength, PlayMode mode) {
  for (auto& o : states_)
    if (o.get() != &s && o->enabled && !o->waiting && (mode == PlayMode::StopAll || o->layer == s.layer)) {
      o->fadeTarget = 0;
      // The rate is scaled to the current weight so that the fade ends on time: 0.5 over 0.25
      // seconds falls at 2 per second. The tiny minimum keeps the rate above 0 for a weightless
      // state, as evaluate() would otherwise skip its fade and never stop it.
      o->fadeRate = std::max(o->weight, 1e-6f) / fadeLength;
      o->stopWhenFaded = true;
    }
  if (!s.enabled) s.weight = 0;
  startState(s);
  s.fadeTarget = 1;
  s.fadeRate = 1 / fadeLength;
  s.stopWhenFaded = false;
}

void Animation::stop() {
  for (auto& s : states_) stopState(*s);
  compact();
}

void Animation::stop(const std::string& name) {
  for (auto& s : states_)
    if (s->name == name) stopState(*s);
  compact();
}

void Animation::rewind() {
  for (auto& s : states_) s->time = 0;
}

void Animation::rewind(const std::string& name) {
  for (auto& s : states_)
    if (s->name == name) s->time = 0;
}

bool Animation::isPlaying() const {
  for (auto& s : states_)
    if (s->isAlive() && s->enabled) return true;
  return false;
}

bool Animation::isPlaying(const std::string& name) const {
  for (auto& s : states_)
    if (s->isAlive() && s->enabled && s->name == name) return true;
  return false;
}

void Animation::sample() {
  // Writes the pose for the current times without advancing them or firing events.
  ensureStates();
  applyPose();
}

void Animation::applyPose() {
  // Layers in ascending order.
  int minLayer = INT32_MAX, maxLayer = INT32_MIN;
  for (auto& s : states_)
    if (s->isAlive() && s->enabled && !s->waiting && s->weight > 0 && s->clip) {
      minLayer = std::min(minLayer, s->layer);
      maxLayer = std::max(maxLayer, s->layer);
    }
  // Nothing contributes, so the object keeps the pose it has.
  if (minLayer > maxLayer) return;
  // One state at full weight alone: its curves are the pose, written without blending.
  AnimationState* only = nullptr;
  int contributing = 0;
  for (auto& s : states_)
    if (s->isAlive() && s->enabled && !s->waiting && s->weight > 0 && s->clip) {
      ++contributing;
      only = s.get();
    }
  // An additive state needs the blending path even when alone, and so does a pose with root
  // motion.
  if (contributing == 1 && only->weight >= 0.999f && only->blendMode != AnimationBlendMode::Additive &&
      !pose_->rootMotion) {
    pose_->writeDirect(*only->clip, wrapTime(only->time, only->clip->length, only->wrapMode));
    return;
  }
  int layer = minLayer;
  while (true) {
    pose_->beginLayer();
    // Finds the next layer in use while adding this one: with states on layers 0 and 3, the second
    // pass goes straight to 3.
    int next = INT32_MAX;
    for (auto& s : states_) {
      if (!s->isAlive() || !s->enabled || s->waiting || s->weight <= 0 || !s->clip) continue;
      if (s->layer == layer)
        pose_->add(*s->clip, wrapTime(s->time, s->clip->length, s->wrapMode), s->weight,
                   s->blendMode == AnimationBlendMode::Additive);
      else if (s->layer > layer) next = std::min(next, s->layer);
    }
    pose_->endLayer(1);
    if (next == INT32_MAX) break;
    layer = next;
  }
  pose_->apply();
}

void Animation::compact() {
  // An event handler may stop or remove clips in the middle of evaluate(); erasing then would
  // shift the list under its loops.
  if (!evaluating_) std::erase_if(states_, [](auto& s) { return !s->isAlive(); });
}

void Animation::evaluate(float dt) {
  ensureStates();
  evaluating_ = true;
  // Queued states start when nothing else of their layer plays (a cross-fade starts its fade before the end).
  for (size_t i = 0; i < states_.size(); ++i) {
    AnimationState& q = *states_[i];
    if (!q.isAlive() || !q.waiting) continue;
    bool busy = false;
    for (auto& o : states_) {
      if (o.get() == &q || !o->isAlive() || !o->enabled || o->waiting) continue;
      if (!q.stopAllOnStart && o->layer != q.layer) continue;
      bool ending = o->wrapMode == WrapMode::Once || o->wrapMode == WrapMode::Default;
      // Clip time left in the direction of play; a stopped clip never counts as near its end. With
      // length 2, time 1.75 and a waitFade of 0.3, 0.25 is left and the cross-fade may begin.
      // Looping clips keep the queue waiting.
      float left = o->speed > 0 ? o->length() - o->time : o->speed < 0 ? o->time : 1e9f;
      if (!(ending && q.waitFade > 0 && left <= q.waitFade)) busy = true;
    }
    if (busy) continue;
    PlayMode mode = q.stopAllOnStart ? PlayMode::StopAll : PlayMode::StopSameLayer;
    // Once started, this state counts as playing for those queued after it, so a queue on one
    // layer starts in order.
    q.waiting = false;
    if (q.waitFade > 0) crossFadeState(q, q.waitFade, mode);
    else playState(q, mode);
  }
  // The count is taken before events run: a state added by a handler first advances in the next
  // evaluation.
  const size_t count = states_.size();
  for (size_t i = 0; i < count && i < states_.size(); ++i) {
    AnimationState& s = *states_[i];
    if (!s.isAlive() || !s.enabled || s.waiting) continue;
    if (s.fadeRate > 0) {
      float d = s.fadeRate * dt;
      // Clamping lands exactly on the target, which the equality test below relies on. From 0.2
      // towards 1 at rate 2, a step of 0.1 seconds gives 0.4.
      if (s.weight < s.fadeTarget) s.weight = std::min(s.fadeTarget, s.weight + d);
      else s.weight = std::max(s.fadeTarget, s.weight - d);
      if (s.weight == s.fadeTarget) {
        s.fadeRate = 0;
        if (s.stopWhenFaded && s.weight <= 0) {
          stopState(s);
          continue;
        }
      }
    }
    float from = s.time;
    s.time += dt * s.speed;
    bool fresh = s.freshStart;
    s.freshStart = false;
    if (s.clip) {
      // Times are passed unwrapped, so a looping state's time may lie beyond the clip's length;
      // wrapping happens when the pose is sampled.
      fireEvents(*s.clip, s.wrapMode, from, s.time, fresh, object());
      // A handler can end this component, and then no pose is written.
      if (!isAlive()) return;
    }
  }
  applyPose();
  // Once clips that reached an end stop after showing it.
  for (auto& s : states_) {
    if (!s->isAlive() || !s->enabled || s->waiting) continue;
    if (s->wrapMode != WrapMode::Once && s->wrapMode != WrapMode::Default) continue;
    // The pose was written before this stop, so the end of the clip is shown. A state queued
    // without a fade starts in the next evaluation.
    if ((s->speed > 0 && s->time >= s->length()) || (s->speed < 0 && s->time <= 0)) stopState(*s);
  }
  // Cleared first, since compact() does nothing while it is set.
  evaluating_ = false;
  compact();
}

}  // namespace engine
