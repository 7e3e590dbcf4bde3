#pragma once
// Video clips and the player. A clip is data: {"kind": "videoClip", "length": seconds} (frames are not
// decoded). The player finds its clip by name, first as "videos/NAME", then as NAME.
// - Time moves with unscaled frame time (like audio) while playing, in update.
// - At the clip's end: loopPointReached is raised and "videoEnded" is sent to the object; a looping clip
//   wraps and goes on, another one stops at its end (time back to 0, isPlaying false).
// - Activating the object (or enabling the player) plays when playOnAwake; disabling stops it.
// - A clip that cannot be found is the error state: one warning, errorReceived raised, nothing plays.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/registry.h"
#include "engine/resources.h"

namespace engine {

class VideoClip : public Resource {
 public:
  double length = 0;  // seconds
};

// The resource kind "videoClip".
std::shared_ptr<Resource> loadVideoClip(const Json& content, const std::string& file);

class VideoPlayer : public Behaviour {
 public:
  using Base = Behaviour;
  std::string clipName;
  std::shared_ptr<VideoClip> clip;  // wins over clipName when set
  bool playOnAwake = true;
  bool isLooping = false;
  float volume = 1;

  Event<VideoPlayer&> loopPointReached;
  Event<VideoPlayer&, const std::string&> errorReceived;

  static void describe(TypeBuilder<VideoPlayer>& b);

  // Finds the clip; false (the error state) when there is none.
  bool prepare();
  bool isPrepared() const { return prepared_; }
  bool hasError() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  void play();
  void pause();
  void stop();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  double time() const { return time_; }
  void setTime(double seconds);
  double length() const { return clip ? clip->length : 0; }
  // Playback progress in percent (0 without a clip).
  double progress() const;

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  bool prepared_ = false, playing_ = false, paused_ = false;
  double time_ = 0;
  std::string error_;
  std::string preparedName_;
  bool fromName_ = false;  // the clip was found by clipName
};

}  // namespace engine
