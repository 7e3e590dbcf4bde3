/*
 * Scene events, messages and animator states start and stop audio sources here. An animator state
 * can act in two ways: one behaviour sends a named message that PlayAudioClip answers, the other
 * drives the source directly. A player that finds no source logs an error and does nothing more,
 * except the video starter, which waits for one. The two routines run over many frames and
 * therefore hold their source by a reference they can test again.
 */
#include "scene/audio_players.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/services/video_player.h"
#include "engine/world.h"

namespace game {

void playMusic::describe(engine::TypeBuilder<playMusic>& b) { b.method("play", &playMusic::play); }

void playMusic::play() {
  if (auto* s = object().getComponent<engine::AudioSource>()) s->play();
  else engine::Log::error("playMusic on " + object().path() + ": no audio source on the object");
}

void WhenAudioFinish::describe(engine::TypeBuilder<WhenAudioFinish>& b) {
  b.field("waitForExtraSeconds", &WhenAudioFinish::waitForExtraSeconds)
      .field("audioFinished", &WhenAudioFinish::audioFinished);
}

void WhenAudioFinish::start() { startRoutine(watch()); }

// Alternates between waiting for the source to stop and waiting for it to play again, so that one
// silence raises the event once.
engine::Routine WhenAudioFinish::watch() {
  engine::AudioSource* source = object().getComponent<engine::AudioSource>();
  if (!source) {
    engine::Log::error("WhenAudioFinish on " + object().path() + ": no audio source on the object");
    co_return;
  }
  // The reference turns empty when the source is destroyed during a wait, and the checks after the
  // two loops then end the routine.
  engine::Ref<engine::AudioSource> watched(source);
  for (;;) {
    while (watched && watched->isPlaying()) co_yield engine::WaitEndOfFrame{};
    if (!watched) co_return;
    // A restart during this delay does not cancel the event; the next round waits for the new
    // playing to end.
    if (waitForExtraSeconds > 0) co_yield engine::WaitSeconds{waitForExtraSeconds};
    audioFinished.raise();
    while (watched && !watched->isPlaying()) co_yield engine::WaitEndOfFrame{};
    if (!watched) co_return;
  }
}

void PlayAudioClip::describe(engine::TypeBuilder<PlayAudioClip>& b) {
  b.field("clipName", &PlayAudioClip::clipName)
      .field("loop", &PlayAudioClip::loop)
      .field("audioSource", &PlayAudioClip::audioSource)
      .field("audioClip", &PlayAudioClip::audioClip)
      .field("delay", &PlayAudioClip::delay)
      .method("PlayAudio", &PlayAudioClip::PlayAudio)
      .method("StopAudio", &PlayAudioClip::StopAudio);
}

// A failed search is not remembered, so a later call can still find a source added in the
// meantime.
engine::AudioSource* PlayAudioClip::source() {
  if (!audioSource)
    audioSource = engine::Ref<engine::AudioSource>(object().getComponentInChildren<engine::AudioSource>(true));
  if (!audioSource)
    engine::Log::error("PlayAudioClip on " + object().path() + ": no audio source for \"" + clipName + "\"");
  return audioSource.get();
}

void PlayAudioClip::PlayAudio(std::string name) {
  if (name != clipName) return;
  engine::AudioSource* s = source();
  if (!s) return;
  // The source's own loop flag is overwritten even when `loop` is false, whereas its clip is kept
  // when no `audioClip` is set.
  s->loop = loop;
  if (audioClip) s->clip = audioClip;
  if (delay > 0) s->play(delay);
  else s->play();
}

void PlayAudioClip::StopAudio(std::string name) {
  if (name != clipName) return;
  if (engine::AudioSource* s = source()) s->stop();
}

// ---- Animator state behaviours ----

namespace {
// A setting of a state behaviour's data: its value when it has the wanted kind, else an error line naming it.
template <class T>
void setting(const engine::Json& settings, const char* behaviour, const char* key, T& out) {
  // A missing key leaves `out` at its default. So does a wrong kind, because the conversion throws
  // before the assignment: "playAtExit": "yes" logs an error and the flag stays false.
  if (!settings.contains(key)) return;
  try {
    out = settings[key].get<T>();
  } catch (const std::exception&) {
    engine::Log::error(std::string(behaviour) + ": the setting \"" + key +
                       "\" has the wrong kind: " + settings[key].dump());
  }
}
}  // namespace

void PlayAudioClipBehaviour::configure(const engine::Json& settings) {
  setting(settings, "PlayAudioClipBehaviour", "clipName", clipName);
  setting(settings, "PlayAudioClipBehaviour", "playAtExit", playAtExit);
  setting(settings, "PlayAudioClipBehaviour", "stopInstead", stopInstead);
}

void PlayAudioClipBehaviour::send(engine::Animator& animator) const {
  // The message names must match those PlayAudioClip registers in describe(), and `clipName` must
  // equal the receiver's exactly, since it ignores other names without an error.
  animator.world().send(&animator.object(), stopInstead ? "StopAudio" : "PlayAudio", clipName, true);
}

void PlayAudioClipBehaviour::onStateEnter(engine::Animator& animator, int) {
  if (!playAtExit) send(animator);
}

void PlayAudioClipBehaviour::onStateExit(engine::Animator& animator, int) {
  if (playAtExit) send(animator);
}

void PlaySpecificAudioClipBehaviour::configure(const engine::Json& settings) {
  setting(settings, "PlaySpecificAudioClipBehaviour", "clip", clip);
}

engine::AudioSource* PlaySpecificAudioClipBehaviour::source(engine::Animator& animator) {
  if (!audioSource)
    audioSource = engine::Ref<engine::AudioSource>(animator.object().getComponentInChildren<engine::AudioSource>(true));
  if (!audioSource)
    engine::Log::error("PlaySpecificAudioClipBehaviour on " + animator.object().path() + ": no audio source below");
  return audioSource.get();
}

void PlaySpecificAudioClipBehaviour::onStateEnter(engine::Animator& animator, int) {
  engine::AudioSource* s = source(animator);
  if (!s) return;
  // With no clip name, or after a failed load, the source plays whatever clip it already has.
  if (!clip.empty()) {
    if (auto c = animator.world().resources().load<engine::AudioClip>(clip)) s->clip = c;
    else
      engine::Log::error("PlaySpecificAudioClipBehaviour on " + animator.object().path() + ": no audio clip \"" + clip +
                         "\"");
  }
  s->play();
}

void PlaySpecificAudioClipBehaviour::onStateExit(engine::Animator& animator, int) {
  if (engine::AudioSource* s = source(animator)) s->stop();
}

void AudioVideoPlay::describe(engine::TypeBuilder<AudioVideoPlay>&) {}

void AudioVideoPlay::awake() {
  video_ = engine::Ref<engine::VideoPlayer>(object().getComponent<engine::VideoPlayer>());
}

void AudioVideoPlay::start() { startRoutine(startBoth()); }

// Searches again after each yield, without a limit, and the video does not start either until a
// source turns up. A missing video player is logged but does not keep the sound from playing.
engine::Routine AudioVideoPlay::startBoth() {
  co_yield nullptr;
  co_yield nullptr;
  engine::AudioSource* sound = nullptr;
  while (!(sound = object().getComponent<engine::AudioSource>())) co_yield nullptr;
  engine::Ref<engine::AudioSource> found(sound);
  co_yield nullptr;
  if (engine::VideoPlayer* v = video_.get()) v->play();
  else engine::Log::error("AudioVideoPlay on " + object().path() + ": no video player on the object");
  if (found) found->play();
}

}  // namespace game
