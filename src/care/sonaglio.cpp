#include "care/sonaglio.h"

#include <cmath>

#include "baby/character_base.h"
#include "care/objective.h"
#include "engine/audio/audio_source.h"
#include "engine/device/input.h"
#include "engine/world.h"
#include "scene/swap_scene.h"

namespace game {

void Sonaglio::describe(engine::TypeBuilder<Sonaglio>& b) {
  b.field("minimumStopCrying", &Sonaglio::minimumStopCrying)
      .field("maximumStopCrying", &Sonaglio::maximumStopCrying)
      .field("maximumTime", &Sonaglio::maximumTime)
      .field("minimumMagnitude", &Sonaglio::minimumMagnitude)
      .field("smoothPower", &Sonaglio::smoothPower)
      .field("shakeMin", &Sonaglio::shakeMin)
      .field("shakeMax", &Sonaglio::shakeMax)
      .field("shakeNeutral", &Sonaglio::shakeNeutral)
      .field("sonaglio", &Sonaglio::sonaglio)
      .field("characterBase", &Sonaglio::characterBase)
      .field("objective", &Sonaglio::objective)
      .method("start", &Sonaglio::startPlay)
      .method("stop", &Sonaglio::stop)
      .method("syncMatch", &Sonaglio::syncMatch);
}

CharacterBase* Sonaglio::baby() {
  if (!characterBase) characterBase = SwapScene::FindInCurrent<CharacterBase>(true);
  return characterBase.get();
}

engine::AudioSource* Sonaglio::sound() const { return getComponent<engine::AudioSource>(); }

void Sonaglio::startPlay() {
  setEnabled(true);
  firstShake = true;
  inShake = false;
  stopAllRoutines();
  startRoutine("play", playRoutine());
}

// ---- Play ----

engine::Routine Sonaglio::playRoutine() {
  auto& input = world().service<engine::Input>();
  engine::Vec3 previous = input.acceleration();
  const double begin = world().time();
  float measure = 0;
  pose(0);
  if (engine::Object* model = sonaglio.get()) model->setActive(true);
  if (BackStack* s = BackStack::getBackStack()) {
    s->removeElement(this);  // a restart keeps one place on the stack
    s->addToStack(this);
  }
  for (;;) {
    co_yield nullptr;
    if (world().time() - begin >= maximumTime) break;
    // The smoothed size of the change of acceleration; the newest change weighs (1 - smoothPower)^dt.
    const engine::Vec3 now = input.acceleration();
    const float s = std::pow(1 - smoothPower, static_cast<float>(world().deltaTime()));
    measure = std::fabs(s * engine::maths::distance(previous, now) + (1 - s) * measure);
    previous = now;
    engine::AudioSource* audio = sound();
    const bool sounding = audio && audio->isPlaying();
    if (measure >= minimumMagnitude) {
      if (!sounding) {
        if (audio) audio->play();
        if (!inShake) startRoutine("shake", shakeRoutine());
      }
    } else if (!sounding) {
      pose(0);
      if (inShake) {
        stopRoutine("shake");
        inShake = false;
      }
    }
  }
  // Time is up: the rattle goes away although this very routine is the one being ended.
  if (engine::AudioSource* audio = sound()) audio->stop();
  stopRoutine("shake");
  putAway();
}

// ---- Shake ----

engine::Routine Sonaglio::shakeRoutine() {
  if (!inShake && firstShake) {
    if (CharacterBase* cb = baby()) {
      const CharacterBase::State st = cb->state();
      if (Objective* o = objective.get(); o && st.crying && !st.sleeping && o->current()) o->setDone(true);
      if (!holdsCalming_) {
        holdsCalming_ = true;
        // The calming may come after the rattle was put away while another request kept the baby calm:
        // the flag says the rattle is playing, so only a rattle still holding its request sets it.
        engine::Ref<Sonaglio> self(this);
        engine::Ref<CharacterBase> target(cb);
        cb->stopCry(minimumStopCrying, maximumStopCrying, [self, target] {
          Sonaglio* r = self.get();
          CharacterBase* c = target.get();
          if (r && c && r->holdsCalming_ && !c->state().rattling)
            c->changeState([](CharacterBase::State& s) { s.rattling = true; });
        });
      }
    }
    firstShake = false;
  }
  inShake = true;
  const double begin = world().time();
  engine::AudioSource* audio = sound();
  const double length = audio && audio->clip ? audio->clip->length() : 0;
  for (;;) {
    float swing = 0;
    if (length > 0) {
      // A triangle wave from -1 to 1 over one clip length.
      const double a = std::fmod((world().time() - begin) / (length * 0.25), 4.0);
      swing = static_cast<float>(a < 1 ? a : a < 3 ? 2 - a : a - 4);
    }
    pose(swing);
    co_yield nullptr;
  }
}

void Sonaglio::pose(float swing) {
  swing_ = swing;
  engine::Object* model = sonaglio.get();
  engine::Object* neutral = shakeNeutral.get();
  if (!model || !neutral) return;
  engine::Object* towards = swing >= 0 ? shakeMax.get() : shakeMin.get();
  const float t = std::fabs(swing);
  if (!towards || t == 0) {
    model->transform().setPosition(neutral->transform().position());
    model->transform().setRotation(neutral->transform().rotation());
    return;
  }
  model->transform().setPosition(
      engine::maths::lerpUnclamped(neutral->transform().position(), towards->transform().position(), t));
  model->transform().setRotation(
      engine::maths::slerpUnclamped(neutral->transform().rotation(), towards->transform().rotation(), t));
}

// ---- Stop ----

void Sonaglio::putAway() {
  if (CharacterBase* cb = characterBase.get()) {
    if (cb->state().rattling) cb->changeState([](CharacterBase::State& s) { s.rattling = false; });
    // Only the request the first shake took is given back: a play never shaken, a second stop (the time
    // limit and then the games slot, the hug, a lost sync) give back nothing.
    if (holdsCalming_) {
      holdsCalming_ = false;
      cb->canStartCry();
    }
  }
  holdsCalming_ = false;
  inShake = false;
  if (engine::Object* model = sonaglio.get()) model->setActive(false);
  setEnabled(false);
  if (!inBack)
    if (BackStack* s = BackStack::getBackStack()) s->removeElement(this);
}

void Sonaglio::stop() {
  stopAllRoutines();
  putAway();
}

bool Sonaglio::back() {
  if (BackStack* s = BackStack::getBackStack()) s->skipNextElement = true;
  inBack = true;
  stop();
  inBack = false;
  return true;
}

void Sonaglio::syncMatch(bool match) {
  if (!match) stop();
}

// ---- The rattle item ----

void SonaglioGame::describe(engine::TypeBuilder<SonaglioGame>& b) { b.field("sonaglio", &SonaglioGame::sonaglio); }

void SonaglioGame::start(SlotPositioningGames*) {
  if (Sonaglio* s = sonaglio.get()) s->startPlay();
}

void SonaglioGame::stop(SlotPositioningGames*) {
  if (Sonaglio* s = sonaglio.get()) s->stop();
}

}  // namespace game
