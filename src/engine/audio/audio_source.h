#pragma once
// Audio sources and the listener. Positions move with the audio clock × pitch (× clip rate / output rate).
// - play() starts from the current position: 0 after stop() or a natural end, kept after pause() or a
//   written time; with a negative pitch a position of 0 starts from the clip's end. Playing again restarts.
// - play(delay) and playScheduled start on an output sample of the audio clock (the nearest one); a scheduled
//   end stops the source on its sample, wherever in a frame it falls. isPlaying is true while waiting.
// - A non-looping clip stops at its end (at its start backwards) and its position goes back to 0; a looping
//   one wraps by samples.
// - Disabling a source, or deactivating its object, stops it; play() on one not active and enabled is a
//   warning line and nothing plays.
// - playOneShot voices overlap the main one, move with the same pitch, never loop, and do not count in
//   isPlaying; stop() and pause() apply to them too.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
 public:
  using Base = Behaviour;
  std::shared_ptr<AudioClip> clip;
  bool playOnAwake = true;  // plays the clip on enable
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  bool mute = false;
  // The mixer and group whose volume scales this source; without a mixer, the world's first loaded one.
  std::shared_ptr<AudioMixer> mixer;
  std::string outputGroup;

  static void describe(TypeBuilder<AudioSource>& b);

  void play();
  void play(double delaySeconds);  // audio-clock seconds from now
  void playScheduled(double dspTime);
  void setScheduledEndTime(double dspTime);
  void playOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1);
  void stop();
  void pause();
  void unPause();
  bool isPlaying() const { return state_ == State::Playing || state_ == State::Scheduled; }
  bool isPaused() const { return state_ == State::Paused; }
  // Waiting for a scheduled start.
  bool isScheduled() const { return state_ == State::Scheduled; }
  int oneShotCount() const { return static_cast<int>(shots_.size()); }

  // The main voice's position in seconds and in clip samples.
  double time() const;
  void setTime(double seconds);
  int timeSamples() const;
  void setTimeSamples(int samples);
  // The level heard now: volume × group volume × master volume; 0 when muted, silent or waiting.
  float effectiveVolume() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  // Used by the audio system: moves the source over output samples [from, to) of the clock.
  void advance(std::int64_t from, std::int64_t to);

 private:
  enum class State { Stopped, Scheduled, Playing, Paused };
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double anchor = 0;        // position (clip samples) when `played` was 0
    std::int64_t played = 0;  // output samples played since the anchor
    double pos = 0;           // current position
    float pitch = 1;          // the pitch `played` counts with
    float scale = 1;
  };
  AudioSystem* system() const;
  double step(const Voice& v) const;
  void reanchor(Voice& v, double pos) const;
  // Plays n output samples; false when a non-looping voice ran off its clip.
  bool run(Voice& v, std::int64_t n, bool looping) const;
  void begin(std::int64_t startSample);
  std::int64_t nowSample() const;

  State state_ = State::Stopped;
  Voice main_;
  std::vector<Voice> shots_;
  std::int64_t startSample_ = 0;
  std::int64_t endSample_ = -1;  // -1: none
  bool shotsPaused_ = false;
};

// The listener: hears every source. Its master volume lives on the world's audio system.
class AudioListener : public Behaviour {
 public:
  using Base = Behaviour;
  // The master volume of the current world (1 without one).
  static float volume();
  static void setVolume(float v);
};

}  // namespace engine
