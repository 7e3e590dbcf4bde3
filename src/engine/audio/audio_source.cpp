/*
 * Tracks where each source stands in its clip, without producing sound. The play calls set the
 * main voice's position and state through begin, and playOneShot adds separate voices. The audio
 * system then calls advance with each span of output samples, and run turns that span into a clip
 * position. Starts and ends are kept as output sample numbers, so they can fall inside a span.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/component_log.h"
#include "engine/world.h"

namespace engine {

void AudioSource::describe(TypeBuilder<AudioSource>& b) {
  b.field("clip", &AudioSource::clip)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("mute", &AudioSource::mute)
      .field("mixer", &AudioSource::mixer)
      .field("outputGroup", &AudioSource::outputGroup);
  b.method("play", static_cast<void (AudioSource::*)()>(&AudioSource::play))
      .method("stop", &AudioSource::stop)
      .method("pause", &AudioSource::pause)
      .method("unPause", &AudioSource::unPause);
}

AudioSystem* AudioSource::system() const { return &world().service<AudioSystem>(); }

std::int64_t AudioSource::nowSample() const { return system()->dspSamples(); }

// Clip samples moved per output sample: a 44100 Hz clip on a 48000 Hz output at pitch 1 moves
// 0.91875. A negative pitch makes it negative.
double AudioSource::step(const Voice& v) const {
  return static_cast<double>(v.pitch) * v.clip->frequency() / system()->outputSampleRate();
}

// Starts a new count from `pos` at the current pitch. The pitch is stored so that run can notice a
// later change.
void AudioSource::reanchor(Voice& v, double pos) const {
  v.anchor = pos;
  v.pos = pos;
  v.played = 0;
  v.pitch = pitch;
}

// Computes the position from the anchor and the total played, not by adding to the last position,
// so rounding does not build up over frames. When the pitch has changed it anchors anew first, so
// the part already played keeps its old speed.
bool AudioSource::run(Voice& v, std::int64_t n, bool looping) const {
  if (!v.clip) return false;
  if (v.pitch != pitch) reanchor(v, v.pos);
  v.played += n;
  double s = step(v);
  double p = v.anchor + static_cast<double>(v.played) * s;
  double len = v.clip->samples();
  if (looping) {
    // fmod keeps the sign, so a backward loop needs the correction: -3 in a clip of 100 samples
    // becomes 97.
    p = std::fmod(p, len);
    if (p < 0) p += len;
  } else if ((s > 0 && p >= len) || (s < 0 && p <= 0)) {
    return false;
  }
  v.pos = p;
  return true;
}

void AudioSource::begin(std::int64_t startSample) {
  if (!isActiveAndEnabled()) {
    logWarning(*this, "cannot play a disabled source");
    return;
  }
  if (!clip) return;
  // Only a different clip resets the position; with the same clip, a paused or written position is
  // carried on.
  if (main_.clip != clip) {
    main_.clip = clip;
    main_.pos = 0;
  }
  double pos = main_.pos;
  if (pitch < 0 && pos <= 0) pos = clip->samples();
  reanchor(main_, pos);
  startSample_ = startSample;
  state_ = startSample > nowSample() ? State::Scheduled : State::Playing;
}

void AudioSource::play() {
  // Only a playing or waiting source goes back to 0, so play() on a paused one continues where it
  // was.
  if (isPlaying()) main_.pos = 0;
  begin(nowSample());
}

void AudioSource::play(double delaySeconds) {
  if (isPlaying()) main_.pos = 0;
  // At 48000 Hz a delay of 0.5 s is 24000 output samples. A negative delay counts as none.
  begin(nowSample() + std::llround(std::max(0.0, delaySeconds) * system()->outputSampleRate()));
}

void AudioSource::playScheduled(double dspTime) {
  if (isPlaying()) main_.pos = 0;
  // A time already past starts now.
  begin(std::max(nowSample(), system()->clock()->sampleAt(dspTime)));
}

void AudioSource::setScheduledEndTime(double dspTime) { endSample_ = system()->clock()->sampleAt(dspTime); }

void AudioSource::playOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
  if (!isActiveAndEnabled()) {
    logWarning(*this, "cannot play a disabled source");
    return;
  }
  if (!shot) return;
  Voice v;
  v.clip = std::move(shot);
  v.scale = volumeScale;
  reanchor(v, pitch < 0 ? v.clip->samples() : 0);
  shots_.push_back(std::move(v));
}

void AudioSource::stop() {
  state_ = State::Stopped;
  reanchor(main_, 0);
  shots_.clear();
  shotsPaused_ = false;
  endSample_ = -1;
}

void AudioSource::pause() {
  if (isPlaying()) state_ = State::Paused;
  shotsPaused_ = true;
}

void AudioSource::unPause() {
  if (state_ == State::Paused) state_ = State::Playing;
  shotsPaused_ = false;
}

double AudioSource::time() const { return main_.clip ? main_.pos / main_.clip->frequency() : 0; }

void AudioSource::setTime(double seconds) {
  if (!clip) return;
  main_.clip = clip;
  reanchor(main_, std::clamp(seconds * clip->frequency(), 0.0, static_cast<double>(clip->samples())));
}

int AudioSource::timeSamples() const {
  if (!main_.clip) return 0;
  // The position can equal the clip's length, as at a backward start, so it is held to the last
  // sample: 100 in a clip of 100 reads as 99.
  return std::min(static_cast<int>(std::floor(main_.pos)), main_.clip->samples() - 1);
}

void AudioSource::setTimeSamples(int samples) {
  if (!clip) return;
  main_.clip = clip;
  reanchor(main_, std::clamp(samples, 0, clip->samples()));
}

float AudioSource::effectiveVolume() const {
  if (mute || !isActiveAndEnabled()) return 0;
  bool heard = state_ == State::Playing || (!shots_.empty() && !shotsPaused_);
  if (!heard) return 0;
  AudioSystem* sys = system();
  float v = volume * sys->masterVolume();
  if (!outputGroup.empty()) {
    // The source's own mixer wins over the world's default. Without a group name neither is asked.
    std::shared_ptr<AudioMixer> m = mixer ? mixer : sys->defaultMixer();
    if (m) v *= m->groupVolume(outputGroup);
  }
  return v;
}

// Registration happens once here, not on each enable; advance itself ignores a source while it is
// disabled.
void AudioSource::awake() { system()->addSource(this); }

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::advance(std::int64_t from, std::int64_t to) {
  if (!isActiveAndEnabled() || to <= from) return;
  // run both moves a one-shot and tells whether it is still in its clip, so finished ones are
  // dropped in the same pass.
  if (!shotsPaused_) std::erase_if(shots_, [&](Voice& v) { return !run(v, to - from, false); });
  std::int64_t start = from;
  if (state_ == State::Scheduled) {
    // `to` is exclusive, so a start exactly on it belongs to the next span. For a start at 1000 in
    // the span 800 to 1600, only 600 samples are played.
    if (startSample_ >= to) return;
    start = std::max(startSample_, from);
    state_ = State::Playing;
  } else if (state_ != State::Playing) {
    return;
  }
  std::int64_t limit = to;
  bool ends = endSample_ >= 0 && endSample_ <= to;
  // An end before the start is raised to it, so the count is never negative and the source stops
  // without moving. With a start at 1000 and an end at 1200, 200 samples are run before the stop.
  if (ends) limit = std::max(endSample_, start);
  bool alive = limit <= start || run(main_, limit - start, loop);
  if (!alive || ends) {
    state_ = State::Stopped;
    reanchor(main_, 0);
    // A scheduled end serves one playback: it is cleared here so that it cannot cut off the next.
    endSample_ = -1;
  }
}

float AudioListener::volume() {
  World* w = World::current();
  return w ? w->service<AudioSystem>().masterVolume() : 1.0f;
}

void AudioListener::setVolume(float v) {
  if (World* w = World::current()) w->service<AudioSystem>().setMasterVolume(v);
}

}  // namespace engine
