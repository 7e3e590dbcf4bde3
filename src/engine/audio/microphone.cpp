/*
 * Simulates recording by writing a chosen feed (silence, a tone or a clip) into mono clips as the
 * audio clock moves, and estimates the pitch of recorded samples. start makes the clip and a
 * Recording beside it; advance then runs each frame and fills in the samples that have come due.
 * Readers share that clip, so they see it fill up. The pitch detector works on any clip and takes
 * a window that may wrap round its end.
 */
#include "engine/audio/microphone.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

namespace {
const char* kPermission = "android.permission.RECORD_AUDIO";
}

Microphone::Microphone(World& world) : world_(world) {
  world.service<AudioSystem>();  // the clock's handler comes first
  // Order -199 comes after the audio system's -200, so each frame's recording already sees that
  // frame's clock.
  handler_ = world.addPhaseHandler(
      Phase::Input, [this] { advance(); }, -199);
}

Microphone::~Microphone() { world_.removePhaseHandler(handler_); }

std::string Microphone::resolve(std::string_view device) const {
  if (device.empty()) return devices.empty() ? std::string() : devices.front();
  return std::string(device);
}

const Microphone::Recording* Microphone::find(std::string_view device) const {
  std::string name = resolve(device);
  for (auto& r : recordings_)
    if (r.device == name) return &r;
  return nullptr;
}

std::shared_ptr<AudioClip> Microphone::start(std::string_view device, bool loop, int lengthSec, int frequency) {
  std::string name = resolve(device);
  // Multiplied in 64 bits, since 60000 s at 44100 Hz is 2646000000 samples, more than an int
  // holds. A length or frequency below 1 counts as 1.
  const std::int64_t samples = std::int64_t{std::max(1, lengthSec)} * std::max(1, frequency);
  auto clip = samples <= std::numeric_limits<int>::max()
                  ? AudioClip::create("Microphone", static_cast<int>(samples), 1, std::max(1, frequency))
                  : nullptr;
  if (!clip) {
    Log::error("Microphone: a recording of " + std::to_string(lengthSec) + " s at " + std::to_string(frequency) +
               " Hz is too long; nothing is recorded");
    return nullptr;
  }
  bool known = !name.empty() && std::find(devices.begin(), devices.end(), name) != devices.end();
  bool allowed = world_.app().hasPermission(kPermission);
  if (!known) Log::warning("Microphone: no device \"" + name + "\"; recording silence");
  else if (!allowed) Log::warning("Microphone: no permission to record; recording silence");
  // A device has at most one recording, so starting again replaces the old one. Its clip lives on
  // with whoever still holds it.
  std::erase_if(recordings_, [&](const Recording& r) { return r.device == name; });
  Recording r;
  r.device = name;
  r.clip = clip;
  r.loop = loop;
  // A recording that is not live is still listed, but advance skips it: its clip stays silent, its
  // position 0 and isRecording false.
  r.live = known && allowed;
  r.startClock = world_.service<AudioSystem>().dspSamples();
  recordings_.push_back(std::move(r));
  return clip;
}

void Microphone::end(std::string_view device) {
  std::string name = resolve(device);
  std::erase_if(recordings_, [&](const Recording& r) { return r.device == name; });
}

bool Microphone::isRecording(std::string_view device) const {
  const Recording* r = find(device);
  return r && r->live && (r->loop || r->written < r->clip->samples());
}

int Microphone::getPosition(std::string_view device) const {
  const Recording* r = find(device);
  if (!r || !r->live) return 0;
  std::int64_t n = r->clip->samples();
  // `written` counts on through every loop, so the position is its remainder: 100000 written into
  // 44100 samples gives 11800. A finished recording without a loop reports the clip's length.
  return static_cast<int>(r->loop ? r->written % n : std::min(r->written, n));
}

void Microphone::feedTone(double hz, float amplitude) {
  feed_ = Feed::Tone;
  toneHz_ = hz;
  toneAmplitude_ = amplitude;
}

void Microphone::feedClip(std::shared_ptr<AudioClip> clip) {
  // A null clip selects silence, so the clip feed is not read through a null pointer.
  feed_ = clip ? Feed::Clip : Feed::Silence;
  feedClip_ = std::move(clip);
}

void Microphone::feedSilence() { feed_ = Feed::Silence; }

// `index` counts from the start of the recording, not of the clip, so the feed runs on unbroken
// when a looping clip wraps.
float Microphone::feed(std::int64_t index, int frequency) const {
  switch (feed_) {
    case Feed::Silence: return 0;
    case Feed::Tone: {
      // The phase from the whole-cycle remainder keeps the tone exact over long recordings.
      double cycles = static_cast<double>(index) * toneHz_ / frequency;
      return toneAmplitude_ * static_cast<float>(std::sin(2 * std::numbers::pi * (cycles - std::floor(cycles))));
    }
    case Feed::Clip: {
      // Converts between rates by taking the sample at or before the wanted time, without
      // interpolation.
      std::int64_t at = index * feedClip_->frequency() / frequency;
      return feedClip_->value(static_cast<int>(at % feedClip_->samples()), 0);
    }
  }
  return 0;
}

void Microphone::advance() {
  AudioSystem& audio = world_.service<AudioSystem>();
  for (auto& r : recordings_) {
    if (!r.live) continue;
    std::int64_t n = r.clip->samples();
    // Counts from the recording's start each time, so fractions are not lost between frames: at
    // 16000 Hz on a 48000 Hz output, 800 samples give 266, and 2400 give exactly 800.
    std::int64_t total = (audio.dspSamples() - r.startClock) * r.clip->frequency() / audio.outputSampleRate();
    if (!r.loop) total = std::min(total, n);
    auto& data = r.clip->raw();
    for (std::int64_t i = r.written; i < total; ++i) data[static_cast<size_t>(i % n)] = feed(i, r.clip->frequency());
    r.written = std::max(r.written, total);
  }
}

double PitchDetector::detect(const AudioClip& clip, int endSample) const {
  int n = std::min(window_, clip.samples());
  std::vector<float> w(static_cast<size_t>(n));
  // The window is the n samples before `endSample`. The second remainder is needed because % keeps
  // the sign: in a clip of 1000, a window of 400 ending at 100 starts at -300, which becomes 700.
  int first = ((endSample - n) % clip.samples() + clip.samples()) % clip.samples();
  for (int i = 0; i < n; ++i) w[i] = clip.value((first + i) % clip.samples(), 0);
  return detect(w, clip.frequency());
}

// Looks for the shift at which the signal best matches itself and returns the frequency of that
// period, or 0 when no pitch is found. The shifts cover about 70 to 1200 Hz: lags 36 to 630 at
// 44100 Hz.
double PitchDetector::detect(const std::vector<float>& x, int frequency) {
  const int minLag = std::max(2, frequency / 1200), maxLag = frequency / 70;
  const int n = static_cast<int>(x.size());
  // Leaves room for the largest shift: the last read, at width - 1 + maxLag + 1, is index n - 1.
  // At 44100 Hz the window must have at least 1261 samples.
  const int width = n - maxLag - 1;
  if (width < maxLag) return 0;
  double energy = 0;
  for (float v : x) energy += double(v) * v;
  // Treats a mean square under 1e-8, a level of about 0.0001, as silence.
  if (energy / n < 1e-8) return 0;
  // d'(lag): the difference of the window with itself shifted, over its running mean.
  std::vector<double> d(static_cast<size_t>(maxLag + 2), 1.0);
  double sum = 0;
  // Starts at 1, below the smallest lag searched, because the running mean needs the short lags
  // too. It goes one past maxLag so that the parabola has a right-hand neighbour.
  for (int lag = 1; lag <= maxLag + 1; ++lag) {
    double diff = 0;
    for (int j = 0; j < width; ++j) {
      double e = double(x[j]) - x[j + lag];
      diff += e * e;
    }
    sum += diff;
    d[lag] = sum > 0 ? diff * lag / sum : 1.0;
  }
  int best = -1;
  for (int lag = minLag; lag <= maxLag; ++lag) {
    // Takes the first dip below 0.1, not the deepest, since multiples of the period match as well
    // and would give a pitch too low. It then walks down to the bottom of that dip.
    if (d[lag] < 0.1) {
      while (lag + 1 <= maxLag && d[lag + 1] < d[lag]) ++lag;
      best = lag;
      break;
    }
  }
  if (best < 0) return 0;
  // A parabola through the three values round the minimum places it between lags.
  double a = d[best - 1], b = d[best], c = d[best + 1];
  double den = a - 2 * b + c;
  // With values 0.06, 0.02 and 0.04 round lag 100, den is 0.06 and the shift 0.01 / 0.06, so the
  // lag becomes about 100.17, towards the lower neighbour.
  double lag = best + (den != 0 ? 0.5 * (a - c) / den : 0.0);
  return frequency / lag;
}

}  // namespace engine
