/*
 * Runs the music as a small state machine stepped once per update: count down `wait`, start a
 * track, raise its volume to its cap, notice its end, then pause and draw again. A hold or a
 * change request takes precedence over these steps and fades the playing track out first. Other
 * components steer it only through `wait`, `changeMusic`, `fixedSource` and `nextPause`, which the
 * next update reads. The lower part reads and copies the volume settings.
 */
#include "scene/background_audio.h"

#include <algorithm>

#include "baby/generate_children.h"
#include "engine/log.h"
#include "engine/world.h"
#include "state/game_data.h"

namespace game {

void BackgroundAudio::describe(engine::TypeBuilder<BackgroundAudio>& b) {
  b.field("wait", &BackgroundAudio::wait)
      .field("pause", &BackgroundAudio::pause)
      .field("volumeAttenuation", &BackgroundAudio::volumeAttenuation)
      .field("clips", &BackgroundAudio::clips)
      .field("nightClips", &BackgroundAudio::nightClips)
      .field("children", &BackgroundAudio::children)
      .field("optionString", &BackgroundAudio::optionString)
      .field("maxVolume", &BackgroundAudio::maxVolume)
      .field("maxVolumeNight", &BackgroundAudio::maxVolumeNight)
      .field("volumeSettings", &BackgroundAudio::volumeSettings)
      .field("fixedSource", &BackgroundAudio::fixedSource)
      .field("changeMusic", &BackgroundAudio::changeMusic)
      .field("nextPause", &BackgroundAudio::nextPause)
      .method("setTime", &BackgroundAudio::setTime);
}

float BackgroundAudio::MaxVolumeSound(const engine::AudioSource* source) const {
  if (source)
    for (const VolumeSettings& s : volumeSettings)
      for (const auto& listed : s.audioList)
        if (listed.get() == source) return s.audioVolume;
  return currentMaxVolume();
}

float BackgroundAudio::waitForTime(float time) {
  engine::AudioSource* track = currentAudio.get();
  // With a cap of 1, a volumeAttenuation of 0.2 and a `time` of 10, the hold is 1 / 0.2 + 10 = 15
  // seconds, and a track playing at volume 0.5 returns 2.5. A longer hold already set is kept.
  // volumeAttenuation must be above zero, as both lines divide by it.
  wait = std::max(wait, MaxVolumeSound(track) / volumeAttenuation + time);
  return track && track->isPlaying() ? track->volume / volumeAttenuation : 0.0f;
}

void BackgroundAudio::setTime(float time) { wait = std::min(0.0f, time); }

void BackgroundAudio::start() {
  gameData = dynamic_cast<GameData*>(data().GetDataFromName(optionString));
  if (!gameData)
    engine::Log::error("BackgroundAudio on " + object().path() + ": the save store has no \"" + optionString +
                       "\" game record; the music never stops for the music setting");
  if (!children)
    engine::Log::error("BackgroundAudio on " + object().path() +
                       ": no room controller in `children`; the day tracks play at every hour");
}

void BackgroundAudio::holdStep(float dt) {
  engine::AudioSource* track = currentAudio.get();
  if (track && track->isPlaying()) {
    track->volume = std::max(track->volume - volumeAttenuation * dt, 0.0f);
    if (track->volume <= 0) {
      // The track stays current while paused. Once the hold is over, update() finds it silent and
      // ends it like a finished one, so it is not resumed.
      track->pause();
      changeMusic = false;
    }
  } else {
    // Nothing plays to fade out: the change is served by the next track.
    changeMusic = false;
    // The hold runs down only while nothing plays, so the fade-out does not use up any of it.
    wait = std::max(wait - dt, 0.0f);
  }
}

void BackgroundAudio::startTrack() {
  // Set before the volume is chosen below, because currentMaxVolume() depends on it.
  played = children && children->ext ? Played::Night : Played::Day;
  auto& list = played == Played::Night ? nightClips : clips;
  engine::AudioSource* track = fixedSource.get();
  if (!track) {
    // A list without any source has nothing to draw: no music until one is configured.
    if (std::none_of(list.begin(), list.end(), [](const auto& r) { return r.get() != nullptr; })) return;
    // Empty entries are drawn again; the check above guarantees at least one usable source,
    // without which the loop would never end.
    if (!random_) random_ = engine::Random::fromClock();
    while (!track) track = list[static_cast<std::size_t>(random_->next(static_cast<int>(list.size())))].get();
  }
  currentAudio = engine::Ref<engine::AudioSource>(track);
  track->volume = MaxVolumeSound(track);
  track->play();
}

void BackgroundAudio::update() {
  if (gameData && !gameData->withMusic) {
    setEnabled(false);
    return;
  }
  const float dt = static_cast<float>(world().deltaTime());
  if (wait > 0 || changeMusic) return holdStep(dt);
  engine::AudioSource* track = currentAudio.get();
  if (!track) return startTrack();
  if (!track->isPlaying()) {
    // Silence must be seen in two updates before the track counts as finished: the first only sets
    // the flag, the second stops it and sets the pause. A `nextPause` of 0 gives no pause, and it
    // returns to -1 so that the following track uses `pause` again.
    if (goToStop) {
      track->stop();
      wait = nextPause >= 0 ? nextPause : pause;
      nextPause = -1;
      currentAudio.reset();
      goToStop = false;
      return;
    }
    goToStop = true;
  }
  // The cap is applied at once when the volume lies above it, while a rise is gradual: at 0.2 per
  // second, going from 0 to 1 takes 5 seconds.
  if (track->volume != 1) track->volume = std::min(track->volume + volumeAttenuation * dt, MaxVolumeSound(track));
}

}  // namespace game

namespace engine {

bool FieldCodec<game::BackgroundAudio::VolumeSettings>::read(const Json& j, game::BackgroundAudio::VolumeSettings& v,
                                                             LoadContext& ctx) {
  if (!j.is_object()) return ctx.error("expected {\"audioList\", \"audioVolume\"}"), false;
  bool ok = true;
  if (j.contains("audioList")) {
    PathScope s(ctx, ".audioList");
    // The read stands before `&& ok` so that it runs whatever came earlier, and a bad list does
    // not keep the volume from being read. Absent keys keep their defaults.
    ok = FieldCodec<std::vector<Ref<AudioSource>>>::read(j["audioList"], v.audioList, ctx) && ok;
  }
  if (j.contains("audioVolume")) {
    PathScope s(ctx, ".audioVolume");
    ok = FieldCodec<float>::read(j["audioVolume"], v.audioVolume, ctx) && ok;
  }
  return ok;
}

void FieldCodec<game::BackgroundAudio::VolumeSettings>::copy(const game::BackgroundAudio::VolumeSettings& src,
                                                             game::BackgroundAudio::VolumeSettings& dst,
                                                             CloneContext& ctx) {
  FieldCodec<std::vector<Ref<AudioSource>>>::copy(src.audioList, dst.audioList, ctx);
  dst.audioVolume = src.audioVolume;
}

}  // namespace engine
