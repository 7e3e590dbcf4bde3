#pragma once
// The scenes before the birth: two generations of the ultrasound view (the picture moved with one finger,
// zoomed in three steps with two, a logo that fades away during a gesture) and the foetus sequence, whose
// steps are called by clip events of the scene's animations.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/component.h"
#include "engine/device/recognizers.h"
#include "engine/physics/collider.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/services/video_player.h"
#include "input/drag_gesture.h"
#include "input/two_fingers_gestures.h"

namespace game {

// The ultrasound view on the game's own touch input, on the ultrasound camera.
class echographyInput : public engine::Behaviour,
                        public DragGesture::IDragGesture,
                        public TwoFingersGestures::ITwoFingersGestures {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<echographyInput>& b);
  engine::Ref<engine::Renderer> logo, glow;
  engine::Ref<engine::Animation> clip;      // the logo's idle animation
  float hideShowTime = 1;                   // seconds of a full fade of the logo
  float hiddenTime = 5;                     // seconds the logo stays away after a gesture
  engine::Ref<engine::Renderer> reference;  // the ultrasound picture: the scale between screen and world
  engine::Ref<engine::Renderer> marks;      // the scale marks, whose material follows the zoom step
  engine::Ref<engine::Object> dragging;     // moved by the drag
  std::vector<engine::Vec2> dragLimit{{0.005f, 0.005f}, {0.02f, 0.02f}, {0.05f, 0.05f}};  // per zoom step
  std::vector<float> zoomPowers{1, 0.7f, 0.5f};  // per zoom step, the camera's field of view
  float zoomTouchPower = 1;
  int currentZoom = 0;
  std::vector<std::shared_ptr<engine::Material>> materials;  // per zoom step, for `marks`

  // Run time.
  bool hidden = false;       // the logo is away or going away
  engine::Vec3 position{0};  // `dragging`'s local position at the drag's start
  int zoom = 0;              // the step at the pinch's start

  void drag(const DragGesture::DragInfo& info) override;
  void rotoScale(const TwoFingersGestures::RotoScaleInfo& info) override;
  // Fades the logo away (end false: it stays away) or away and back after hiddenTime (end true).
  void animateLogo(bool end);
  engine::Routine doLogoAnimation(bool end);

  void onEnable() override { enableInput(true); }
  void onDisable() override { enableInput(false); }

 private:
  void enableInput(bool on);
  void clampDragging();
};

// The ultrasound view on the pan and scale recognisers, on the ultrasound picture (with its 2D box).
class InputFeto : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InputFeto>& b);
  engine::Ref<engine::BoxCollider2D> referenceBoxMovement;  // the window the picture must always cover
  float inStepThreshold = 1.2f;
  float outStepThreshold = 0.8333333f;
  float panMultiplier = 1;
  std::vector<float> scalePerStep{1, 1.2f, 1.44f};
  std::vector<std::shared_ptr<engine::Material>> materialsPerStep;
  engine::Ref<engine::Renderer> indicatorsRenderer;
  int dpi = -1;  // 0 or more: the recognisers' dots per inch
  engine::Ref<engine::Animator> logoAnimator;
  std::string hideLogoTrigger = "HideLogo";
  std::string showLogoTrigger = "ShowLogo";
  bool CanHideLogo = false;  // set by the scene's events
  float timeToShowTriggerAgain = 1;

  // Run time.
  std::shared_ptr<engine::ScaleRecognizer> scaleGesture;
  std::shared_ptr<engine::PanRecognizer> panGesture;
  float stepIncrement = 1;
  int stepCounter = 0;
  engine::Ref<engine::BoxCollider2D> selfCollider;
  std::optional<engine::Vec3> oldLossyScale;
  std::optional<float> oldPanMultiplier;
  float panFactor = 0;
  bool currentTouch = false;
  bool destroyed = false;

  void setCanHideLogo(bool can) { CanHideLogo = can; }
  bool IsTouching();
  bool IsNotTouching() { return !IsTouching(); }
  void ScaleGestureCallback(engine::GestureRecognizer& r);
  void PanGestureCallback(engine::GestureRecognizer& r);
  // Moves the picture by (mx, my), held so that it keeps covering the window.
  void move(float mx, float my);

  void start() override;
  void onDestroy() override;

 private:
  engine::Routine logoLoop();
  void scaleUpdate(float factor);
};

class foetus2;

// The first step: when its clips end, the videos start and their check runs.
class foetus1 : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<foetus1>& b);
  std::vector<engine::Ref<engine::VideoPlayer>> movies;
  std::vector<engine::Ref<engine::Animation>> animations;
  engine::Ref<foetus2> next;
  void endFoetus1();
};

// The videos' end, or their timeout when a video does not play, leads on to the next clips.
class foetus2 : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<foetus2>& b);
  engine::Ref<engine::Camera> videoCamera;
  std::vector<engine::Ref<engine::Animation>> nextAnimations;
  float maximumTime = 0;          // seconds given to a video to start
  double minimimProgression = 0;  // percent of playback that proves it plays
  bool finished = false;

  void check(engine::VideoPlayer* movie);
  // The video being checked; none before a check and after the end.
  engine::VideoPlayer* movie() const { return movie_.get(); }
  // Once per check: the object off, the next clips on, the last video picture kept on the screen.
  void OnFinished();
  void onDestroy() override;

 private:
  engine::Routine checking(engine::Ref<engine::VideoPlayer> movie);
  engine::Ref<engine::VideoPlayer> movie_;
  int listener_ = 0;
};

// The last step: the screen-space texts among its children (screen texts and canvas texts) fade in.
class foetus3 : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<foetus3>& b);
  float deltaTime = 0;  // seconds of the fade
  void startAnimation();
  engine::Routine animate();
};

}  // namespace game
