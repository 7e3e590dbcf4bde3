#pragma once
// Small sound players configured in scenes: start a source from a scene event, tell when a source has
// finished, play or stop a named clip on request, and start a video with its sound.
#include <memory>
#include <string>

#include "controls/editor_event.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace engine {
class VideoPlayer;
}

namespace game {

// Starts the audio source on its own object.
class playMusic : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<playMusic>& b);
  void play();
};

// Raises `audioFinished` each time the source on its object stops playing, `waitForExtraSeconds` later; a
// source silent at start raises it at once.
class WhenAudioFinish : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<WhenAudioFinish>& b);
  float waitForExtraSeconds = 0;
  EditorEvent<> audioFinished;

  void start() override;

 private:
  engine::Routine watch();
};

// Plays ("PlayAudio") or stops ("StopAudio") its source when the message names its `clipName`.
class PlayAudioClip : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PlayAudioClip>& b);
  std::string clipName;
  bool loop = false;
  engine::Ref<engine::AudioSource> audioSource;  // none: the first among its children, found on first use
  std::shared_ptr<engine::AudioClip> audioClip;  // optional: put in the source before playing
  float delay = 0;

  void PlayAudio(std::string name);
  void StopAudio(std::string name);

 private:
  engine::AudioSource* source();
};

// An animator state behaviour: sends "PlayAudio" (or with `stopInstead` "StopAudio") with `clipName` to the
// animator's object on entering the state, or on leaving it with `playAtExit`. A receiver is required there.
// Data: {"type": "PlayAudioClipBehaviour", "clipName": ..., "playAtExit": ..., "stopInstead": ...}.
class PlayAudioClipBehaviour : public engine::StateMachineBehaviour {
 public:
  std::string clipName;
  bool playAtExit = false;
  bool stopInstead = false;

  void configure(const engine::Json& settings) override;
  void onStateEnter(engine::Animator& animator, int) override;
  void onStateExit(engine::Animator& animator, int) override;

 private:
  void send(engine::Animator& animator) const;
};

// An animator state behaviour: puts `clip` in the audio source and starts it on entering the state, stops the
// source on leaving it. The source is the first one among the animator's children, found on first use.
// Data: {"type": "PlaySpecificAudioClipBehaviour", "clip": "resource name"}.
class PlaySpecificAudioClipBehaviour : public engine::StateMachineBehaviour {
 public:
  std::string clip;  // the clip's resource name
  engine::Ref<engine::AudioSource> audioSource;

  void configure(const engine::Json& settings) override;
  void onStateEnter(engine::Animator& animator, int) override;
  void onStateExit(engine::Animator& animator, int) override;

 private:
  engine::AudioSource* source(engine::Animator& animator);
};

// Starts the video player on its object and then its sound, once an audio source has appeared beside it.
class AudioVideoPlay : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AudioVideoPlay>& b);

  void awake() override;
  void start() override;

 private:
  engine::Routine startBoth();
  engine::Ref<engine::VideoPlayer> video_;
};

}  // namespace game
