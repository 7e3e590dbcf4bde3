#pragma once
// The audio clock and the sources that move with it. No sound is produced: a source's state and position
// advance with the clock so the game, tests and the transcript can read them.
// The clock advances at the start of the Input phase (order -200), before any start or update of the frame,
// by the frame's unscaled delta: time scale 0 does not stop it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ref.h"

namespace engine {

class AudioMixer;
class AudioSource;
class World;

// The clock's reading, shared with the resources that interpolate over it (mixer snapshots).
struct AudioClock {
  std::int64_t samples = 0;  // output samples since the world began
  int rate = 48000;          // output sample rate
  double seconds() const { return static_cast<double>(samples) / rate; }
  // A clock time as an output sample: rounded to the nearest one.
  std::int64_t sampleAt(double seconds) const;
};

class AudioSystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Seconds of the audio clock, exact to the output sample.
  double dspTime() const { return clock_->seconds(); }
  std::int64_t dspSamples() const { return clock_->samples; }
  int outputSampleRate() const { return clock_->rate; }
  // Changes the rate; the clock keeps its reading in seconds (to the nearest sample of the new rate).
  void setOutputSampleRate(int rate);
  const std::shared_ptr<const AudioClock> clock() const { return clock_; }

  // The listener's master volume, 0 to 1; 0 mutes every source.
  float masterVolume() const { return masterVolume_; }
  void setMasterVolume(float v) { masterVolume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  // The mixer whose groups sources without a mixer of their own use: the first one loaded.
  std::shared_ptr<AudioMixer> defaultMixer() const { return defaultMixer_.lock(); }

  // Used by the engine.
  void addSource(AudioSource* s);
  void advance(double unscaledDelta);
  World& world() { return world_; }

 private:
  World& world_;
  std::shared_ptr<AudioClock> clock_;
  double elapsed_ = 0;     // unscaled seconds since the last rate change
  std::int64_t base_ = 0;  // clock samples at the last rate change
  float masterVolume_ = 1;
  std::weak_ptr<AudioMixer> defaultMixer_;
  std::vector<Ref<AudioSource>> sources_;
  int handler_ = -1;
};

}  // namespace engine
