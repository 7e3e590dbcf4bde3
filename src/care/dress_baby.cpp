/*
 * Moves the baby to a dressing place and back behind a fade, driven by the start and end messages
 * of an entry animation. The start message settles goDressing and the end message reads it, so
 * they must arrive in that order. Each move stops all running routines first, so two moves never
 * pull the baby in different directions.
 */
#include "care/dress_baby.h"

#include "baby/character_base.h"
#include "care/ciuccio.h"
#include "care/illness_objective.h"
#include "care/objective.h"
#include "engine/world.h"
#include "objects/play_animation.h"
#include "scene/fullscreen_fade.h"
#include "sequences/sequence.h"

namespace game {

void DressBaby::describe(engine::TypeBuilder<DressBaby>& b) {
  b.field("child", &DressBaby::child)
      .field("target", &DressBaby::target)
      .field("backTarget", &DressBaby::backTarget)
      .field("fadeCamera", &DressBaby::fadeCamera)
      .field("fadeTime", &DressBaby::fadeTime)
      .field("ciucci", &DressBaby::ciucci)
      .field("objectsToEnable", &DressBaby::objectsToEnable)
      .field("behavioursToEnable", &DressBaby::behavioursToEnable)
      .field("washObjective", &DressBaby::washObjective)
      .field("followObjective", &DressBaby::followObjective)
      .field("playAnimation", &DressBaby::playAnimation)
      .field("illnessObjective", &DressBaby::illnessObjective)
      .field("dressing", &DressBaby::dressing)
      .method("startPlayAnimation", &DressBaby::startPlayAnimation)
      .method("endPlayAnimation", &DressBaby::endPlayAnimation)
      .method("returnBack", &DressBaby::returnBack);
}

bool DressBaby::tutorial() {
  Sequence* s = world().findObjectOfType<Sequence>();
  return s && s->tutorial;
}

bool DressBaby::washCurrent() {
  Objective* o = washObjective.get();
  return o && o->current();
}

void DressBaby::startPlayAnimation(bool reverse) {
  bool blocked;
  // With followObjective the flag is worked out afresh from the wash objective: a current wash
  // gives dressing false and blocked true. Without it, the stored flag decides.
  if (followObjective) {
    dressing = !washCurrent();
    blocked = !dressing;
  } else {
    blocked = !dressing;
  }
  if (blocked) {
    IllnessObjective* ill = illnessObjective.get();
    goDressing = ill && ill->current();  // an ill baby is dressed anyway
    // Leaving a visit that never dressed the baby stops here, so no return is started. nextFast
    // still holds the value from the last entry's end, so a chained visit passes and is brought
    // back.
    if (!goDressing && !nextFast) return;
  } else {
    goDressing = true;
  }
  if (reverse) {
    if (PlayAnimation* p = playAnimation.get()) p->locked = true;
    returnBack();
  }
}

void DressBaby::endPlayAnimation(bool reverse) {
  if (followObjective) dressing = !washCurrent();
  if (reverse) return;
  PlayAnimation* p = playAnimation.get();
  // Read only at an entry's end, after the reverse check, so the value survives until the way out
  // needs it.
  nextFast = p && p->nextFast;
  if (goDressing || nextFast) {
    stopAllRoutines();
    startRoutine("dressing", [this] { return dressingRoutine(); });
  }
}

void DressBaby::returnBack() {
  stopAllRoutines();
  startRoutine("return", [this] { return returnRoutine(); });
}

engine::Routine DressBaby::fade(bool toBlack) {
  if (!fadeCamera) co_return;  // without a veil the table is reached at once
  co_yield fadeVeil(world(), fadeCamera, fadeTime, toBlack);
}

void DressBaby::placeBaby(engine::Object* where) {
  engine::Object* baby = child.get();
  if (!baby || !where) return;
  baby->setParent(where, false);
  // The local pose is cleared after the reparenting, so the baby takes the exact position and
  // rotation of its new parent.
  baby->transform().setLocalPosition(engine::Vec3(0));
  baby->transform().setLocalRotation(engine::maths::identity());
}

void DressBaby::writeDressing(bool value, bool wake) {
  engine::Object* baby = child.get();
  CharacterBase* cb = baby ? baby->getComponentInChildren<CharacterBase>(true) : nullptr;
  if (!cb) return;
  CharacterBase::State s = cb->state();
  s.dressing = value;
  cb->setState(s);
  cb->setupAnimationNow(false);
  if (wake) cb->goAwake(false, s);
}

void DressBaby::switchObjects(bool on) {
  for (auto& o : objectsToEnable)
    if (o) o->setActive(on);
  for (auto& b : behavioursToEnable)
    if (b) b->setEnabled(on);
}

engine::Routine DressBaby::dressingRoutine() {
  for (auto& c : ciucci)
    if (Ciuccio* p = c.get()) p->remove();
  // In a tutorial the pacifiers are out by now, but the baby, its state and the objects stay
  // untouched.
  if (tutorial()) co_return;
  const bool fast = nextFast;  // the screen is already black from the bath
  // Only the first fade is skipped on a fast entry; the closing one still runs to lift the black.
  if (!fast) co_yield fade(true);
  placeBaby(target.get());
  writeDressing(true, false);
  switchObjects(true);
  co_yield fade(false);
}

engine::Routine DressBaby::returnRoutine() {
  const bool inTutorial = tutorial();
  if (!inTutorial) {
    co_yield fade(true);
    // Done only outside a tutorial, to match dressingRoutine, which leaves before switching the
    // objects on in one.
    switchObjects(false);
  }
  placeBaby(backTarget.get());
  if (inTutorial) co_return;  // no fades; the entry animation stays locked
  writeDressing(false, true);
  co_yield fade(false);
  if (PlayAnimation* p = playAnimation.get()) p->locked = false;
}

}  // namespace game
