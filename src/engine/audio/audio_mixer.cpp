/*
 * Works out group volumes on request from the shared audio clock, so nothing here has to be
 * updated per frame. A transition stores the volumes heard at its start, the target snapshot and
 * the start time, and groupVolume blends between the two sets. The loader fills a mixer from JSON,
 * and the order of the list matters because the first snapshot added becomes the target.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

void AudioMixerSnapshot::transitionTo(double seconds) { mixer_->startTransition(*this, seconds); }

AudioMixer::AudioMixer(std::shared_ptr<const AudioClock> clock) : clock_(std::move(clock)) {}

// Snapshots are held by pointer, so the returned reference and `target_` stay valid as the list
// grows. Each one points back to its mixer and must not be used after the mixer is gone.
AudioMixerSnapshot& AudioMixer::addSnapshot(std::string name, std::map<std::string, float, std::less<>> volumes) {
  auto s = std::make_unique<AudioMixerSnapshot>();
  s->name = std::move(name);
  s->volumes = std::move(volumes);
  s->mixer_ = this;
  for (auto& [group, v] : s->volumes)
    if (std::find(groups_.begin(), groups_.end(), group) == groups_.end()) groups_.push_back(group);
  snapshots_.push_back(std::move(s));
  if (!target_) target_ = snapshots_.back().get();
  return *snapshots_.back();
}

AudioMixerSnapshot* AudioMixer::findSnapshot(std::string_view name) const {
  for (auto& s : snapshots_)
    if (s->name == name) return s.get();
  return nullptr;
}

float AudioMixer::snapshotVolume(const AudioMixerSnapshot* s, std::string_view group) const {
  if (!s) return 1;
  auto it = s->volumes.find(group);
  return it == s->volumes.end() ? 1.0f : it->second;
}

// False for a duration of 0, which also keeps groupVolume from dividing by it.
bool AudioMixer::transitioning() const { return duration_ > 0 && clock_->seconds() < start_ + duration_; }

float AudioMixer::groupVolume(std::string_view group) const {
  float to = snapshotVolume(target_, group);
  if (!transitioning()) return to;
  auto it = from_.find(group);
  float from = it == from_.end() ? 1.0f : it->second;
  double t = std::clamp((clock_->seconds() - start_) / duration_, 0.0, 1.0);
  // Going from 1 to 0.2 over 4 s, after 1 s t is 0.25 and the volume 0.8.
  return static_cast<float>(from + (to - from) * t);
}

void AudioMixer::startTransition(AudioMixerSnapshot& to, double seconds) {
  std::map<std::string, float, std::less<>> now;
  // These volumes must be read before the target, start and duration change, since groupVolume
  // depends on all three. A transition that interrupts another thus begins from the level heard at
  // that moment, without a jump.
  for (auto& g : groups_) now[g] = groupVolume(g);
  from_ = std::move(now);
  target_ = &to;
  start_ = clock_->seconds();
  duration_ = seconds > 0 ? seconds : 0;
}

std::shared_ptr<Resource> loadAudioMixer(const Json& j, const std::string& file,
                                         std::shared_ptr<const AudioClock> clock) {
  auto fail = [&](const std::string& path, const std::string& message) {
    Log::error(file + ": $" + path + ": " + message);
    return nullptr;
  };
  if (!j.contains("snapshots") || !j["snapshots"].is_array() || j["snapshots"].empty())
    return fail(".snapshots", "expected a list of snapshots");
  auto mixer = std::make_shared<AudioMixer>(std::move(clock));
  // One bad entry rejects the whole mixer; the error path carries its index, counted from 0.
  for (size_t i = 0; i < j["snapshots"].size(); ++i) {
    const Json& s = j["snapshots"][i];
    std::string at = ".snapshots[" + std::to_string(i) + "]";
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
      return fail(at + ".name", "expected the snapshot's name");
    std::map<std::string, float, std::less<>> volumes;
    if (s.contains("volumes")) {
      if (!s["volumes"].is_object()) return fail(at + ".volumes", "expected {\"group\": volume, ...}");
      for (auto& [group, v] : s["volumes"].items()) {
        if (!v.is_number() || v.get<double>() < 0)
          return fail(at + ".volumes." + group, "expected a volume of 0 or more");
        volumes[group] = v.get<float>();
      }
    }
    mixer->addSnapshot(s["name"].get<std::string>(), std::move(volumes));
  }
  return mixer;
}

}  // namespace engine
