#pragma once
// Small relays that drive the state-machine animator and the clip animation: state behaviours placed on
// animator states in controller data, and components that set animator parameters or pose clips at a given
// moment (start, enabling, a frame, a touch, the end of a video, a moving trigger, a placement in a slot).
#include <memory>
#include <optional>
#include <string>

#include "controls/editor_event.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/component.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace engine {
class VideoPlayer;
}

namespace game {

class GenerateChildren;

// ---- Animator state behaviours ----

// Sends a message from the animator's object on entering and on leaving the state; an empty name sends
// nothing. The `type` field is spelled "messageType" in controller data, whose "type" names the behaviour:
// {"type": "SendMessageInBehaviour", "messageType": 1, "paramType": 1, "param": "x", "messageOnEntering": "m"}.
class SendMessageInBehaviour : public engine::StateMachineBehaviour {
 public:
  enum class MessageType { SameLevel = 0, Downward = 1, Upward = 2 };
  enum class MessageParamType { None = 0, String = 1 };
  MessageType type = MessageType::SameLevel;
  MessageParamType paramType = MessageParamType::None;
  std::string param;
  std::string messageOnEntering;
  std::string messageOnExiting;

  void configure(const engine::Json& settings) override;
  void onStateEnter(engine::Animator& animator, int) override { send(animator, messageOnEntering); }
  void onStateExit(engine::Animator& animator, int) override { send(animator, messageOnExiting); }

 private:
  void send(engine::Animator& animator, const std::string& message) const;
};

// Sets a float parameter on entering (OnEntering) or on leaving (OnExiting) the state.
class ChangeFloatParameterBehaviour : public engine::StateMachineBehaviour {
 public:
  enum class ChangeMode { OnEntering = 0, OnExiting = 1 };
  ChangeMode changeMode = ChangeMode::OnEntering;
  std::string parameter;
  float value = 0;

  void configure(const engine::Json& settings) override;
  void onStateEnter(engine::Animator& animator, int) override;
  void onStateExit(engine::Animator& animator, int) override;
};

// On entering the sub-state machine it sits on: the integer parameter gets a uniform draw in
// [0, numberOfAnimations). Its generator takes its seed at the first draw.
class RandomAnimationClips : public engine::StateMachineBehaviour {
 public:
  std::string parameterName = "AnimID";
  int numberOfAnimations = 5;

  void configure(const engine::Json& settings) override;
  void onStateMachineEnter(engine::Animator& animator, int) override;

 private:
  std::optional<engine::Random> random_;
};

// On leaving the state: freezes the animator and destroys its object after timeForDestroy seconds.
class DestroyAfter : public engine::StateMachineBehaviour {
 public:
  float timeForDestroy = 0;
  void configure(const engine::Json& settings) override;
  void onStateExit(engine::Animator& animator, int) override;
};

// On leaving the state: deactivates the animator's object.
class HideAfter : public engine::StateMachineBehaviour {
 public:
  void onStateExit(engine::Animator& animator, int) override;
};

// A state behaviour that does nothing (scene data names it).
class resume : public engine::StateMachineBehaviour {};

// ---- Animator and clip drivers ----

// Sets a bool parameter of the animator on its own object: once at start to the starting value (the set-up),
// and on each SetParameter, which runs the set-up first when the start has not come yet.
class SetBoolInAnimator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  enum class StartingValue { Enabled = 0, Disabled = 1, AsIs = 2 };
  static void describe(engine::TypeBuilder<SetBoolInAnimator>& b);
  std::string parameter;
  StartingValue startingValue = StartingValue::AsIs;
  engine::Ref<engine::Animator> animator;  // found at the set-up: the one on its own object
  bool started = false;                    // the set-up has run

  void start() override { setup(); }
  void SetParameter(bool value);

 private:
  void setup();
};

// Sets a bool parameter of an animator (empty: the one on its own object, found on first use).
class AnimatorParameter : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AnimatorParameter>& b);
  std::string parameter;
  engine::Ref<engine::Animator> animator;

  void SetBool(bool b);
};

// Sets a trigger of the animator on its own object each time it is enabled.
class SetTriggerOnEnable : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SetTriggerOnEnable>& b);
  std::string triggerId;
  void onEnable() override;
};

// Do() raises whenTrue or whenFalse after a bool parameter of an animator (empty: the first one on its object
// or its ancestors, found on first use).
class DoWithBoolInAnimator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DoWithBoolInAnimator>& b);
  engine::Ref<engine::Animator> animator;
  std::string boolParam;
  EditorEvent<> whenTrue;
  EditorEvent<> whenFalse;

  void Do();
};

// At the end of each frame, gives the animator on its own object the room's time of day (a fraction of the
// day) and its lamp switch. An empty parameter name skips that parameter.
class ControlTimeAnimator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ControlTimeAnimator>& b);
  std::string timeParameter = "TimeInDay";
  std::string lightOnParameter = "LightOn";
  engine::Ref<GenerateChildren> generator;  // the room controller; unset: found at start
  engine::Ref<engine::Animator> animator;   // found at start: the one on its own object

  void start() override;
  void lateUpdate() override;
};

// Sets a trigger on an animator when the video player on its own object reaches the end of its video.
class TriggerAtVideoEnd : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TriggerAtVideoEnd>& b);
  engine::Ref<engine::Animator> animator;
  std::string trigger;
  engine::Ref<engine::VideoPlayer> player;  // found at start

  void start() override;
  void onDestroy() override;
  // The video ended.
  void videoEnded();

 private:
  int subscription_ = 0;
};

// Sets a trigger when a finger touches the screen or the primary mouse button goes down; with justOneTime
// only the first time.
class TriggerOnTouch : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TriggerOnTouch>& b);
  std::string trigger;
  bool justOneTime = true;
  engine::Ref<engine::Animator> animator;  // empty: the one on its own object, found on first use
  bool touched = false;                    // it has fired

  void update() override;
};

// Poses its object every frame as the clip at a time: a fraction of the clip's length (SampleAnimation) or
// seconds (SampleAnimationAbsolute). Without a clip nothing is posed.
class SampleAnimation : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SampleAnimation>& b);
  std::shared_ptr<engine::AnimationClip> clip;
  float time = 0;

  void update() override;

 protected:
  void pose(float seconds);

 private:
  std::unique_ptr<engine::Pose> pose_;
};

class SampleAnimationAbsolute : public SampleAnimation {
 public:
  using Base = SampleAnimation;
  static void describe(engine::TypeBuilder<SampleAnimationAbsolute>&) {}
  void update() override;
};

// At creation, gives the animator on its object a copy of its controller of its own.
class DuplicateControllerAnimator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DuplicateControllerAnimator>&) {}
  void awake() override;
};

// Plays the default clip of the clip animation on its own object when the object is placed in a room slot.
class StartAnimationInInstance : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<StartAnimationInInstance>& b);
  void instantiated();
};

}  // namespace game
