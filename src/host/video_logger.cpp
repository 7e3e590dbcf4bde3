/*
 * Two sources feed the log: a callback on the player reports a clip reaching its end, and a poll
 * each frame reports the panel opening or closing and the player's state. The callback leaves
 * ended_ for the poll, so that the stop which follows is not written a second time. The listener
 * is added in start and removed in onDestroy.
 */
#include "host/video_logger.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/services/video_player.h"
#include "engine/ui/text/rich_text.h"
#include "engine/world.h"

namespace host {

namespace {
std::string clipOf(const engine::VideoPlayer& p) { return p.clipName.empty() ? "no clip" : p.clipName; }
}  // namespace

void VideoLogger::describe(engine::TypeBuilder<VideoLogger>& b) { b.field("panel", &VideoLogger::panel); }

void VideoLogger::start() {
  if (!panel) panel = world().findObjectOfType<game::VideoSlidesController>(true);
  engine::VideoPlayer* p = panel ? panel->videoFrame.get() : nullptr;
  if (!p) return;
  // The player is remembered by itself, so removal reaches the one listened to even if the panel's
  // reference changes.
  listened_ = p;
  // The callback captures this, so it must not outlive the component.
  listener_ = p->loopPointReached.add([this](engine::VideoPlayer& player) {
    engine::Log::info("video: " + clipOf(player) + " ended");
    ended_ = true;
  });
}

void VideoLogger::onDestroy() {
  if (engine::VideoPlayer* p = listened_.get()) p->loopPointReached.remove(listener_);
}

void VideoLogger::lateUpdate() {
  const game::VideoSlidesController* shown = panel.get();
  const bool open = shown && shown->object().activeInHierarchy();
  const engine::VideoPlayer* p = shown ? shown->videoFrame.get() : nullptr;
  if (open && !open_) {
    const engine::RichText* title = shown->title.get();
    engine::Log::info("video: open: " + (title ? title->text : std::string()) + " (" +
                      (p ? clipOf(*p) : std::string("no player")) + ")");
  } else if (!open && open_) {
    engine::Log::info("video: closed");
  }
  open_ = open;
  if (!p) return;
  // play_ starts as Idle, so a player that has not begun writes nothing.
  const Play now = p->isPlaying() ? Play::Playing : p->isPaused() ? Play::Paused : Play::Idle;
  if (now != play_) {
    const char* what = now == Play::Playing ? " playing" : now == Play::Paused ? " paused" : " stopped";
    // A clip that ran out has said so already.
    if (now != Play::Idle || !ended_) engine::Log::info("video: " + clipOf(*p) + what);
    play_ = now;
  }
  // Cleared each frame a player is present, so an ending silences only a stop seen in the same
  // poll, not a later one.
  ended_ = false;
}

}  // namespace host
