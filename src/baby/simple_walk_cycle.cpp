/*
 * Makes walking clips carry a character through the room and ends the walk near a goal. The
 * character's clip events drive the motion: the main joint's place is noted at each clip's start
 * and end, and while moveJoint is set the next start shifts the base joint by the difference. goTo
 * switches this on and watches the distance in a named routine, which stop() can end. inMovement
 * tells a waiting caller whether the walk still runs.
 */
#include "baby/simple_walk_cycle.h"

#include "baby/character.h"
#include "baby/character_base.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace game {
namespace {
constexpr const char* kWalk = "goTo";
}

void SimpleWalkCycle::describe(engine::TypeBuilder<SimpleWalkCycle>& b) {
  b.field("child", &SimpleWalkCycle::child)
      .field("mainJoint", &SimpleWalkCycle::mainJoint)
      .field("baseJoint", &SimpleWalkCycle::baseJoint)
      .field("tollerance", &SimpleWalkCycle::tollerance)
      .field("dynamicCollider", &SimpleWalkCycle::dynamicCollider)
      .field("rotationCorrection", &SimpleWalkCycle::rotationCorrection)
      .field("rotateFast", &SimpleWalkCycle::rotateFast)
      .method("stopGoTo", &SimpleWalkCycle::stopGoTo)
      .method("initializePosition", &SimpleWalkCycle::initializePosition)
      .method("resetBabyPosition", &SimpleWalkCycle::resetBabyPosition);
}

void SimpleWalkCycle::start() {
  if (engine::Object* c = child.get()) {
    character_ = c->getComponentInChildren<Character>(true);
    behaviour_ = c->getComponentInChildren<CharacterBase>(true);
  }
  if (Character* ch = character_.get()) {
    ch->animationEnded.add(this, &SimpleWalkCycle::clipEnded);
    ch->animationStarted.add(this, &SimpleWalkCycle::clipStarted);
    // Kept because clipEnded sets the character's blend time to 0 during a walk and needs the
    // configured value to put back.
    baseBlendTime = ch->defaultBlendTime;
  } else {
    engine::Log::error("SimpleWalkCycle on " + object().path() + ": no Character below `child`; the body never moves");
  }
  if (engine::Object* m = mainJoint.get()) {
    // Equal values make the first shift zero if a clip starts before any has ended.
    lastPosition = previousPosition = m->transform().position();
    lastRotation = previousRotation = m->transform().rotation();
  }
}

void SimpleWalkCycle::onDestroy() {
  if (Character* ch = character_.get()) {
    ch->animationEnded.remove(this, &SimpleWalkCycle::clipEnded);
    ch->animationStarted.remove(this, &SimpleWalkCycle::clipStarted);
  }
}

void SimpleWalkCycle::clipEnded() {
  if (engine::Object* m = mainJoint.get()) {
    lastPosition = m->transform().position();
    lastRotation = m->transform().rotation();
  }
  // Walking clips follow each other without a cross-fade.
  if (Character* ch = character_.get()) ch->defaultBlendTime = moveJoint ? 0 : baseBlendTime;
}

void SimpleWalkCycle::clipStarted(const std::string&) {
  // If the last clip took the main joint from x = 0 to x = 1.2, the base moves by 1.2, so the next
  // clip goes on from where that one finished.
  if (moveJoint)
    if (engine::Object* base = baseJoint.get())
      base->transform().setPosition(base->transform().position() + (lastPosition - previousPosition));
  if (engine::Object* m = mainJoint.get()) {
    // Read after the base has moved: for a main joint below the base, an earlier reading would
    // count the same shift again at the next clip.
    previousPosition = m->transform().position();
    previousRotation = m->transform().rotation();
  }
}

// Leaves the character's walking state and blend time alone. Callers reset the state themselves,
// and the blend time returns at the next clip end.
void SimpleWalkCycle::stop() {
  if (engine::Object* c = dynamicCollider.get()) c->setActive(false);
  stopRoutine(kWalk);
  inMovement = false;
  moveJoint = false;
}

void SimpleWalkCycle::setWalking(bool walking) {
  if (CharacterBase* b = behaviour_.get()) {
    // The whole state is read and written back so that its other fields survive.
    CharacterBase::State s = b->state();
    s.walking = walking;
    b->setState(s);
  }
}

engine::Routine SimpleWalkCycle::goTo(engine::Object* t, engine::Object* d, float r, bool changeInitialState,
                                      bool changeFinalState) {
  // The walk runs under its name so that stop() ends it; the routine made here only starts it.
  engine::Ref<engine::Object> target(t), destination(d);
  // Ends an earlier walk before the flags are set again. inMovement is shared, so a caller still
  // waiting on that earlier goTo may go on waiting for this one.
  stop();
  if (engine::Object* c = dynamicCollider.get()) c->setActive(true);
  if (changeInitialState) setWalking(true);
  inMovement = true;
  moveJoint = true;
  startRoutine(kWalk, [this, target, destination, r, changeFinalState]() -> engine::Routine {
    for (;;) {
      engine::Object* m = mainJoint.get();
      // Both handles are read anew each frame because the objects may be destroyed during the
      // walk. If the destination disappears, the target takes over with `tollerance` as its
      // radius; with neither left, the walk ends.
      engine::Object* goal = destination ? destination.get() : target.get();
      if (!m || !goal) break;
      const float radius = destination ? r : tollerance;
      const engine::Vec3 offset = goal->transform().position() - m->transform().position();
      // Compares squares to avoid a root: an offset of (0.3, 0, 0.3) gives 0.18, inside a radius
      // of 0.5 (0.25). The comparison is strict, so a radius of 0 is never reached.
      if (engine::maths::dot(offset, offset) < radius * radius) break;
      co_yield nullptr;
    }
    inMovement = false;
    if (engine::Object* tt = target.get()) endingGoToPosition = tt->transform().position();
    // Without the final change the walking state and moveJoint stay on, so clips keep carrying the
    // base after arrival until stop() or a reset clears moveJoint.
    if (changeFinalState) {
      setWalking(false);
      if (engine::Object* m = mainJoint.get()) m->transform().setPosition(endingGoToPosition);
      moveJoint = false;
    }
  });
  // The caller may wait for the walk: this routine ends when it does.
  while (inMovement) co_yield nullptr;
}

void SimpleWalkCycle::stopGoTo() {
  stop();
  setWalking(false);
  if (engine::Object* m = mainJoint.get()) m->transform().setPosition(endingGoToPosition);
  moveJoint = false;
}

void SimpleWalkCycle::instantRotation(engine::Object* t) {
  // The walk ends even when there turns out to be nothing to turn or to look at.
  stop();
  engine::Object* base = baseJoint.get();
  if (!base || !t) return;
  base->transform().lookAt(t->transform().position());
  // Must follow lookAt, which sets the rotation outright and would discard a correction applied
  // before it.
  base->transform().rotate(rotationCorrection);
}

// Saves the local poses that resetBabyPosition writes back, so it has to be called first. The main
// joint is zeroed only after its pose is stored; a second call would store the joint's pose of
// that moment instead.
void SimpleWalkCycle::initializePosition() {
  if (engine::Object* base = baseJoint.get()) {
    basePosition_ = base->transform().localPosition();
    baseRotation_ = base->transform().localRotation();
  }
  if (engine::Object* m = mainJoint.get()) {
    mainPosition_ = m->transform().localPosition();
    mainRotation_ = m->transform().localRotation();
    m->transform().setLocalPosition({0, 0, 0});
    m->transform().setLocalRotation(engine::maths::identity());
  }
}

void SimpleWalkCycle::resetBabyPosition() {
  if (engine::Object* base = baseJoint.get()) {
    base->transform().setLocalPosition(basePosition_);
    base->transform().setLocalRotation(baseRotation_);
  }
  if (engine::Object* m = mainJoint.get()) {
    m->transform().setLocalPosition(mainPosition_);
    m->transform().setLocalRotation(mainRotation_);
  }
  moveJoint = false;
  // Restored here directly rather than at the next clip end, so the next clip already blends
  // normally.
  if (Character* ch = character_.get()) ch->defaultBlendTime = baseBlendTime;
}

}  // namespace game
