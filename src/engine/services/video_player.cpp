/*
 * Loads clips from their data and runs a playback clock against their length. play goes through
 * prepare, which settles which clip is used; update then advances the time while playing_ is set,
 * and wraps or stops it at the end. pause keeps the time for the next play, stop sets it back to
 * 0.
 */
#include "engine/services/video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

std::shared_ptr<Resource> loadVideoClip(const Json& content, const std::string& file) {
  auto it = content.find("length");
  if (it == content.end() || !it->is_number() || it->get<double>() < 0) {
    Log::error(file + ": a videoClip needs a length in seconds (not negative)");
    return nullptr;
  }
  auto c = std::make_shared<VideoClip>();
  c->length = it->get<double>();
  return c;
}

void VideoPlayer::describe(TypeBuilder<VideoPlayer>& b) {
  b.field("clipName", &VideoPlayer::clipName)
      .field("clip", &VideoPlayer::clip)
      .field("playOnAwake", &VideoPlayer::playOnAwake)
      .field("isLooping", &VideoPlayer::isLooping)
      .field("volume", &VideoPlayer::volume);
  b.method("play", &VideoPlayer::play).method("pause", &VideoPlayer::pause).method("stop", &VideoPlayer::stop);
}

bool VideoPlayer::prepare() {
  if (prepared_ && clip && (!fromName_ || preparedName_ == clipName)) return true;
  if (fromName_ && preparedName_ != clipName) clip.reset();  // the name changed since
  // A clip still set here is kept without a search. Otherwise it counts as found by name, so a
  // later change of clipName makes prepare search again.
  fromName_ = !clip;
  if (!clip && !clipName.empty()) {
    auto& res = world().resources();
    clip = res.load<VideoClip>("videos/" + clipName);
    if (!clip) clip = res.load<VideoClip>(clipName);
  }
  if (!clip) {
    prepared_ = false;
    error_ = "video clip not found: '" + clipName + "'";
    Log::warning("VideoPlayer on '" + object().name() + "': " + error_);
    errorReceived.raise(*this, error_);
    return false;
  }
  error_.clear();
  preparedName_ = clipName;
  prepared_ = true;
  return true;
}

void VideoPlayer::play() {
  if (!prepare()) return;
  playing_ = true;
  paused_ = false;
}

void VideoPlayer::pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::stop() {
  playing_ = paused_ = false;
  time_ = 0;
}

void VideoPlayer::setTime(double seconds) { time_ = std::clamp(seconds, 0.0, length()); }

double VideoPlayer::progress() const { return length() > 0 ? time_ / length() * 100.0 : 0; }

void VideoPlayer::onEnable() {
  if (playOnAwake) play();
}

void VideoPlayer::onDisable() { stop(); }

void VideoPlayer::update() {
  if (!playing_ || !clip) return;
  time_ += world().unscaledDeltaTime();
  const double len = clip->length;
  if (time_ < len) return;
  // A clip of length 0 cannot wrap, so it stops even when looping. With length 4, a time of 9.5
  // becomes 1.5, and the event is still raised once.
  if (isLooping && len > 0) {
    time_ = std::fmod(time_, len);
  } else {
    playing_ = false;
    time_ = 0;
  }
  // Raised after the state is settled, so a listener that calls play here is not overruled.
  loopPointReached.raise(*this);
  sendMessage("videoEnded");
}

}  // namespace engine
