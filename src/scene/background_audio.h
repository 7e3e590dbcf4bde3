#pragma once
// The room's background music: random tracks from a day list or a night list (the room controller's clock
// decides), one at a time with a pause between them. Toys hold it while they play their own tune
// (waitForTime, then setTime to release); another component can force a track (fixedSource with
// changeMusic). It stops choosing tracks, and disables itself, once the "game" record's music is off.
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "scene/extended_behaviour.h"

namespace game {

class GameData;
class GenerateChildren;

class BackgroundAudio : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<BackgroundAudio>& b);

  // A volume cap for particular sources.
  struct VolumeSettings {
    std::vector<engine::Ref<engine::AudioSource>> audioList;
    float audioVolume = 1;
  };
  enum class Played { None = 0, Day = 1, Night = 2 };

  // Configured.
  float wait = 5;                  // seconds still to pass, with no track playing, before the next may start
  float pause = 5;                 // pause between the end of one track and the start of the next
  float volumeAttenuation = 0.2f;  // volume change per second while fading
  std::vector<engine::Ref<engine::AudioSource>> clips;       // day tracks
  std::vector<engine::Ref<engine::AudioSource>> nightClips;  // night tracks
  engine::Ref<GenerateChildren> children;                    // the room controller: its `ext` means night
  std::string optionString = "game";                         // the record holding withMusic
  float maxVolume = 1;
  float maxVolumeNight = 1;
  std::vector<VolumeSettings> volumeSettings;

  // Written by other components.
  engine::Ref<engine::AudioSource> fixedSource;  // played in place of every drawn track
  bool changeMusic = false;                      // fade the current track out now
  float nextPause = -1;                          // 0 or more: the pause after the current track, once

  // Run time.
  engine::Ref<engine::AudioSource> currentAudio;  // the track playing or paused; none between tracks
  Played played = Played::None;
  bool goToStop = false;  // the current track has been found not playing once
  GameData* gameData = nullptr;

  // Holds the music: `wait` becomes at least the current track's fade-out plus `time`. Returns the seconds
  // the playing track needs to fade out, 0 when none plays.
  float waitForTime(float time);
  // Releases a hold: `wait` becomes min(0, time), so the next track may start at once.
  void setTime(float time);
  float currentMaxVolume() const { return played == Played::Night ? maxVolumeNight : maxVolume; }
  // The cap of the first volume setting that lists this very source; else currentMaxVolume().
  float MaxVolumeSound(const engine::AudioSource* source) const;

  void start() override;
  void update() override;

 private:
  // Fades the playing track on a hold or change request, else counts the hold down.
  void holdStep(float dt);
  void startTrack();
  // Seeded on the first draw rather than at start, so that the music takes its seed after the room's start-up
  // has taken theirs and a replayed session draws the same for the rest of the room.
  std::optional<engine::Random> random_;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::BackgroundAudio::VolumeSettings> {
  static bool read(const Json& j, game::BackgroundAudio::VolumeSettings& v, LoadContext& ctx);
  static void copy(const game::BackgroundAudio::VolumeSettings& src, game::BackgroundAudio::VolumeSettings& dst,
                   CloneContext& ctx);
};
}  // namespace engine
