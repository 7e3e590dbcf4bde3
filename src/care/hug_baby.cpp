/*
 * Drives the hug as a chain of named routines joined by flags that update() polls. act() starts
 * the first camera leg; when isPlaying drops, update() parents the baby to the joint and starts
 * take(), whose second leg ends in terminate(). Leaving runs the other way: stop() reverses the
 * second leg, updateStop() puts the baby back and reverses the first, and terminateStop() undoes
 * what act() set up. The legs share startingPosition and refBedPosition, so a reverse leg relies
 * on the poses stored by the forward one. ChangeHugBabyParameters swaps the hug's settings from
 * outside and is told when the hug ends, while HugAction and MirrorHugRef work on their own
 * objects.
 */
#include "care/hug_baby.h"

#include "baby/character.h"
#include "baby/character_base.h"
#include "care/input_hug_baby.h"
#include "care/sonaglio.h"
#include "controls/button_input.h"
#include "controls/gui_info.h"
#include "engine/animation/animation.h"
#include "engine/component_log.h"
#include "engine/render/renderer.h"
#include "engine/world.h"
#include "input/input_stack.h"
#include "objects/object_viewer.h"
#include "scene/camera_rotation.h"
#include "scene/reference.h"
#include "scene/swap_scene.h"
#include "sequences/sequence.h"
#include "sequences/sequence_wait.h"
#include "state/data.h"

namespace game {

namespace {

// Sets a flag on the tutorial step and nothing more; an unassigned step is skipped, so the hug
// also works outside a tutorial.
void endWait(const engine::Ref<SequenceWait>& w) {
  if (SequenceWait* s = w.get()) s->terminated = true;
}

void switchBehaviours(const std::vector<engine::Ref<engine::Behaviour>>& list, bool on) {
  for (const auto& b : list)
    if (engine::Behaviour* x = b.get()) x->setEnabled(on);
}

// A missing clip counts as 0 seconds, which makes resetRotation() skip its loop and snap straight
// to the final rotation.
float clipLength(const std::shared_ptr<engine::AnimationClip>& clip) { return clip ? clip->length : 0; }

}  // namespace

void HugBaby::describe(engine::TypeBuilder<HugBaby>& b) {
  b.field("cameraAnimator", &HugBaby::cameraAnimator)
      .field("firstClip", &HugBaby::firstClip)
      .field("secondClip", &HugBaby::secondClip)
      .field("firstClipReverse", &HugBaby::firstClipReverse)
      .field("secondClipReverse", &HugBaby::secondClipReverse)
      .field("joint", &HugBaby::joint)
      .field("baby", &HugBaby::baby)
      .field("baseParent", &HugBaby::baseParent)
      .field("referenceEnding", &HugBaby::referenceEnding)
      .field("sequenceWait", &HugBaby::sequenceWait)
      .field("stopSequenceWait", &HugBaby::stopSequenceWait)
      .field("stopCryingSequenceWait", &HugBaby::stopCryingSequenceWait)
      .field("feed", &HugBaby::feed)
      .field("rotateCamera", &HugBaby::rotateCamera)
      .field("mainCamera", &HugBaby::mainCamera)
      .field("cameraRotation", &HugBaby::cameraRotation)
      .field("permitBack", &HugBaby::permitBack)
      .field("backOnlyAfterStopCrying", &HugBaby::backOnlyAfterStopCrying)
      .field("crying", &HugBaby::crying)
      .field("backWithStopMotion", &HugBaby::backWithStopMotion)
      .field("guiInfo", &HugBaby::guiInfo)
      .field("objectsToHide", &HugBaby::objectsToHide)
      .field("minimumStopCrying", &HugBaby::minimumStopCrying)
      .field("maximumStopCrying", &HugBaby::maximumStopCrying)
      .field("sonaglio", &HugBaby::sonaglio)
      .field("cameraPosition", &HugBaby::cameraPosition)
      .field("curve", &HugBaby::curve)
      .field("buttonForMilk", &HugBaby::buttonForMilk)
      .field("viewerForMilk", &HugBaby::viewerForMilk)
      .field("sleep", &HugBaby::sleep)
      .field("disabled", &HugBaby::disabled)
      .field("disabledPermanently", &HugBaby::disabledPermanently)
      .field("displacementVector", &HugBaby::displacementVector)
      .field("animation1Time", &HugBaby::animation1Time)
      .field("animation2Time", &HugBaby::animation2Time)
      .field("reenablingDisable", &HugBaby::reenablingDisable)
      .method("act", &HugBaby::act)
      .method("stopMotion", &HugBaby::stopMotion)
      .method("stopCrying", &HugBaby::stopCrying)
      .method("setupHugAction", &HugBaby::setupHugAction)
      .method("reinitialize", &HugBaby::reinitialize)
      .method("feedAct", &HugBaby::feedAct)
      .method("reset", &HugBaby::reset)
      .method("hideObjects", &HugBaby::hideObjects);
}

// The lookup is repeated on each call until it finds something, so a baby assigned late is still
// picked up. Callers must handle null.
CharacterBase* HugBaby::characterBase() {
  if (!characterBase_)
    if (engine::Object* b = baby.get()) characterBase_ = b->getComponentInChildren<CharacterBase>(true);
  return characterBase_.get();
}

InputHugBaby* HugBaby::inputHug() { return object().getComponent<InputHugBaby>(); }

BackStack* HugBaby::backStack() {
  if (!backStack_) backStack_ = BackStack::getBackStack();
  return backStack_.get();
}

InputStack* HugBaby::inputStack() {
  if (!inputStack_)
    if (SwapScene* root = SwapScene::GetScene()) inputStack_ = root->inputStack();
  return inputStack_.get();
}

void HugBaby::setPlace(int place) {
  GUIInfo* gui = guiInfo.get();
  if (!gui) return;
  gui->place = static_cast<GUIState::Place>(place);
  gui->change();
}

// Changes one flag on a copy of the fast state and writes the whole copy back, so the other flags
// keep their values. preHugging covers the entire hug from act() to terminateStop(); hugging
// starts only with the second leg.
void HugBaby::setPreHugging(bool value) {
  if (CharacterBase* cb = characterBase()) {
    CharacterBase::State s = cb->fastState();
    s.preHugging = value;
    cb->setFastState(s);
  }
}

void HugBaby::setHugging(bool value) {
  if (CharacterBase* cb = characterBase()) {
    CharacterBase::State s = cb->fastState();
    s.hugging = value;
    cb->setFastState(s);
  }
}

// Clears the old result first, so a failed search leaves the reference empty instead of pointing
// at the marker of an earlier referenceEnding. animation1() then runs for its full time without
// moving the camera.
void HugBaby::findEnding() {
  endingTransformation.reset();
  engine::Object* b = baby.get();
  Reference* r = b ? Reference::find(*b, referenceEnding) : nullptr;
  if (r) endingTransformation = &r->object();
  else
    engine::logError(*this, "referenceEnding: no Reference numbered " + std::to_string(referenceEnding) +
                                " under the baby; the camera stays where it is");
}

// Needed after referenceEnding changes, because act() searches only when no end marker is held and
// would otherwise keep using the old one.
void HugBaby::reinitialize() { findEnding(); }

void HugBaby::act() {
  if (!endingTransformation) findEnding();
  // Must be read before setPlace() below overwrites it with Bed. A place of None is not recorded,
  // so the previous value stays as the place to return to.
  if (GUIInfo* gui = guiInfo.get(); gui && gui->place != GUIState::Place::None) placeBefore_ = gui->place;
  isPlaying = isPlaying2 = false;
  // The pose the reversed first leg comes back to; it has to be taken before that leg starts
  // moving the camera.
  if (engine::Object* cam = cameraPosition.get()) {
    startingPosition = cam->transform().position();
    startingRotation = cam->transform().rotation();
  }
  if (CameraRotation* c = cameraRotation.get(); c && c->actived()) c->back();
  switchBehaviours(disabled, false);
  // Unlike the disabled list, these are not switched back on by terminateStop().
  switchBehaviours(disabledPermanently, false);
  stopping = stopped = false;
  // wait asks update() to begin the second leg once the first has finished; inAnimation makes
  // back() refuse until terminate() clears it.
  inAnimation = wait = true;
  if (BackStack* s = backStack()) {
    // The hug is put on the stack at once but the stack stays locked while the camera travels;
    // terminate() unlocks it when the baby is held.
    s->addToStack(this);
    s->setLocked(true);
  }
  if (InputStack* in = inputStack()) in->disableInputs({}, true, false);
  hideObjects(true);
  stopRoutine("animation1");
  startRoutine("animation1", animation1(false));
  setPlace(static_cast<int>(GUIState::Place::Bed));
  if (Sonaglio* r = sonaglio.get()) r->stop();
  setPreHugging(true);
}

// Moves the camera between its starting pose and the marker under the baby. In reverse the end
// points stay the same and only the factor runs backwards, so the path retraces the same easing:
// with animation1Time 2 and elapsed 0.5, t is 0.25 and k is 0.25 going in, 0.75 coming out. A time
// of 0 skips the loop, and with it the division, and goes directly to the final pose.
engine::Routine HugBaby::animation1(bool reverse) {
  isPlaying = true;
  engine::Object* cam = cameraPosition.get();
  float elapsed = 0;
  while (elapsed < animation1Time) {
    const float t = elapsed / animation1Time;
    // Fetched again each frame, so the forward leg follows the marker if the baby moves. The
    // reverse leg uses the stored bed pose instead.
    engine::Object* end = endingTransformation.get();
    if (cam && end) {
      const engine::Vec3 toPos = reverse ? refBedPosition : end->transform().position();
      const engine::Quat toRot = reverse ? refBedRotation : end->transform().rotation();
      const float k = reverse ? 1 - t : t;
      cam->transform().setPosition(Easer::EaseVector3(curve, startingPosition, toPos, k));
      cam->transform().setRotation(Easer::EaseQuaternion(curve, startingRotation, toRot, k));
    }
    co_yield nullptr;
    elapsed += static_cast<float>(world().deltaTime());
  }
  engine::Object* end = endingTransformation.get();
  // The loop ends on the first frame at or past the full time without placing the camera there, so
  // the exact final pose is set here.
  if (cam) {
    if (reverse) {
      cam->transform().setPosition(startingPosition);
      cam->transform().setRotation(startingRotation);
    } else if (end) {
      cam->transform().setPosition(end->transform().position());
      cam->transform().setRotation(end->transform().rotation());
    }
  }
  // No yield lies between lowering isPlaying and storing the bed pose, so update() cannot start
  // the second leg with an outdated refBedPosition.
  isPlaying = false;
  if (end) {
    refBedPosition = end->transform().position();
    refBedRotation = end->transform().rotation();
  }
}

// Shifts the camera by displacementVector from the stored bed position; rotation is left alone. It
// works from the stored value and not from the marker, because the marker sits under the baby and
// moves with it once the baby is on the joint.
engine::Routine HugBaby::animation2(bool reverse) {
  isPlaying2 = true;
  engine::Object* cam = cameraPosition.get();
  const engine::Vec3 displaced = refBedPosition + displacementVector;
  float elapsed = 0;
  while (elapsed < animation2Time) {
    const float t = elapsed / animation2Time;
    if (cam) cam->transform().setPosition(Easer::EaseVector3(curve, refBedPosition, displaced, reverse ? 1 - t : t));
    co_yield nullptr;
    elapsed += static_cast<float>(world().deltaTime());
  }
  if (cam) cam->transform().setPosition(reverse ? refBedPosition : displaced);
  isPlaying2 = false;
}

// Runs under the routine name "animation2", the same name stop() uses for the reverse leg, so
// starting to leave also cancels a terminate() still waiting here.
engine::Routine HugBaby::take() {
  co_yield animation2(false);
  terminate();
}

void HugBaby::update() {
  // Starts the second leg once: wait is cleared at once, and stopped blocks it when the hug is
  // already being left. The baby is parented only now, after the first leg has stored the marker's
  // pose in the cot.
  if (!stopped && wait && !isPlaying) {
    wait = false;
    setPlace(static_cast<int>(GUIState::Place::Bed));
    setHugging(true);
    if (engine::Object* b = baby.get(); b && joint) b->setParent(joint.get());
    stopRoutine("animation2");
    startRoutine("animation2", take());
  }
  // Tested before playUpdateStop, so when updateStop() raises this flag further down,
  // terminateStop() comes in the next update at the earliest, after the reversed first leg has had
  // a chance to start.
  if (playTerminateStop && !isPlaying) {
    playTerminateStop = false;
    terminateStop();
  }
  if (playUpdateStop && !isPlaying2) {
    playUpdateStop = false;
    updateStop();
  }
}

// The entering is complete: everything act() held back for the camera's travel is released here,
// and held_ opens the hug to feeding and medicine.
void HugBaby::terminate() {
  endWait(sequenceWait);
  if (InputHugBaby* tilt = inputHug()) tilt->setEnabled(true);
  if (BackStack* s = backStack()) s->setLocked(false);
  setPlace(static_cast<int>(GUIState::Place::Hug));
  if (InputStack* in = inputStack()) in->enableInputs();
  inAnimation = false;
  held_ = true;
  if (Data* store = SwapScene::GetData()) store->save();
}

bool HugBaby::back() {
  if (inAnimation || lockedWithAction || !permitBack || (crying && backOnlyAfterStopCrying)) return false;
  // Remembers that the back stack itself asked for the end, so terminateStop() does not remove
  // this element a second time.
  goBack = true;
  stop();
  if (InputStack* in = inputStack()) in->disableInputs({}, true, false);
  if (BackStack* s = backStack()) s->setLocked(true);
  return true;
}

// Ignored while the player is busy with something a stop would interrupt: a feeding or medicine
// action, the expanded milk viewer, a drag of the milk button or a tutorial sequence. goBack stays
// false on this path, so terminateStop() takes the hug off the back stack itself.
void HugBaby::stopMotion() {
  if (!backWithStopMotion || lockedWithAction) return;
  if (ObjectViewer* v = viewerForMilk.get(); v && v->expanded()) return;
  if (ButtonInput* bi = buttonForMilk.get(); bi && bi->dragging()) return;
  if (Sequence* s = world().findObjectOfType<Sequence>(); s && s->tutorial) return;
  stop();
}

// Both ways out meet here. The tilt input goes off before the rotation reset, since both turn the
// same pivot and would otherwise work against each other.
void HugBaby::stop() {
  stopping = true;
  held_ = false;
  setPlace(static_cast<int>(GUIState::Place::Bed));
  if (BackStack* s = backStack()) s->setLocked(true);
  if (InputHugBaby* tilt = inputHug()) tilt->setEnabled(false);
  stopped = true;
  // The reset lasts as long as the clip, not as long as animation2Time: with a clip of 1.5 seconds
  // and a leg of 1, the view is still turning for half a second after the leg has ended.
  reset(clipLength(secondClipReverse ? secondClipReverse : secondClip));
  stopRoutine("animation2");
  startRoutine("animation2", animation2(true));
  playUpdateStop = true;
}

void HugBaby::reset(float time) {
  if (CameraRotation* c = mainCamera.get()) c->resetRotation(time);
  stopRoutine("resetRotation");
  startRoutine("resetRotation", resetRotation(time));
}

// Turns the pivot evenly from its rotation at the start to no rotation: with time 2, a quarter of
// the way is done after 0.5 seconds. The last line sets the exact end, also when time is 0.
engine::Routine HugBaby::resetRotation(float time) {
  engine::Object* pivot = rotateCamera.get();
  if (!pivot) co_return;
  const engine::Quat from = pivot->transform().localRotation();
  float elapsed = 0;
  while (elapsed < time) {
    pivot->transform().setLocalRotation(engine::maths::slerp(from, engine::maths::identity(), elapsed / time));
    co_yield nullptr;
    elapsed += static_cast<float>(world().deltaTime());
  }
  pivot->transform().setLocalRotation(engine::maths::identity());
}

void HugBaby::feedAct() {
  if (engine::Animation* a = cameraAnimator.get(); a && firstClip) {
    // The clip is added only if the animation has no state of that name yet, so repeated feeding
    // does not add it again.
    if (!a->state(firstClip->clipName())) a->addClip(firstClip, firstClip->clipName());
    a->play(firstClip->clipName());
  }
  reset(clipLength(firstClip));
}

void HugBaby::updateStop() {
  if (engine::Object* b = baby.get(); b && baseParent) {
    // The local pose is relative to the parent, so it is zeroed after the change of parent; the
    // other order would leave the baby offset in the cot.
    b->setParent(baseParent.get());
    b->transform().setLocalPosition(engine::Vec3(0));
    b->transform().setLocalRotation(engine::maths::identity());
  }
  hideObjects(false);
  // Without feed the camera still has to travel back, and the rest of the clean-up waits for
  // terminateStop(). With feed it stays near the cot and the controls are given back right here.
  if (!feed) {
    stopRoutine("animation1");
    startRoutine("animation1", animation1(true));
    playTerminateStop = true;
    return;
  }
  if (GUIInfo* gui = guiInfo.get()) gui->subCamera = false;
  setPlace(static_cast<int>(GUIState::Place::Bed));
  if (InputStack* in = inputStack()) in->enableInputs();
  goBack = false;
}

void HugBaby::terminateStop() {
  if (InputHugBaby* tilt = inputHug()) tilt->setEnabled(false);
  endWait(stopSequenceWait);
  if (GUIInfo* gui = guiInfo.get()) gui->inHugAction = false;
  setPlace(static_cast<int>(placeBefore_));
  if (InputStack* in = inputStack()) in->enableInputs();
  inAnimation = false;
  BackStack* s = backStack();
  if (s) s->setLocked(false);
  // When the back key ended the hug the stack handles its own element; any other ending has to
  // remove it here.
  if (!goBack && s) s->removeElement(this);
  goBack = false;
  CharacterBase* cb = characterBase();
  // Releases only a request this hug made in stopCrying(), and clearing the flag keeps it to one
  // release per request.
  if (cb && holdsCalming_) cb->canStartCry();
  holdsCalming_ = false;
  setHugging(false);
  // Read before the message below, because the receiver's hugTerminated() may restore another
  // value of reenablingDisable.
  if (reenablingDisable) switchBehaviours(disabled, true);
  if (animationToGoBack) {
    if (auto* e = dynamic_cast<IBackStack*>(animationToGoBack.get()); e && s) s->removeElement(e);
    animationToGoBack.reset();
  }
  if (engine::Object* receiver = animationHugNextReceiver.get()) {
    // Cleared before sending, so the receiver is told once per registration and may set a new one
    // from its handler without losing it.
    animationHugNextReceiver.reset();
    world().send(receiver, "hugTerminated");
  }
  setPreHugging(false);
  if (InputHugBaby* tilt = inputHug()) tilt->canStopCrying = true;
}

// A forced nap takes no calming request, so there is nothing to release later. Otherwise
// holdsCalming_ keeps a second call in the same hug from adding another request.
void HugBaby::stopCrying() {
  endWait(stopCryingSequenceWait);
  if (CharacterBase* cb = characterBase()) {
    if (sleep) cb->sleepNow();
    else if (!holdsCalming_) {
      holdsCalming_ = true;
      cb->stopCry(minimumStopCrying, maximumStopCrying, nullptr);
    }
  }
  crying = false;
}

void HugBaby::setupHugAction() {
  if (GUIInfo* gui = guiInfo.get()) {
    gui->inHugAction = true;
    gui->change();
  }
}

void HugBaby::hideObjects(bool hide) {
  for (const auto& r : objectsToHide)
    if (engine::Renderer* x = r.get()) x->setEnabled(!hide);
}

// ---- HugAction ----

void HugAction::describe(engine::TypeBuilder<HugAction>& b) {
  b.field("animationName", &HugAction::animationName)
      .field("stopCryingAnimationName", &HugAction::stopCryingAnimationName)
      .method("stopCrying", &HugAction::stopCrying);
}

// Stopping first guarantees a single loop however often the object is enabled.
void HugAction::onEnable() {
  stopRoutine("loop");
  startRoutine("loop", loop());
}

// Queues the clip afresh and sleeps for its length before doing it again; it ends if the object
// has no Character.
engine::Routine HugAction::loop() {
  for (;;) {
    Character* c = object().getComponent<Character>();
    if (!c) co_return;
    c->resetAnimations(false);
    c->appendAnimation(animationName, -1, 0, false);
    co_yield engine::WaitSeconds{c->animationLength(animationName)};
  }
}

void HugAction::stopCrying() {
  // The loop has to end first, or its next round would reset the animations and cut off the
  // calming clip.
  stopRoutine("loop");
  CharacterBase* cb = object().getComponent<CharacterBase>();
  if (cb && cb->state().crying) cb->changeState([](CharacterBase::State& s) { s.crying = false; });
  stopRoutine("calm");
  startRoutine("calm", calm());
}

// Plays the clip only while CharacterBase is disabled, then enables it, which also ends the while
// loop. If it is already enabled, the clip is not played and the baby's behaviour keeps control.
engine::Routine HugAction::calm() {
  CharacterBase* cb = object().getComponent<CharacterBase>();
  Character* c = object().getComponent<Character>();
  while (cb && c && !cb->enabled()) {
    c->resetAnimations(false);
    c->appendAnimation(stopCryingAnimationName, -1, 0, false);
    co_yield engine::WaitSeconds{c->animationLength(stopCryingAnimationName)};
    cb->setEnabled(true);
  }
}

// ---- ChangeHugBabyParameters ----

void ChangeHugBabyParameters::describe(engine::TypeBuilder<ChangeHugBabyParameters>& b) {
  b.field("hugBaby", &ChangeHugBabyParameters::hugBaby)
      .field("firstClip", &ChangeHugBabyParameters::firstClip)
      .field("secondClip", &ChangeHugBabyParameters::secondClip)
      .field("firstClipReverse", &ChangeHugBabyParameters::firstClipReverse)
      .field("secondClipReverse", &ChangeHugBabyParameters::secondClipReverse)
      .field("animationToGoBack", &ChangeHugBabyParameters::animationToGoBack)
      .field("displacementVector", &ChangeHugBabyParameters::displacementVector)
      .field("reference", &ChangeHugBabyParameters::reference)
      .field("animation1Time", &ChangeHugBabyParameters::animation1Time)
      .field("animation2Time", &ChangeHugBabyParameters::animation2Time)
      .field("reenablingDisable", &ChangeHugBabyParameters::reenablingDisable)
      .field("endingWithHugTermination", &ChangeHugBabyParameters::endingWithHugTermination)
      .method("startPlayAnimation", &ChangeHugBabyParameters::startPlayAnimation)
      .method("hugTerminated", &ChangeHugBabyParameters::hugTerminated);
}

void ChangeHugBabyParameters::onEnable() {
  HugBaby* h = hugBaby.get();
  // The hug's own settings are recorded once, at the first enable that finds a hug. Recording
  // again later could store the swapped values as if they were the originals.
  if (saved_ || !h) return;
  saved_ = true;
  // Filled by position, so this order must match the members of Values; swapping the two times,
  // for example, would still compile.
  saved_values_ = {h->firstClip,         h->secondClip,         h->firstClipReverse,
                   h->secondClipReverse, h->displacementVector, h->referenceEnding,
                   h->animation1Time,    h->animation2Time,     h->reenablingDisable};
}

// Prepares the hug but does not start it; act() has to be called for that. Reversing puts the
// recorded settings back.
void ChangeHugBabyParameters::startPlayAnimation(bool reversing) {
  HugBaby* h = hugBaby.get();
  if (!h) return;
  if (reversing) {
    restore();
    return;
  }
  h->firstClip = firstClip, h->secondClip = secondClip;
  h->firstClipReverse = firstClipReverse, h->secondClipReverse = secondClipReverse;
  h->displacementVector = displacementVector, h->referenceEnding = reference;
  h->animation1Time = animation1Time, h->animation2Time = animation2Time;
  h->reenablingDisable = reenablingDisable;
  h->animationToGoBack.reset();
  // Takes the first component on the object that implements IBackStack; terminateStop() removes
  // that element from the stack together with the hug.
  if (engine::Object* o = animationToGoBack.get())
    for (engine::Component* c : o->getComponents<engine::Component>())
      if (dynamic_cast<IBackStack*>(c)) {
        h->animationToGoBack = c;
        break;
      }
  h->animationHugNextReceiver = &object();
  h->reinitialize();
}

// Without endingWithHugTermination the swapped settings stay in force after the hug, until
// startPlayAnimation(true) is called.
void ChangeHugBabyParameters::hugTerminated() {
  if (endingWithHugTermination) restore();
}

// Does nothing if no settings were recorded, so empty defaults never reach the hug. Besides the
// values it drops the back element and the receiver, and searches for the end marker of the
// restored reference.
void ChangeHugBabyParameters::restore() {
  HugBaby* h = hugBaby.get();
  if (!h || !saved_) return;
  const Values& v = saved_values_;
  h->firstClip = v.firstClip, h->secondClip = v.secondClip;
  h->firstClipReverse = v.firstClipReverse, h->secondClipReverse = v.secondClipReverse;
  h->displacementVector = v.displacementVector, h->referenceEnding = v.reference;
  h->animation1Time = v.animation1Time, h->animation2Time = v.animation2Time;
  h->reenablingDisable = v.reenablingDisable;
  h->animationToGoBack.reset();
  h->animationHugNextReceiver.reset();
  h->reinitialize();
}

// ---- MirrorHugRef ----

void MirrorHugRef::describe(engine::TypeBuilder<MirrorHugRef>& b) {
  b.field("targetReference", &MirrorHugRef::targetReference)
      .field("pointForMirroring", &MirrorHugRef::pointForMirroring);
}

void MirrorHugRef::start() { startRoutine("mirror", mirror()); }

engine::Routine MirrorHugRef::mirror() {
  co_yield nullptr;
  engine::Object* target = targetReference.get();
  engine::Object* point = pointForMirroring.get();
  if (!target || !point) co_return;
  const engine::Vec3 p = point->transform().position();
  const engine::Vec3 d = target->transform().position() - p;
  // Only the world z offset is flipped. With the point at (0, 0, 2) and the target at (1, 0, 5), d
  // is (1, 0, 3) and the object lands at (1, 0, -1).
  object().transform().setPosition(p + engine::Vec3(d.x, d.y, -d.z));
}

}  // namespace game
