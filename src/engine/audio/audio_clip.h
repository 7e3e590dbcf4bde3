#pragma once
// Audio clips: interleaved float samples, frames × channels, at a frequency. A "sample" in positions and
// lengths is one frame (one value per channel).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/resources.h"

namespace engine {

class AudioClip : public Resource {
 public:
  // A silent clip of `lengthSamples` frames; null when a size is not positive.
  static std::shared_ptr<AudioClip> create(std::string name, int lengthSamples, int channels, int frequency);

  int samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  double length() const { return frequency_ > 0 ? static_cast<double>(samples_) / frequency_ : 0; }

  // Writes interleaved values from frame `offsetSamples` on, wrapping at the end; false when the offset is
  // outside the clip (nothing is written).
  bool setData(std::span<const float> data, int offsetSamples);
  // Fills `out` with interleaved values from frame `offsetSamples` on, wrapping at the end.
  bool getData(std::span<float> out, int offsetSamples) const;
  // One value: frame `frame`, channel `channel` (no bounds check beyond the clip's size: 0 outside).
  float value(int frame, int channel = 0) const;
  // The interleaved values themselves, for the engine's own writers (the microphone).
  std::vector<float>& raw() { return data_; }
  const std::vector<float>& raw() const { return data_; }

 private:
  int samples_ = 0, channels_ = 1, frequency_ = 44100;
  std::vector<float> data_;
};

// Reads a PCM WAV file (16-bit integer or 32-bit float, any channel count). On failure returns null and sets
// `error` to the reason.
std::shared_ptr<AudioClip> decodeWav(std::string name, std::span<const std::uint8_t> bytes, std::string& error);

// The resource kind "audioClip": {"length": seconds, "frequency": Hz, "channels": n} (silent) or
// {"file": "name.wav"} next to the resource file. A bad file is an error line naming it.
std::shared_ptr<Resource> loadAudioClip(const Json& content, const std::string& file);

}  // namespace engine
