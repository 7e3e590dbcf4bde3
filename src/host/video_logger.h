#pragma once
// A demonstration component that writes the help video's panel to the log as a player sees it: "video: open:
// TITLE (CLIP)" when the panel comes in, "video: CLIP playing", "paused", "stopped" as the player changes,
// "video: CLIP ended" when the clip runs out, and "video: closed" once the panel has gone. It sits on an
// object that stays active (the panel's own object is switched off while it is out).
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "sequences/video_help.h"

namespace host {

class VideoLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<VideoLogger>& b);
  engine::Ref<game::VideoSlidesController> panel;  // missing: the first one loaded at start, active or not

  void start() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  enum class Play { Idle, Playing, Paused };
  engine::Ref<engine::VideoPlayer> listened_;
  int listener_ = 0;
  bool open_ = false;
  bool ended_ = false;  // the clip ran out since the last frame
  Play play_ = Play::Idle;
};

}  // namespace host
