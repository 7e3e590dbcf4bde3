/*
 * Drives the audio clock from the frame's unscaled delta and moves the registered sources over the
 * samples gained. The constructor also adds the clip and mixer resource kinds; mixers share this
 * clock, so their transitions keep step with the sources.
 */
#include "engine/audio/audio_system.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/world.h"

namespace engine {

std::int64_t AudioClock::sampleAt(double s) const { return std::llround(s * rate); }

AudioSystem::AudioSystem(World& world) : world_(world), clock_(std::make_shared<AudioClock>()) {
  Resources& res = world.resources();
  res.addKind("audioClip", loadAudioClip);
  res.addKind("audioMixer", [this](const Json& j, const std::string& file) {
    auto r = loadAudioMixer(j, file, clock_);
    // Held weakly, so being the default does not keep a mixer alive. Once it is gone, the next one
    // loaded takes its place.
    if (auto m = std::dynamic_pointer_cast<AudioMixer>(r); m && !defaultMixer_.lock()) defaultMixer_ = m;
    return r;
  });
  handler_ = world.addPhaseHandler(
      Phase::Input, [this] { advance(world_.unscaledDeltaTime()); }, -200);
}

AudioSystem::~AudioSystem() { world_.removePhaseHandler(handler_); }

void AudioSystem::setOutputSampleRate(int rate) {
  if (rate <= 0 || rate == clock_->rate) return;
  double now = clock_->seconds();
  clock_->rate = rate;
  // Keeps the time, not the count: 96000 samples at 48000 Hz are 2 s, which become 88200 at 44100
  // Hz.
  clock_->samples = base_ = std::llround(now * rate);
  elapsed_ = 0;
}

void AudioSystem::addSource(AudioSource* s) { sources_.emplace_back(s); }

void AudioSystem::advance(double unscaledDelta) {
  std::int64_t from = clock_->samples;
  if (unscaledDelta > 0) elapsed_ += unscaledDelta;
  // Counting from the last rate change keeps the clock free of per-frame rounding drift.
  std::int64_t to = base_ + std::llround(elapsed_ * clock_->rate);
  // A very short frame may add no whole sample; its time stays in `elapsed_` and counts later.
  if (to <= from) return;
  clock_->samples = to;
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
  for (size_t i = 0; i < sources_.size(); ++i)
    if (AudioSource* s = sources_[i].get()) s->advance(from, to);
}

}  // namespace engine
