/*
 * Stores interleaved float samples and makes clips from WAV bytes or from a resource's JSON.
 * loadAudioClip either reads the named file and hands its bytes to decodeWav, or works out the
 * size of a silent clip. Both paths put their sizes through clipSizeFault while they are still
 * wide enough not to wrap, then convert to int and allocate through AudioClip::create. The fault
 * text becomes the error message, whereas create itself reports a bad size only as null.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/log.h"

namespace engine {
namespace {
// The most values (frames × channels) one clip holds: about 25 minutes of 44.1 kHz stereo.
constexpr double kMaxClipValues = 1 << 27;

// Why a clip of these sizes cannot be made, or "" when it can. Checked on doubles, before any conversion to
// int can wrap.
std::string clipSizeFault(double frames, double channels, double frequency) {
  constexpr double intMax = std::numeric_limits<int>::max();
  // The negated form also catches NaN: comparisons with NaN are false, so the range test fails and
  // the fault is returned.
  if (!(frequency >= 1 && frequency <= intMax))
    return "the frequency is not between 1 and " + std::to_string(int(intMax)) + " Hz";
  if (!(channels >= 1 && channels <= intMax))
    return "the channel count is not between 1 and " + std::to_string(int(intMax));
  if (!(frames >= 1)) return "shorter than one sample";
  // The limit is on the product, so more channels leave fewer frames: 134217728 values allow
  // 67108864 frames of stereo.
  if (!(frames * channels <= kMaxClipValues))
    return "longer than " + std::to_string(static_cast<long long>(kMaxClipValues)) + " samples over all channels";
  return {};
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::create(std::string name, int lengthSamples, int channels, int frequency) {
  if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) return nullptr;
  if (!clipSizeFault(lengthSamples, channels, frequency).empty()) return nullptr;
  auto c = std::make_shared<AudioClip>();
  c->setName(std::move(name));
  c->samples_ = lengthSamples;
  c->channels_ = channels;
  c->frequency_ = frequency;
  // The cast comes first so that the product is computed in size_t, not int. Zeros are silence.
  c->data_.assign(static_cast<size_t>(lengthSamples) * channels, 0.0f);
  return c;
}

bool AudioClip::setData(std::span<const float> data, int offsetSamples) {
  // An offset equal to the clip's length is refused, not wrapped to 0. A default-made clip has no
  // samples, so it refuses every offset.
  if (offsetSamples < 0 || offsetSamples >= samples_ || data_.empty()) return false;
  // Turns a frame into an index of values: in stereo, frame 3 begins at value 6.
  size_t at = static_cast<size_t>(offsetSamples) * channels_;
  for (float v : data) {
    data_[at] = v;
    // Wraps after the last value of the last frame. Input longer than the clip goes round again
    // and overwrites what this call wrote first.
    if (++at == data_.size()) at = 0;
  }
  return true;
}

bool AudioClip::getData(std::span<float> out, int offsetSamples) const {
  if (offsetSamples < 0 || offsetSamples >= samples_ || data_.empty()) return false;
  size_t at = static_cast<size_t>(offsetSamples) * channels_;
  for (float& v : out) {
    v = data_[at];
    if (++at == data_.size()) at = 0;
  }
  return true;
}

float AudioClip::value(int frame, int channel) const {
  if (frame < 0 || frame >= samples_ || channel < 0 || channel >= channels_) return 0;
  return data_[static_cast<size_t>(frame) * channels_ + channel];
}

namespace {

// Little-endian whatever the host: bytes 44 AC 00 00 (hex) give 44100. The top byte is made
// unsigned before its shift, since 0x80 or more would not fit in a signed int.
std::uint32_t u32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// Walks the chunks first, noting the format and where the data lies, and converts only afterwards,
// so the two chunks may come in either order. If one is repeated, the last counts. Chunks of other
// kinds are skipped.
std::shared_ptr<AudioClip> decodeWav(std::string name, std::span<const std::uint8_t> bytes, std::string& error) {
  const std::uint8_t* b = bytes.data();
  if (bytes.size() < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return error = "not a RIFF WAVE file", nullptr;
  int format = -1, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t at = 12;
  // A whole 8-byte chunk header must remain, which also keeps the subtraction of `body` below from
  // going under zero.
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = b + at;
    size_t size = u32(chunk + 4);
    size_t body = at + 8;
    // Compares with the bytes left instead of adding the size to the position, so a huge declared
    // size cannot wrap the sum.
    if (size > bytes.size() - body) {
      if (std::memcmp(chunk, "data", 4) != 0) return error = "a chunk runs past the end of the file", nullptr;
      size = bytes.size() - body;  // a truncated data chunk: keep what is there
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below end at byte 16; the sub-format's tag ends at byte 26, hence its own
      // size test.
      if (size < 16) return error = "the fmt chunk is too short", nullptr;
      format = u16(b + body);
      channels = u16(b + body + 2);
      rate = u32(b + body + 4);
      bits = u16(b + body + 14);
      if (format == 0xFFFE && size >= 26) format = u16(b + body + 24);  // extensible: the sub-format's tag
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = b + body;
      dataSize = size;
    }
    // Chunks are padded to an even length: a body at 20 with size 5 puts the next header at 26.
    at = body + size + (size & 1);
  }
  if (format < 0) return error = "no fmt chunk", nullptr;
  if (!data) return error = "no data chunk", nullptr;
  bool pcm16 = format == 1 && bits == 16, float32 = format == 3 && bits == 32;
  if (!pcm16 && !float32)
    return error = "unsupported sample format (tag " + std::to_string(format) + ", " + std::to_string(bits) +
                   " bits); expected 16-bit PCM or 32-bit float",
           nullptr;
  if (channels <= 0 || rate == 0) return error = "no channels or no sample rate", nullptr;
  size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
  // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
  // give 2 frames.
  size_t frames = dataSize / frameBytes;
  if (frames == 0) return error = "no samples", nullptr;
  if (std::string fault = clipSizeFault(static_cast<double>(frames), channels, rate); !fault.empty())
    return error = fault, nullptr;
  // The casts fit and the result is not null, because clipSizeFault has just passed the same sizes
  // that create checks.
  auto clip = AudioClip::create(std::move(name), static_cast<int>(frames), channels, static_cast<int>(rate));
  auto& out = clip->raw();
  for (size_t i = 0; i < out.size(); ++i) {
    if (pcm16) {
      // The cast to a signed type restores the sign, so -32768 becomes -1 and 32767 just under 1.
      out[i] = static_cast<std::int16_t>(u16(data + i * 2)) / 32768.0f;
    } else {
      std::uint32_t w = u32(data + i * 4);
      // Copies the bit pattern, not the number. Float samples are not clamped, so they may lie
      // outside -1 to 1.
      std::memcpy(&out[i], &w, 4);
    }
  }
  return clip;
}

std::shared_ptr<Resource> loadAudioClip(const Json& j, const std::string& file) {
  auto fail = [&](const std::string& path, const std::string& message) {
    Log::error(file + ": $" + path + ": " + message);
    return nullptr;
  };
  // A "file" key decides the matter: length, frequency and channels are then ignored, as the WAV
  // supplies them.
  if (j.contains("file")) {
    if (!j["file"].is_string()) return fail(".file", "expected the name of a WAV file");
    std::string name = j["file"].get<std::string>(), error;
    auto bytes = readFileNextTo(file, name, error);
    if (!bytes) return fail(".file", error);
    auto data = std::as_bytes(std::span(*bytes));
    auto clip = decodeWav(std::filesystem::path(name).stem().string(),
                          {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, error);
    if (!clip) return fail(".file", name + ": " + error);
    return clip;
  }
  // Reads an optional positive number: a missing key gives the fallback and succeeds, a value of
  // the wrong type or not above zero fails.
  auto number = [&](const char* key, double fallback, double& out) {
    if (!j.contains(key)) return out = fallback, true;
    if (!j[key].is_number() || j[key].get<double>() <= 0) return false;
    out = j[key].get<double>();
    return true;
  };
  double length = 0, frequency = 0, channels = 0;
  // The length has no default, so its presence is tested here; `number` alone would accept a
  // missing key as 0.
  if (!j.contains("length") || !number("length", 0, length))
    return fail(".length", "expected a positive number of seconds");
  if (!number("frequency", 44100, frequency) || frequency != std::floor(frequency))
    return fail(".frequency", "expected a positive whole number of Hz");
  if (!number("channels", 1, channels) || channels != std::floor(channels))
    return fail(".channels", "expected a positive whole number of channels");
  // Each size is tried alone, with 1 for the others, so that the error names the right key. What
  // fails in the last check is then down to the length.
  if (std::string fault = clipSizeFault(1, 1, frequency); !fault.empty()) return fail(".frequency", fault);
  if (std::string fault = clipSizeFault(1, channels, 1); !fault.empty()) return fail(".channels", fault);
  // Rounds to the nearest frame: 0.5 s at 44100 Hz is 22050 frames, while 0.00001 s rounds to 0
  // and is refused as shorter than one sample.
  double frames = std::round(length * frequency);
  if (std::string fault = clipSizeFault(frames, channels, frequency); !fault.empty()) return fail(".length", fault);
  return AudioClip::create("", static_cast<int>(frames), static_cast<int>(channels), static_cast<int>(frequency));
}

}  // namespace engine
