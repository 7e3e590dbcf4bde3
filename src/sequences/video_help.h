#pragma once
// The video help: a panel of the screen interface with a title and a video drawn by the video player, brought
// in and out by its animator and kept on the back stack while shown. Its buttons drive the player; each
// player operation first waits for the player to be ready, and a newer operation replaces a waiting one.
// SetupVideoSlides opens the first video of its list that fits the day's objectives; VolumeVideo fixes the
// player's volume and VideoSettingAlphaMaterial switches the player on.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "scene/back_stack.h"
#include "scene/extended_behaviour.h"

namespace engine {
class Animator;
class AudioSource;
class RichText;
class VideoPlayer;
}  // namespace engine

namespace game {

class Objective;

class VideoSlidesController : public ExtendedBehaviour, public IBackStack {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<VideoSlidesController>& b);

  std::string showTrigger = "Show";
  std::string hideTrigger = "Hide";
  std::string endedTrigger = "Ended";
  std::string playAgainTrigger = "PlayAgain";
  engine::Ref<engine::VideoPlayer> videoFrame;
  engine::Ref<engine::RichText> title;
  engine::Ref<engine::Animator> slidesAnimator;  // on the same object, found when first needed
  bool inGoingBack = false;

  // The video has ended: the panel shows its end state.
  virtual void OnEnd();
  // Brings the panel in with `video` loaded and puts it on the back stack.
  void Open(std::string video);
  void SetupTitle(std::string titleIndex);
  // Takes the panel out (off the back stack unless it leaves through it).
  void Close();
  // Called by the animator once the panel is out.
  void Hide();
  void Play();
  void Pause();
  void Stop();
  void StopAndPlay();
  void PlayAgain();
  bool back() override;

  void awake() override;
  void onDestroy() override;

 private:
  engine::Animator* animator();
  // The player is ready, or will never be: a player in its error state does not become ready.
  bool waiting() const;
  void replaceRoutine(engine::Routine routine);
  engine::Routine playing(bool stopFirst);
  engine::Routine pausing();
  engine::Routine stopping();
  engine::RoutineHandle player_;
  engine::Ref<engine::VideoPlayer> listened_;
  int listener_ = 0;
};

class SetupVideoSlides : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SetupVideoSlides>& b);

  struct VideoSlide {
    std::string title;  // localisation key of the title
    std::string video;  // the name the player loads
    engine::Ref<Objective> objective;
  };
  engine::Ref<VideoSlidesController> videoSlideController;
  std::vector<VideoSlide> slides;

  // Opens the first entry without objective or whose objective is among the day's drawn ones.
  void Setup();
};

class VolumeVideo : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<VolumeVideo>& b);
  engine::Ref<engine::VideoPlayer> movie;  // the player on the same object
  float volume = -1;                       // negative: the volume is left alone

  void awake() override;
  void start() override;

 private:
  engine::Routine settle();
};

class VideoSettingAlphaMaterial : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<VideoSettingAlphaMaterial>&) {}
  void awake() override;
};

void registerVideoHelpTypes(engine::Registry& registry);

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::SetupVideoSlides::VideoSlide> {
  static bool read(const Json& j, game::SetupVideoSlides::VideoSlide& v, LoadContext& ctx);
  static void copy(const game::SetupVideoSlides::VideoSlide& src, game::SetupVideoSlides::VideoSlide& dst,
                   CloneContext& ctx);
};
}  // namespace engine
