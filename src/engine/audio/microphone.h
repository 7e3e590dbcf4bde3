#pragma once
// The microphone: recording into clips that fill as the audio clock runs (after the clock, in the Input
// phase). The sound comes from a feed the host or a test sets: a tone, a clip (looped), or silence; every
// device hears the same feed. Starting never blocks: without the device or without the permission
// "android.permission.RECORD_AUDIO" it gives a silent clip whose position stays 0 (a warning line), and
// isRecording is false. A non-looping recording stops when its clip is full and its position stays there.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class World;

class Microphone {
 public:
  explicit Microphone(World& world);
  ~Microphone();
  Microphone(const Microphone&) = delete;
  Microphone& operator=(const Microphone&) = delete;

  // Device names; empty when the device has none. "" below means the first one.
  std::vector<std::string> devices;

  // A mono clip of lengthSec × frequency samples, recorded into from now on.
  std::shared_ptr<AudioClip> start(std::string_view device, bool loop, int lengthSec, int frequency);
  void end(std::string_view device);
  bool isRecording(std::string_view device) const;
  // The next sample the recording writes (0 when it is not recording).
  int getPosition(std::string_view device) const;

  // The sound the devices hear.
  void feedTone(double hz, float amplitude);
  void feedClip(std::shared_ptr<AudioClip> clip);
  void feedSilence();

  // Used by the engine.
  void advance();

 private:
  struct Recording {
    std::string device;
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool live = false;            // false for the silent stand-in
    std::int64_t startClock = 0;  // output samples of the audio clock at the start
    std::int64_t written = 0;     // samples recorded so far
  };
  const Recording* find(std::string_view device) const;
  std::string resolve(std::string_view device) const;
  float feed(std::int64_t index, int frequency) const;

  World& world_;
  std::vector<Recording> recordings_;
  enum class Feed { Silence, Tone, Clip } feed_ = Feed::Silence;
  double toneHz_ = 0;
  float toneAmplitude_ = 0;
  std::shared_ptr<AudioClip> feedClip_;
  int handler_ = -1;
};

// The fundamental frequency of a clip's recent samples (channel 0), by the normalised difference of the
// window with itself shifted (autocorrelation), refined between lags. Finds 70 to 1200 Hz.
class PitchDetector {
 public:
  explicit PitchDetector(int windowSamples = 4096) : window_(windowSamples) {}
  // Over the window ending just before `endSample` (wrapping round the clip, as a looping recording does);
  // 0 when the window is silent or has no clear period.
  double detect(const AudioClip& clip, int endSample) const;
  // Over the given samples at the given rate.
  static double detect(const std::vector<float>& samples, int frequency);

 private:
  int window_;
};

}  // namespace engine
