#pragma once
// Mixers: named groups with linear volumes (0 to 1), and snapshots that set every group's volume.
// A transition interpolates linearly from the volumes heard at its call to the snapshot's, over audio-clock
// seconds. A group a snapshot does not name goes to 1. The current snapshot is the one last transitioned to
// (from the call on); at first, the first one listed.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/resources.h"

namespace engine {

class AudioMixer;

class AudioMixerSnapshot {
 public:
  std::string name;
  std::map<std::string, float, std::less<>> volumes;
  // Moves the mixer to this snapshot over `seconds` of the audio clock (0 or less: at once).
  void transitionTo(double seconds);
  AudioMixer& mixer() const { return *mixer_; }

 private:
  friend class AudioMixer;
  AudioMixer* mixer_ = nullptr;
};

class AudioMixer : public Resource {
 public:
  explicit AudioMixer(std::shared_ptr<const AudioClock> clock);
  AudioMixerSnapshot& addSnapshot(std::string name, std::map<std::string, float, std::less<>> volumes);
  AudioMixerSnapshot* findSnapshot(std::string_view name) const;
  const AudioMixerSnapshot* currentSnapshot() const { return target_; }
  // The volume heard now; 1 for a group no snapshot names.
  float groupVolume(std::string_view group) const;
  // True while a transition is under way.
  bool transitioning() const;
  const std::vector<std::string>& groups() const { return groups_; }

 private:
  friend class AudioMixerSnapshot;
  void startTransition(AudioMixerSnapshot& to, double seconds);
  float snapshotVolume(const AudioMixerSnapshot* s, std::string_view group) const;
  std::shared_ptr<const AudioClock> clock_;
  std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
  std::vector<std::string> groups_;
  std::map<std::string, float, std::less<>> from_;
  const AudioMixerSnapshot* target_ = nullptr;
  double start_ = 0, duration_ = 0;
};

// The resource kind "audioMixer": {"snapshots": [{"name": N, "volumes": {"group": volume, ...}}, ...]}.
std::shared_ptr<Resource> loadAudioMixer(const Json& content, const std::string& file,
                                         std::shared_ptr<const AudioClock> clock);

}  // namespace engine
