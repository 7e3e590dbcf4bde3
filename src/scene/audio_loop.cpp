/*
 * Plays music as an intro that runs into a loop, with start times set ahead on the audio clock so
 * that the join does not depend on frame timing. AudioLoop can lay a bridge clip over the join:
 * play() works out the join, scheduleJoin() books it, and the setupLoop() routine fades the
 * volumes frame by frame. With syncroTime at zero or more, the booking itself waits in setupLoop()
 * until the intro is heard to run. AudioLoopSimple books both clips at once and has no fade.
 */
#include "scene/audio_loop.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"
#include "state/game_data.h"

namespace game {

// A missing record and one of another type are treated alike: the error is logged and the music
// counts as switched on.
bool musicSettingOn(ExtendedBehaviour& who, const std::string& optionString) {
  if (auto* record = dynamic_cast<GameData*>(who.data().GetDataFromName(optionString))) return record->withMusic;
  engine::Log::error(who.typeName() + " on " + who.object().path() + ": the save store has no \"" + optionString +
                     "\" game record; the music plays whatever the music setting");
  return true;
}

namespace {
double clockNow(engine::Behaviour& b) { return b.world().service<engine::AudioSystem>().dspTime(); }
double clipLength(const engine::AudioSource* s) { return s && s->clip ? s->clip->length() : 0; }
}  // namespace

// ---- AudioLoop ----

void AudioLoop::describe(engine::TypeBuilder<AudioLoop>& b) {
  // play is overloaded; the cast picks the form without arguments, which start() invokes by name
  // after its delay.
  b.field("playOnAwake", &AudioLoop::playOnAwake)
      .field("playOnAwakeDelay", &AudioLoop::playOnAwakeDelay)
      .field("introClip", &AudioLoop::introClip)
      .field("interleaveClip", &AudioLoop::interleaveClip)
      .field("loopClip", &AudioLoop::loopClip)
      .field("overlap", &AudioLoop::overlap)
      .field("introSamples", &AudioLoop::introSamples)
      .field("guardTime", &AudioLoop::guardTime)
      .field("instantChange", &AudioLoop::instantChange)
      .field("syncroTime", &AudioLoop::syncroTime)
      .field("calculateShiftSamples", &AudioLoop::calculateShiftSamples)
      .field("exceedInCalculation", &AudioLoop::exceedInCalculation)
      .field("shiftSamples", &AudioLoop::shiftSamples)
      .field("extraShiftSamples", &AudioLoop::extraShiftSamples)
      .field("optionString", &AudioLoop::optionString)
      .method("play", static_cast<void (AudioLoop::*)()>(&AudioLoop::play))
      .routine("setupLoop", &AudioLoop::setupLoop);
}

void AudioLoop::start() {
  if (playOnAwake && musicSettingOn(*this, optionString)) invoke(std::string_view("play"), playOnAwakeDelay);
}

// Without an intro the loop starts alone, and without a loop the intro does. Past those two
// returns both sources and the intro's clip are known to exist, which the calculations and
// scheduleJoin() need.
void AudioLoop::play(float delay) {
  engine::AudioSource* intro = introClip.get();
  engine::AudioSource* bridge = interleaveClip.get();
  engine::AudioSource* loop = loopClip.get();
  const double t = clockNow(*this) + delay;
  // The bridge is optional: without one intro and loop meet end to start.
  if (overlap < 0) overlap = clipLength(bridge);
  if (!intro || !intro->clip) {
    if (loop) loop->playScheduled(t);
    else engine::Log::error("AudioLoop on " + object().path() + ": neither an intro nor a loop to play");
    return;
  }
  if (!loop) {
    engine::Log::error("AudioLoop on " + object().path() + ": no loop source; the intro plays alone");
    intro->playScheduled(t);
    return;
  }
  intro->playScheduled(t);
  const int count = intro->clip->samples();
  const int loopPoint = introSamples != 0 ? introSamples : count;
  // Half the intro's tail beyond the loop point; nothing when the loop point is the intro's end, so that the
  // join never falls after the intro has finished.
  if (calculateShiftSamples) shiftSamples = (count - loopPoint + (exceedInCalculation ? 1 : 0)) / 2;
  shiftSamples += extraShiftSamples;
  const double frequency = intro->clip->frequency();
  // At 44100 Hz, a loop point at sample 396900 lies at 9 s; an overlap of 2 s makes lenIntro 8. If
  // the intro has 441000 samples, the calculated shift is 22050 samples, so shiftTime is 0.5 and
  // the join falls 8.5 s after t when nothing extra is added.
  lenIntro = loopPoint / frequency - overlap / 2;
  shiftTime = shiftSamples / frequency;
  if (bridge) {
    loop->volume = 1;
    bridge->volume = 1;
  }
  if (syncroTime < 0) {
    scheduleJoin(t + lenIntro + shiftTime);
    // The cross-fade is measured from here: the join lies lenIntro after it, like the synchronised join.
    startTime = t + shiftTime;
  }
  startRoutine("setupLoop");
}

// The intro ends and the loop begins at the same clock time. The bridge starts half its length
// earlier, so its middle lies on the join: a 2 s bridge starts 1 s before it. Intro and loop must
// exist; both callers check.
void AudioLoop::scheduleJoin(double join) {
  introClip->setScheduledEndTime(join);
  loopClip->playScheduled(join);
  if (engine::AudioSource* bridge = interleaveClip.get()) bridge->playScheduled(join - clipLength(bridge) / 2);
}

engine::Routine AudioLoop::setupLoop() {
  if (syncroTime >= 0) {
    while (introClip && introClip->time() <= syncroTime) co_yield nullptr;
    engine::AudioSource* intro = introClip.get();
    if (!intro || !loopClip) co_return;
    // Clock time minus the intro's position gives when it really began: at clock 21.3 with 1.0 s
    // played, that is 20.3. The shift and one frame's time are added, so the join is measured from
    // actual playback, not from the planned start.
    startTime = shiftTime + clockNow(*this) - intro->timeSamples() / static_cast<double>(intro->clip->frequency()) +
                world().deltaTime();
    scheduleJoin(startTime + lenIntro);
  }
  // Without a bridge there is nothing to fade; the scheduled join alone links intro and loop.
  if (!interleaveClip) co_return;
  const double half = clipLength(interleaveClip.get()) / 2;
  for (;;) {
    engine::AudioSource* intro = introClip.get();
    engine::AudioSource* bridge = interleaveClip.get();
    engine::AudioSource* loop = loopClip.get();
    if (!intro || !bridge || !loop) co_return;
    // Progress in half bridges, delayed by guardTime: 0 at the bridge's start, 1 at the join, 2 at
    // its end. With a 2 s bridge and no guard, half a second before the join gives 0.5.
    const double a = half > 0 ? (clockNow(*this) - startTime - lenIntro + half - guardTime) / half : 2;
    if (a >= 2) {
      intro->volume = 0, bridge->volume = 0, loop->volume = 1;
      co_return;
    }
    if (a > 1) {
      // Each fade takes the first half of its phase: the loop is at full volume from a = 1.5, as
      // the bridge is from a = 0.5 below. instantChange switches at the start of the phase
      // instead.
      const float c = std::clamp(static_cast<float>(2 * a - 2), 0.0f, 1.0f);
      intro->volume = 0;
      bridge->volume = instantChange ? 0 : 1 - c;
      loop->volume = instantChange ? 1 : c;
    } else if (a > 0) {
      const float c = std::clamp(static_cast<float>(2 * a), 0.0f, 1.0f);
      intro->volume = instantChange ? 0 : 1 - c;
      bridge->volume = instantChange ? 1 : c;
    }
    co_yield nullptr;
  }
}

// ---- AudioLoopSimple ----

void AudioLoopSimple::describe(engine::TypeBuilder<AudioLoopSimple>& b) {
  b.field("delay", &AudioLoopSimple::delay)
      .field("anticipationTime", &AudioLoopSimple::anticipationTime)
      .field("introClip", &AudioLoopSimple::introClip)
      .field("loopClip", &AudioLoopSimple::loopClip)
      .field("optionString", &AudioLoopSimple::optionString)
      .method("sceneCompletelyShowed", &AudioLoopSimple::sceneCompletelyShowed);
}

void AudioLoopSimple::sceneCompletelyShowed() {
  // The call can reach a disabled component or an inactive object, so both are checked here
  // together with the music setting.
  if (!enabled() || !object().activeInHierarchy() || !musicSettingOn(*this, optionString)) return;
  if (!introClip || !loopClip) {
    engine::Log::error("AudioLoopSimple on " + object().path() + ": an intro and a loop source are needed");
    return;
  }
  startRoutine(scheduleBoth());
}

// Relies on the caller's check that both sources exist. They stay muted through the frame in which
// they are scheduled, then are unmuted and set back to their first sample.
engine::Routine AudioLoopSimple::scheduleBoth() {
  introClip->mute = true;
  loopClip->mute = true;
  const double at = clockNow(*this) + delay;
  introClip->playScheduled(at);
  // At clock 100 with a delay of 0.5, a 10 s intro and an anticipation of 0.05, the intro starts
  // at 100.5 and the loop at 110.45, just before the intro ends.
  loopClip->playScheduled(at + clipLength(introClip.get()) - anticipationTime);
  co_yield nullptr;
  // Fetched again with a null check, because a source may have gone during the frame that passed.
  for (engine::AudioSource* s : {introClip.get(), loopClip.get()})
    if (s) {
      s->mute = false;
      s->setTimeSamples(0);
    }
}

}  // namespace game
