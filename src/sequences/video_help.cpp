/*
 * Takes a help video from the choice of an entry to the panel's end state. `Setup` passes the
 * chosen entry to `SetupTitle` and `Open`, and `Open` starts loading the clip and fires the show
 * trigger. Playing, pausing and stopping run as routines that share the handle `player_`, so one
 * of them at most is pending. The animator moves the panel through its states by triggers, and
 * `Hide` switches the object off at the end. The other components set up the player itself, and
 * the codec at the bottom loads and clones the list entries.
 */
#include "sequences/video_help.h"

#include "care/objective.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/component_log.h"
#include "engine/object.h"
#include "engine/services/video_player.h"
#include "engine/ui/text/rich_text.h"
#include "engine/world.h"
#include "sequences/help_slides.h"

namespace game {

// ---- VideoSlidesController ----

void VideoSlidesController::describe(engine::TypeBuilder<VideoSlidesController>& b) {
  b.field("showTrigger", &VideoSlidesController::showTrigger)
      .field("hideTrigger", &VideoSlidesController::hideTrigger)
      .field("endedTrigger", &VideoSlidesController::endedTrigger)
      .field("playAgainTrigger", &VideoSlidesController::playAgainTrigger)
      .field("videoFrame", &VideoSlidesController::videoFrame)
      .field("title", &VideoSlidesController::title)
      .field("slidesAnimator", &VideoSlidesController::slidesAnimator)
      .method("OnEnd", &VideoSlidesController::OnEnd)
      .method("Open", &VideoSlidesController::Open)
      .method("SetupTitle", &VideoSlidesController::SetupTitle)
      .method("Close", &VideoSlidesController::Close)
      .method("Hide", &VideoSlidesController::Hide)
      .method("Play", &VideoSlidesController::Play)
      .method("Pause", &VideoSlidesController::Pause)
      .method("Stop", &VideoSlidesController::Stop)
      .method("StopAndPlay", &VideoSlidesController::StopAndPlay)
      .method("PlayAgain", &VideoSlidesController::PlayAgain);
}

void VideoSlidesController::awake() {
  // Remembers which player was subscribed to, so that `onDestroy` removes the listener from that
  // same one even if `videoFrame` has been pointed elsewhere since.
  listened_ = videoFrame;
  if (engine::VideoPlayer* p = listened_.get())
    listener_ = p->loopPointReached.add([this](engine::VideoPlayer&) { OnEnd(); });
}

void VideoSlidesController::onDestroy() {
  if (engine::VideoPlayer* p = listened_.get()) p->loopPointReached.remove(listener_);
  // The stack would otherwise keep an entry for a panel that no longer exists.
  if (BackStack* stack = BackStack::getBackStack()) stack->removeElement(this);
}

engine::Animator* VideoSlidesController::animator() {
  if (!slidesAnimator.get()) slidesAnimator = getComponent<engine::Animator>();
  return slidesAnimator.get();
}

void VideoSlidesController::OnEnd() {
  if (engine::Animator* a = animator()) a->setTrigger(endedTrigger);
}

void VideoSlidesController::Open(std::string video) {
  engine::Animator* a = animator();
  // `Hide` leaves the object inactive, so every opening has to switch it on again.
  object().setActive(true);
  if (engine::VideoPlayer* p = videoFrame.get()) {
    // The old clip is cleared and the new name set before `prepare()`, so that loading starts from
    // the new video.
    p->clip = nullptr;
    p->clipName = std::move(video);
    p->prepare();
  } else {
    engine::logError(*this, "videoFrame: not set; no video is shown");
  }
  // Cleared for each showing; left true from an earlier exit, it would make `back()` refuse and
  // `Close` skip the stack.
  inGoingBack = false;
  if (a) {
    // A hide or ended trigger still pending from the last showing could otherwise take the panel
    // out of its shown state again.
    a->resetTrigger(hideTrigger);
    a->resetTrigger(endedTrigger);
    a->setTrigger(showTrigger);
  }
  if (BackStack* stack = BackStack::getBackStack()) stack->addToStack(this);
}

void VideoSlidesController::SetupTitle(std::string titleIndex) {
  if (engine::RichText* t = title.get()) t->text = TranslatedString(titleIndex);
}

void VideoSlidesController::Close() {
  // On the way through `back()` the flag is already true and the removal is left to the stack; a
  // direct `Close` has to take the panel off itself.
  if (!inGoingBack)
    if (BackStack* stack = BackStack::getBackStack()) stack->removeElement(this);
  if (engine::Animator* a = animator()) a->setTrigger(hideTrigger);
}

void VideoSlidesController::Hide() { object().setActive(false); }

void VideoSlidesController::PlayAgain() {
  if (engine::Animator* a = animator()) a->setTrigger(playAgainTrigger);
}

bool VideoSlidesController::back() {
  // A second call while the panel is leaving is refused until `Open` clears the flag.
  if (inGoingBack) return false;
  inGoingBack = true;
  Close();
  return true;
}

bool VideoSlidesController::waiting() const {
  const engine::VideoPlayer* p = videoFrame.get();
  // A missing player also counts as not waiting, so the loops in the routines end; each routine
  // then checks the player again before using it.
  return p && !p->isPrepared() && !p->hasError();
}

void VideoSlidesController::replaceRoutine(engine::Routine routine) {
  // The older routine must stop first. If `Play` and then `Pause` are called while the clip is
  // loading, only the pause is carried out once the player is ready.
  stopRoutine(player_);
  player_ = startRoutine(std::move(routine));
}

void VideoSlidesController::Play() { replaceRoutine(playing(false)); }
void VideoSlidesController::StopAndPlay() { replaceRoutine(playing(true)); }
void VideoSlidesController::Pause() { replaceRoutine(pausing()); }
void VideoSlidesController::Stop() { replaceRoutine(stopping()); }

engine::Routine VideoSlidesController::playing(bool stopFirst) {
  while (waiting()) co_yield nullptr;
  // Fetched after the wait and not before, since the player may have gone during the frames that
  // passed.
  engine::VideoPlayer* p = videoFrame.get();
  if (!p || p->hasError()) co_return;
  if (stopFirst) p->stop();
  p->play();
  // Done if playback began at once. If not, the routine waits for readiness once more and repeats
  // `play()` a single time, without checking the result.
  if (p->isPlaying()) co_return;
  while (waiting()) co_yield nullptr;
  if (engine::VideoPlayer* again = videoFrame.get(); again && !again->hasError()) again->play();
}

engine::Routine VideoSlidesController::pausing() {
  while (waiting()) co_yield nullptr;
  if (engine::VideoPlayer* p = videoFrame.get(); p && !p->hasError()) p->pause();
}

engine::Routine VideoSlidesController::stopping() {
  while (waiting()) co_yield nullptr;
  if (engine::VideoPlayer* p = videoFrame.get(); p && !p->hasError()) p->stop();
}

// ---- SetupVideoSlides ----

void SetupVideoSlides::describe(engine::TypeBuilder<SetupVideoSlides>& b) {
  b.field("videoSlideController", &SetupVideoSlides::videoSlideController)
      .field("slides", &SetupVideoSlides::slides)
      .method("Setup", &SetupVideoSlides::Setup);
}

void SetupVideoSlides::Setup() {
  // List order decides. If the first entry's objective is not drawn today and the second has no
  // objective, the second opens and a third is never looked at. If none fits, nothing opens.
  for (const VideoSlide& entry : slides) {
    const Objective* o = entry.objective.get();
    if (o && !currentDynamicObjectiveNamed(o->objectiveName)) continue;
    VideoSlidesController* panel = videoSlideController.get();
    // Checked only once an entry fits, so a missing panel is not reported on days without a video.
    if (!panel) {
      engine::logError(*this, "videoSlideController: not set; no video is opened");
      return;
    }
    panel->SetupTitle(entry.title);
    panel->Open(entry.video);
    return;
  }
}

// ---- VolumeVideo ----

void VolumeVideo::describe(engine::TypeBuilder<VolumeVideo>& b) { b.field("volume", &VolumeVideo::volume); }

void VolumeVideo::awake() { movie = getComponent<engine::VideoPlayer>(); }

void VolumeVideo::start() { startRoutine(settle()); }

engine::Routine VolumeVideo::settle() {
  // Lets two frames pass, then looks for the audio source each frame with no limit, as it may be
  // added late.
  co_yield nullptr;
  co_yield nullptr;
  engine::AudioSource* source = nullptr;
  while (!(source = getComponent<engine::AudioSource>())) co_yield nullptr;
  // Kept as a Ref across the next yield because a raw pointer could outlive the source.
  engine::Ref<engine::AudioSource> found(source);
  co_yield nullptr;
  // Zero is a real setting and silences the video; only values below zero leave both volumes as
  // they are.
  if (volume < 0) co_return;
  if (engine::AudioSource* s = found.get()) s->volume = volume;
  if (engine::VideoPlayer* p = movie.get()) p->volume = volume;
}

void VideoSettingAlphaMaterial::awake() {
  if (engine::VideoPlayer* p = getComponent<engine::VideoPlayer>()) p->setEnabled(true);
}

void registerVideoHelpTypes(engine::Registry& registry) {
  registry.add<VideoSlidesController>("VideoSlidesController");
  registry.add<SetupVideoSlides>("SetupVideoSlides");
  registry.add<VolumeVideo>("VolumeVideo");
  registry.add<VideoSettingAlphaMaterial>("VideoSettingAlphaMaterial");
}

}  // namespace game

namespace engine {

// Each key is optional, and an absent one leaves its field unchanged. The read stands before `&&
// ok`, so a bad title still lets the video and objective load, while the result stays false.
bool FieldCodec<game::SetupVideoSlides::VideoSlide>::read(const Json& j, game::SetupVideoSlides::VideoSlide& v,
                                                          LoadContext& ctx) {
  if (!j.is_object()) return ctx.error("expected {\"title\", \"video\", \"objective\"}"), false;
  bool ok = true;
  if (j.contains("title")) {
    PathScope s(ctx, ".title");
    ok = FieldCodec<std::string>::read(j["title"], v.title, ctx) && ok;
  }
  if (j.contains("video")) {
    PathScope s(ctx, ".video");
    ok = FieldCodec<std::string>::read(j["video"], v.video, ctx) && ok;
  }
  if (j.contains("objective")) {
    PathScope s(ctx, ".objective");
    ok = FieldCodec<Ref<game::Objective>>::read(j["objective"], v.objective, ctx) && ok;
  }
  return ok;
}

// The texts are plain copies; the objective goes through its own codec so that the clone context
// takes part in carrying over the reference.
void FieldCodec<game::SetupVideoSlides::VideoSlide>::copy(const game::SetupVideoSlides::VideoSlide& src,
                                                          game::SetupVideoSlides::VideoSlide& dst, CloneContext& ctx) {
  dst.title = src.title;
  dst.video = src.video;
  FieldCodec<Ref<game::Objective>>::copy(src.objective, dst.objective, ctx);
}

}  // namespace engine
