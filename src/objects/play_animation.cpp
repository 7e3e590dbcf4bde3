/*
 * Runs the entry and the exit of an activity as one timeline used in both directions. act() and
 * back() lead to doAnimation(), which swaps the camera limits, switches the inputs off and starts
 * play() at once or after the pre time; the subclass's playRoutine() then plays the clip and
 * schedules endAnimation() and stop(). reversing carries the direction, ended keeps back() out
 * while a run is under way, and goBack marks an exit asked for through back(). A run has to begin
 * with doAnimation(), since it sets reversing and ended and drops the ends scheduled earlier.
 */
#include "objects/play_animation.h"

#include "baby/character_base.h"
#include "care/dress_baby.h"
#include "care/wash_baby.h"
#include "controls/gui_info.h"
#include "controls/push_button.h"
#include "engine/animation/animation.h"
#include "engine/component_log.h"
#include "engine/configured_check.h"
#include "engine/world.h"
#include "input/input_stack.h"
#include "scene/camera_rotation.h"
#include "scene/swap_scene.h"
#include "scene/switches.h"
#include "sequences/sequence_wait.h"
#include "state/data.h"
#include "state/game_data.h"

namespace game {

namespace {

// The state playing this clip, added under the clip's name when the component does not have it yet.
engine::AnimationState* stateFor(engine::Animation& animation, const std::shared_ptr<engine::AnimationClip>& clip) {
  // The search goes by clip, not by name, so a clip that the component holds under another name is
  // reused instead of added twice.
  for (engine::AnimationState* s : animation.states())
    if (s->clip == clip) return s;
  animation.addClip(clip, clip->clipName());
  return animation.state(clip->clipName());
}

}  // namespace

void EntryAnimation::describe(engine::TypeBuilder<EntryAnimation>& b) {
  // The run-time flags ended, reversing and goBack are bound as well, the last one under the name
  // "backing".
  b.field("objectToAnimate", &EntryAnimation::objectToAnimate)
      .field("animationClip", &EntryAnimation::animationClip)
      .field("preTime", &EntryAnimation::preTime)
      .field("postTime", &EntryAnimation::postTime)
      .field("reversePreTime", &EntryAnimation::reversePreTime)
      .field("reversePostTime", &EntryAnimation::reversePostTime)
      .field("endReceiver", &EntryAnimation::endReceiver)
      .field("permitBack", &EntryAnimation::permitBack)
      .field("cameraRotation", &EntryAnimation::cameraRotation)
      .field("setLimits", &EntryAnimation::setLimits)
      .field("maxHorizontal", &EntryAnimation::maxHorizontal)
      .field("minHorizontal", &EntryAnimation::minHorizontal)
      .field("maxVertical", &EntryAnimation::maxVertical)
      .field("minVertical", &EntryAnimation::minVertical)
      .field("maxZoom", &EntryAnimation::maxZoom)
      .field("minZoom", &EntryAnimation::minZoom)
      .field("naturalZoom", &EntryAnimation::naturalZoom)
      .field("objectsDisabled", &EntryAnimation::objectsDisabled)
      .field("enableAtStart", &EntryAnimation::enableAtStart)
      .field("enableAtEnd", &EntryAnimation::enableAtEnd)
      .field("place", &EntryAnimation::place)
      .field("oldPlace", &EntryAnimation::oldPlace)
      .field("guiInfo", &EntryAnimation::guiInfo)
      .field("baby", &EntryAnimation::baby)
      .field("avoidCry", &EntryAnimation::avoidCry)
      .field("avoidSleep", &EntryAnimation::avoidSleep)
      .field("immediateCry", &EntryAnimation::immediateCry)
      .field("immediateCryOnReturn", &EntryAnimation::immediateCryOnReturn)
      .field("immediateCryOnReturnWashing", &EntryAnimation::immediateCryOnReturnWashing)
      .field("dressBaby", &EntryAnimation::dressBaby)
      .field("washBaby", &EntryAnimation::washBaby)
      .field("wait", &EntryAnimation::wait)
      .field("locked", &EntryAnimation::locked)
      .field("gameDataString", &EntryAnimation::gameDataString)
      .field("ended", &EntryAnimation::ended)
      .field("reversing", &EntryAnimation::reversing)
      .field("backing", &EntryAnimation::goBack)
      .method("play", &EntryAnimation::play)
      .method("endAnimation", &EntryAnimation::endAnimation)
      .method("stop", &EntryAnimation::stop)
      .method("setupWait", &EntryAnimation::setupWait);
}

// Looked up on first use and then kept. While none is found each call tries again and returns
// null, which the callers test for.
BackStack* EntryAnimation::backStack() {
  if (!backStack_) backStack_ = BackStack::getBackStack();
  return backStack_.get();
}

InputStack* EntryAnimation::inputStack() {
  if (!inputStack_)
    if (SwapScene* root = SwapScene::GetScene()) inputStack_ = root->inputStack();
  return inputStack_.get();
}

// Read afresh on each call; a missing store or missing game data counts as no tutorial.
bool EntryAnimation::tutorial() {
  Data* store = SwapScene::GetData();
  GameData* game = store ? store->getData<GameData>(gameDataString) : nullptr;
  return game && game->withTutorial;
}

void EntryAnimation::act() {
  if (CameraRotation* c = cameraRotation.get(); c && c->actived()) c->back();
  doAnimation(false);
}

// ended starts out false, so a request is also refused before the first run has finished. goBack
// keeps playRoutine() from putting the entry on the back stack again during an animated exit.
bool EntryAnimation::back() {
  goBack = true;
  if (!ended) return false;
  if (BackStack* s = backStack()) {
    s->setLocked(true);
    exitLockedBack_ = true;
  }
  doAnimation(true);
  if (tutorial()) locked = false;
  return true;
}

void EntryAnimation::send(const char* message) {
  engine::Object* to = endReceiver ? endReceiver.get() : &object();
  if (to) world().send(to, message, reversing);
}

void EntryAnimation::doAnimation(bool reverse) {
  beginRun(reverse);
  // The hidden objects return before the exit clip starts, whereas an entry hides them only in
  // endAnimation(), once its clip is over.
  if (reverse) switchObjects(objectsDisabled, true);
  GUIInfo* gui = guiInfo.get();
  // The interface is in no place while the run lasts; endAnimation() sets the new one under the
  // same condition.
  if (place != GUIState::Place::None && gui) {
    gui->place = GUIState::Place::None;
    gui->change();
  }
  // Set before the start message, because send() passes this flag along, and before play(), whose
  // routine chooses its branches by it.
  reversing = reverse;
  // An entry saves the camera's limits before it overwrites them, and the exit puts them back. The
  // exit relies on an earlier entry: the saved values start at 0.
  if (setLimits)
    if (CameraRotation* c = cameraRotation.get()) {
      if (!reverse) {
        oldMaxHorizontal = c->maxHorizontal, oldMinHorizontal = c->minHorizontal;
        oldMaxVertical = c->maxVertical, oldMinVertical = c->minVertical;
        oldMaxZoom = c->maxZoom, oldMinZoom = c->minZoom, oldNaturalZoom = c->naturalZoom;
        c->maxHorizontal = maxHorizontal, c->minHorizontal = minHorizontal;
        c->maxVertical = maxVertical, c->minVertical = minVertical;
        c->maxZoom = maxZoom, c->minZoom = minZoom, c->naturalZoom = naturalZoom;
      } else {
        c->maxHorizontal = oldMaxHorizontal, c->minHorizontal = oldMinHorizontal;
        c->maxVertical = oldMaxVertical, c->minVertical = oldMinVertical;
        c->maxZoom = oldMaxZoom, c->minZoom = oldMinZoom, c->naturalZoom = oldNaturalZoom;
      }
    }
  ended = false;
  const float delay = reverse ? reversePreTime : preTime;
  // The matching enableInputs() is in endAnimation(), so the inputs stay off through the pre time
  // and any wait on the lock.
  if (InputStack* s = inputStack()) s->disableInputs({}, true, false);
  send(startMessage());
  // An exit may start after endAnimation() but before stop(), as ended is already true then.
  // Without this the entry's late stop() would run with reversing set and apply the exit's lists.
  cancelInvoke();
  // A preTime of 0.5 delays play() by that much; a run with nextFast set ignores the pre time and
  // plays within this call.
  if (delay == 0 || playsAtOnce()) play();
  else invoke("play", delay, [this] { play(); });
}

// The old routine is stopped first, so two of them never run side by side.
void EntryAnimation::play() {
  stopRoutine("playRoutine");
  startRoutine("playRoutine", playRoutine());
}

// Only reports: the methods that use these references test them again and skip their part when one
// is missing.
void EntryAnimation::awake() {
  if (!cameraRotation) engine::logError(*this, "cameraRotation: none set; the camera is not reset or limited");
  if (!objectToAnimate) engine::logError(*this, "objectToAnimate: none set; no clip plays");
  if (!animationClip) engine::logError(*this, "animationClip: none set; no clip plays and its length counts as 0");
  if (place != GUIState::Place::None && !guiInfo)
    engine::logError(*this, "guiInfo: none set while place is; the interface place does not switch");
  for (auto [name, value] :
       {std::pair{"preTime", &preTime}, std::pair{"postTime", &postTime}, std::pair{"reversePreTime", &reversePreTime},
        std::pair{"reversePostTime", &reversePostTime}})
    engine::checkConfigured(*this, name, *value, 0, 0);
}

// Asked again each time the waiting routine resumes, so the exit goes on as soon as the activity
// clears locked.
bool EntryAnimation::heldByLock() { return locked && reversing && !tutorial(); }

// An entry calls this at the end of its clip and an exit at the start of its own, so the baby's
// settings hold for the time between the two clips.
void EntryAnimation::setup(bool exit) {
  engine::Object* holder = baby.get();
  if (!holder) return;
  if (!characterBase_) characterBase_ = holder->getComponentInChildren<CharacterBase>(true);
  CharacterBase* cb = characterBase_.get();
  if (!cb) return;
  cb->currentTransitionTime = 0;
  // A counter, not a flag: the entry adds 1 and the exit takes it away, which keeps the balance
  // only if each entry is followed by one exit.
  if (avoidCry) cb->stopCryNumber += exit ? -1 : 1;
  if (avoidSleep) cb->setCanSleep(exit);
  const bool dressing = dressBaby && dressBaby->dressing;
  // With the default flags only an exit while dressing reaches canCryNow(); an exit while washing
  // needs immediateCryOnReturnWashing, and an entry needs immediateCry and dressing.
  const bool washing = washBaby && washBaby->washing;
  if ((!exit && immediateCry && dressing) || (exit && dressing && immediateCryOnReturn) ||
      (exit && washing && immediateCryOnReturnWashing))
    cb->canCryNow();
  cb->setupAnimationNow(false);
}

void EntryAnimation::resetCamera(float duration) {
  if (CameraRotation* c = cameraRotation.get()) c->resetRotation(duration);
}

// Goes through stateFor(), so a clip the component lacks is added here even though there is
// nothing to stop yet.
void EntryAnimation::stopClip(const std::shared_ptr<engine::AnimationClip>& clip) {
  engine::Animation* a = objectToAnimate.get();
  if (!a || !clip) return;
  if (engine::AnimationState* s = stateFor(*a, clip)) a->stop(s->name);
}

void EntryAnimation::playClip(const std::shared_ptr<engine::AnimationClip>& clip, bool backwards) {
  engine::Animation* a = objectToAnimate.get();
  if (!a || !clip) return;
  engine::AnimationState* s = stateFor(*a, clip);
  if (!s) return;
  const std::string name = s->name;
  a->rewind(name);
  s->speed = backwards ? -1 : 1;
  // Has to follow rewind(), which returns the clip to its beginning: a backward run starts from
  // normalized time 1 and would have nothing left to play from 0.
  s->setNormalizedTime(backwards ? 1 : 0);
  a->play(name);
}

// Both times count from this call, not from doAnimation(). With a clip of 2 s and a postTime of
// 0.5, endAnimation() comes at 2 and stop() at 2.5, together with the release of the waiting step.
void EntryAnimation::scheduleEnds(float clipLength, float stopTime) {
  invoke("endAnimation", clipLength, [this] { endAnimation(); });
  invoke("stop", stopTime, [this] { stop(); });
  if (wait) invoke("setupWait", stopTime, [this] { setupWait(); });
}

void EntryAnimation::pushOnBackStack(bool lock) {
  BackStack* s = backStack();
  if (!s) return;
  s->addToStack(this);
  if (lock) s->setLocked(true);
}

void EntryAnimation::releaseBackStack() {
  // An exit that back() started gives back the lock back() took, even where the entry does not use the back
  // stack itself: otherwise an activity closing such an entry through the back stack would leave it locked.
  if (permitBack || exitLockedBack_)
    if (BackStack* s = backStack()) s->setLocked(false);
  // endAnimation() and stop() both come through here; once this is cleared, the second call leaves
  // the stack alone when permitBack is off.
  exitLockedBack_ = false;
}

void EntryAnimation::endAnimation() {
  if (!reversing) {
    switchObjects(objectsDisabled, false);
    setup(false);
  }
  if (InputStack* s = inputStack()) s->enableInputs();
  // Sent before ended is set, so back() is still refused while send() runs.
  send(endMessage());
  ended = true;
  goBack = false;
  releaseBackStack();
  if (GUIInfo* gui = guiInfo.get(); gui && place != GUIState::Place::None) {
    // An entry arrives at place and an exit at oldPlace, which is Room unless configured
    // otherwise.
    gui->place = reversing ? oldPlace : place;
    if (switchesSubCamera()) gui->subCamera = !reversing;
    gui->change();
  }
}

void EntryAnimation::setupWait() {
  if (SequenceWait* w = wait.get()) w->terminated = true;
}

void PlayAnimation::describe(engine::TypeBuilder<PlayAnimation>& b) {
  b.field("reverseAnimationClip", &PlayAnimation::reverseAnimationClip)
      .field("skipAnimation", &PlayAnimation::skipAnimation)
      .field("behavioursDisabledPermanently", &PlayAnimation::behavioursDisabledPermanently)
      .field("disableAtStart", &PlayAnimation::disableAtStart)
      .field("disableAtEnd", &PlayAnimation::disableAtEnd)
      .field("dontShowGUI", &PlayAnimation::dontShowGUI)
      .field("skipResetOnReversing", &PlayAnimation::skipResetOnReversing)
      .field("subCamera", &PlayAnimation::subCamera)
      .field("playNext", &PlayAnimation::playNext)
      .field("nextFast", &PlayAnimation::nextFast)
      .field("skipNextStack", &PlayAnimation::skipNextStack);
}

// Runs at the start of entries and exits alike, ahead of the pre time; nothing in this class
// switches these behaviours on again.
void PlayAnimation::beginRun(bool /*reverse*/) { switchBehaviours(behavioursDisabledPermanently, false); }

// The start of an entry applies the start lists and the start of an exit undoes the end lists;
// stop() does the other half of each. The lists and the clip wait until heldByLock() lets an exit
// through.
engine::Routine PlayAnimation::playRoutine() {
  while (heldByLock()) co_yield nullptr;
  auto showGUI = [this](bool dontShow) {
    for (auto& r : dontShowGUI)
      if (PushableGUI* g = r.get()) g->dontShow = dontShow;
  };
  if (reversing) {
    showGUI(false);
    switchBehaviours(enableAtEnd, false);
    switchBehaviours(disableAtEnd, true);
  } else {
    switchBehaviours(enableAtStart, true);
    switchBehaviours(disableAtStart, false);
    showGUI(true);
  }
  // With a forward clip of 2 s, a reverse clip of 1.5 s and a reversePostTime of 0.5, an exit ends
  // its clip at 1.5 and stops at 2, while the camera glides for 2 s. Without a reverse clip the
  // forward one is played backwards over its own length.
  const auto& backClip = reversing && reverseAnimationClip ? reverseAnimationClip : animationClip;
  const float length = skipAnimation || !backClip ? 0 : backClip->length;
  // The camera always glides for the forward clip's length.
  const float resetTime = skipAnimation || !animationClip ? 0 : animationClip->length;
  float stopTime;
  if (reversing) {
    setup(true);
    stopTime = length + reversePostTime;
    if (!skipResetOnReversing) resetCamera(resetTime);
  } else {
    resetCamera(resetTime);
    stopTime = length + postTime;
  }
  // Copied because nextFast is cleared below, while the back stack step at the end still needs to
  // know.
  const bool fast = nextFast;
  if (fast) {
    endAnimation();
    stop();
    setupWait();
    nextFast = false;
  } else {
    // Both clips are stopped, since the previous run may have played the other one on the same
    // object.
    stopClip(animationClip);
    stopClip(reverseAnimationClip);
    if (!skipAnimation) {
      if (reversing && reverseAnimationClip) playClip(reverseAnimationClip, false);
      else playClip(animationClip, reversing);
    }
    // Also called with skipAnimation: the length is then 0, but the ends are still delivered
    // through the schedule.
    scheduleEnds(length, stopTime);
  }
  if (permitBack && !goBack) {
    // The flag is used up only by a run that would have gone on the stack. A fast run is pushed
    // unlocked because its endAnimation() and stop() are already over and nothing later would
    // release the lock.
    if (skipNextStack) skipNextStack = false;
    else pushOnBackStack(!fast);
  }
}

void PlayAnimation::endAnimation() {
  EntryAnimation::endAnimation();
  if (PlayAnimation* next = playNext.get()) {
    // Cleared before act(), so the follow-up starts once and two entries that name each other do
    // not loop. The end of an exit triggers it too.
    playNext = nullptr;
    next->act();
  }
}

void PlayAnimation::stop() {
  ended = true;
  if (reversing) {
    switchBehaviours(enableAtStart, false);
    switchBehaviours(disableAtStart, true);
  } else {
    switchBehaviours(enableAtEnd, true);
    switchBehaviours(disableAtEnd, false);
  }
  goBack = false;
  releaseBackStack();
}

// Has no reverse clip, so an exit plays the same clip backwards and the camera glides for its
// length both ways. An entry with a clip of 2 s and a postTime of 0.5 stops at 2.5.
engine::Routine PlayAnimationUse::playRoutine() {
  while (heldByLock()) co_yield nullptr;
  if (reversing) switchBehaviours(enableAtEnd, false);
  else switchBehaviours(enableAtStart, true);
  const float length = animationClip ? animationClip->length : 0;
  if (reversing) setup(true);
  resetCamera(length);
  stopClip(animationClip);
  playClip(animationClip, reversing);
  scheduleEnds(length, reversing ? reversePostTime : postTime + length);
  if (permitBack && !goBack) pushOnBackStack(true);
}

// Unlike PlayAnimation::stop() it has just the two enable lists to settle: an exit switches off
// what the entry's start enabled.
void PlayAnimationUse::stop() {
  ended = true;
  if (reversing) switchBehaviours(enableAtStart, false);
  else switchBehaviours(enableAtEnd, true);
  goBack = false;
  releaseBackStack();
}

}  // namespace game
