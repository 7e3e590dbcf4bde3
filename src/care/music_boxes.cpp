/*
 * Runs two toys that play a tune over the room's music and ask the baby to calm down. The shared
 * base finds the music and the baby, raises or lowers the toy's flag and holds at most one calming
 * request. Each toy adds a routine that requests calming, holds the background music for the
 * length of its show, waits for the fade-out, plays, and then lowers the flag and gives the
 * request back. Taking a toy away cuts that routine short, so removed() does the same clean-up in
 * its place.
 */
#include "care/music_boxes.h"

#include <algorithm>

#include "care/objective.h"
#include "care/objective_manager.h"
#include "controls/gui_sync.h"
#include "engine/audio/audio_source.h"
#include "engine/component_log.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "input/drag_gesture.h"
#include "input/input_object.h"
#include "objects/drag_animation.h"
#include "scene/background_audio.h"
#include "scene/swap_scene.h"

namespace game {

// ---- MusicToy ----

void MusicToy::describe(engine::TypeBuilder<MusicToy>& b) {
  b.field("minimumStopCrying", &MusicToy::minimumStopCrying)
      .field("maximumStopCrying", &MusicToy::maximumStopCrying)
      .field("backgroundAudio", &MusicToy::backgroundAudio)
      .field("characterBase", &MusicToy::characterBase)
      .method("changeState", &MusicToy::changeState);
}

// Fills only links that are still empty, so configured ones stay and repeated calls cost little.
// The main camera is tried before the whole world is searched.
void MusicToy::findLinks() {
  if (!backgroundAudio) {
    if (engine::Camera* camera = engine::Camera::main(world()))
      backgroundAudio = camera->getComponent<BackgroundAudio>();
    if (!backgroundAudio) backgroundAudio = world().findObjectOfType<BackgroundAudio>();
  }
  if (!characterBase) characterBase = SwapScene::FindInCurrent<CharacterBase>(true);
}

engine::AudioSource* MusicToy::tune() const { return getComponent<engine::AudioSource>(); }

// The derived toy picks the member through flag(), so one body serves both flags. The nap check
// blocks lowering as well as raising, and an unchanged value does not reach the baby's own
// changeState().
void MusicToy::changeState(bool begin) {
  CharacterBase* cb = characterBase.get();
  if (!cb || cb->sleepNowActived) return;
  bool CharacterBase::State::*f = flag();
  if (cb->record().*f == begin) return;
  cb->changeState([&](CharacterBase::State& s) { s.*f = begin; });
}

bool MusicToy::babyFlag() const {
  const CharacterBase* cb = characterBase.get();
  return cb && cb->record().*flag();
}

void MusicToy::requestCalming() {
  CharacterBase* cb = characterBase.get();
  // A play that is restarted before its tune comes through here again; the request already held is
  // kept, so a single release still balances it.
  if (!cb || holdsCalming_) return;
  holdsCalming_ = true;
  // The callback may run many seconds later, when the toy may be gone, so it holds a reference
  // that can be tested instead of `this`.
  engine::Ref<MusicToy> self(this);
  cb->stopCry(minimumStopCrying, maximumStopCrying, [self] {
    if (MusicToy* toy = self.get()) toy->changeState(true);
  });
}

void MusicToy::releaseCalming() {
  if (!holdsCalming_) return;
  // Cleared before the call and even when the baby is gone, so a second release does nothing.
  holdsCalming_ = false;
  if (CharacterBase* cb = characterBase.get()) cb->canStartCry();
}

// The order matters: the routines stop first so that none can start the tune again, and the
// pending calming is cancelled before the flag goes down, as its callback would raise it.
// releaseCalming() comes last because it clears holdsCalming_, which the cancelling depends on.
void MusicToy::removed(float time) {
  stopAllRoutines();
  if (engine::AudioSource* source = tune()) source->stop();
  if (BackgroundAudio* music = backgroundAudio.get()) music->setTime(time);
  if (CharacterBase* cb = characterBase.get(); cb && holdsCalming_) cb->cancelStopCry();
  changeState(false);
  sendMessageUpwards("rescanInputStackFast");
  releaseCalming();
}

// ---- CarillonAnimator ----

void CarillonAnimator::describe(engine::TypeBuilder<CarillonAnimator>& b) {
  b.field("activatedSpeed", &CarillonAnimator::activatedSpeed)
      .field("acceleration", &CarillonAnimator::acceleration)
      .field("preTime", &CarillonAnimator::preTime)
      .field("duration", &CarillonAnimator::duration)
      .field("postTime", &CarillonAnimator::postTime)
      .field("axis", &CarillonAnimator::axis)
      .field("target", &CarillonAnimator::target)
      .field("objectiveName", &CarillonAnimator::objectiveName)
      .method("instantiated", &CarillonAnimator::instantiated)
      .method("deleted", &CarillonAnimator::deleted)
      .routine("move", &CarillonAnimator::move)
      .routine("startStop", &CarillonAnimator::startStop);
}

void CarillonAnimator::instantiated() {
  if (InputObject* input = getComponent<InputObject>()) input->setEnabled(true);
  findLinks();
}

void CarillonAnimator::deleted() {
  if (InputObject* input = getComponent<InputObject>()) input->setEnabled(false);
  removed(postTime);
}

void CarillonAnimator::act() {
  // Taps are ignored only while the tune sounds. During the spin-up or the fade-out, a tap starts
  // the sequence over, with the figure keeping the speed it has reached.
  if (engine::AudioSource* source = tune(); source && source->isPlaying()) return;
  stopAllRoutines();
  startRoutine("move", [this] { return move(); });
}

void CarillonAnimator::completeObjective() {
  if (objectiveName.empty()) return;
  auto* engine = world().findObjectOfType<ObjectiveManager>();
  if (!engine) return;
  // The engine is initialised before the lookup, since the tap may come before anything else has
  // done so. The current() test also keeps out objectives whose setDone() would accept a
  // completion at other times.
  engine->initialize();
  if (Objective* o = engine->objective(objectiveName); o && o->current()) o->setDone(true);
}

engine::Routine CarillonAnimator::move() {
  findLinks();
  CharacterBase* cb = characterBase.get();
  // Read before the spin-up, which lasts 3 seconds with the default speed and acceleration; the
  // baby's state at the tap decides, not the one after the wait.
  const bool crying = cb && cb->record().crying && !cb->record().sleeping;
  // Yielding the inner routine holds this one until the figure has reached full speed; the
  // objective and the calming request follow only then.
  co_yield startStop(true);
  if (crying) completeObjective();
  requestCalming();
  float fadeOut = 0;
  // With the defaults the music is held for 1 + 10 + 1 = 12 seconds. The returned fade time is
  // waited out first, then preTime, so the tune does not overlap the fading music.
  if (BackgroundAudio* music = backgroundAudio.get()) fadeOut = music->waitForTime(postTime + duration + preTime);
  co_yield engine::WaitSeconds{fadeOut};
  co_yield engine::WaitSeconds{preTime};
  if (engine::AudioSource* source = tune()) source->play();
  engine::logInfo(*this, "playing");
  // The configured duration, not the clip's length, decides when the figure slows down, so the two
  // have to be matched in the settings.
  co_yield engine::WaitSeconds{duration};
  co_yield startStop(false);
  changeState(false);
  releaseCalming();
}

// Moves `speed` towards its goal a little per frame, from whatever value it has, so an interrupted
// start continues smoothly. At acceleration 1, going from 0 to 3 takes about 3 seconds.
engine::Routine CarillonAnimator::startStop(bool starting) {
  // A negative setting becomes 0, because std::clamp needs its upper bound to be no lower than the
  // lower one.
  const float top = std::max(activatedSpeed, 0.0f);
  const float goal = starting ? top : 0;
  while (speed != goal) {
    co_yield nullptr;
    const float step = acceleration * static_cast<float>(world().deltaTime());
    // The clamp lands exactly on 0 or `top`, which is what lets the loop's inequality test on
    // floats come to an end.
    speed = std::clamp(speed + (starting ? step : -step), 0.0f, top);
    if (step <= 0) speed = goal;  // no acceleration: the change is at once
  }
}

void CarillonAnimator::update() {
  if (speed == 0) return;
  engine::Object* figure = target.get();
  // An axis of length zero has no direction to turn about.
  if (!figure || glm::length(axis) == 0) return;
  engine::Transform& t = figure->transform();
  const float angle = speed * static_cast<float>(world().deltaTime());
  // Multiplying on the right turns the figure about its own axis, not its parent's. At 3 degrees
  // per second, a frame of 0.02 seconds adds 0.06 degrees.
  t.setLocalRotation(t.localRotation() * engine::maths::angleAxis(angle, axis));
}

// ---- DragAnimatonSong ----

void DragAnimatonSong::describe(engine::TypeBuilder<DragAnimatonSong>& b) {
  b.field("startWait", &DragAnimatonSong::startWait)
      .field("endWait", &DragAnimatonSong::endWait)
      .method("instantiated", &DragAnimatonSong::instantiated)
      .method("deleted", &DragAnimatonSong::deleted)
      .method("draggedExpansion", &DragAnimatonSong::draggedExpansion)
      .routine("play", &DragAnimatonSong::play);
}

void DragAnimatonSong::findOwn() {
  if (!dragAnimation) dragAnimation = getComponent<DragAnimation>();
  if (!dragGesture) dragGesture = getComponent<DragGesture>();
}

void DragAnimatonSong::onEnable() {
  findOwn();
  findLinks();
}

void DragAnimatonSong::instantiated() {
  findOwn();
  findLinks();
  if (GUISync* sync = getComponent<GUISync>(); sync && sync->enabled()) sync->updateSync();
  // Comes after the synchronisation, so the gesture ends up on whatever that left behind.
  if (engine::Behaviour* gesture = dragGesture.get()) gesture->setEnabled(true);
}

void DragAnimatonSong::deleted() {
  removed(endWait);
  // removed() has stopped play() before its last lines, so its two leftovers are undone here: with
  // `playing` still set the toy would ignore the next opening, and with the gesture off it could
  // not be dragged.
  playing = false;
  if (engine::Behaviour* gesture = dragGesture.get()) gesture->setEnabled(true);
}

void DragAnimatonSong::draggedExpansion(bool expanded) {
  // Closing is reported here too and must not start a tune, nor may a second opening start one
  // over the first.
  if (!playing && expanded) startRoutine("play", [this] { return play(); });
}

// Without a source or clip the length is 0, and the play shrinks to its waits and the closing.
float DragAnimatonSong::tuneLength() const {
  const engine::AudioSource* source = tune();
  return source && source->clip ? static_cast<float>(source->clip->length()) : 0.0f;
}

engine::Routine DragAnimatonSong::play() {
  findOwn();
  findLinks();
  playing = true;
  // The toy is about to close by itself, so the player must not drag it until that is over.
  if (engine::Behaviour* gesture = dragGesture.get()) gesture->setEnabled(false);
  requestCalming();
  const float length = tuneLength();
  float fadeOut = 0;
  // A 20-second tune with the default waits holds the music for 0.2 + 20 + 0.2 = 20.4 seconds.
  if (BackgroundAudio* music = backgroundAudio.get()) fadeOut = music->waitForTime(startWait + length + endWait);
  co_yield engine::WaitSeconds{fadeOut};
  co_yield engine::WaitSeconds{startWait};
  engine::AudioSource* source = tune();
  if (source) source->play();
  engine::logInfo(*this, "retracting");
  // The closing is given the tune's length plus endWait, so it lasts slightly longer than the
  // sound. The loop below waits for both to finish, and without a source for the closing alone,
  // before the gesture comes back and the flag goes down.
  if (DragAnimation* drag = dragAnimation.get()) drag->expand(false, false, length + endWait);
  while ((source && source->isPlaying()) || (dragAnimation && dragAnimation->expanded)) co_yield nullptr;
  if (engine::Behaviour* gesture = dragGesture.get()) gesture->setEnabled(true);
  changeState(false);
  releaseCalming();
  playing = false;
}

}  // namespace game
