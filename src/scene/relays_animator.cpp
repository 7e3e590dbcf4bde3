/*
 * Connects animators with the rest of the game through small, independent pieces. The state
 * behaviours take their settings from JSON in configure and act when the animator enters or leaves
 * a state: they send messages, write parameters, or hide or destroy the object. The drivers work
 * the other way and push values or triggers into an animator, or poses onto an object, from
 * component callbacks or from methods called by name. A missing animator or player leads to an
 * error line and no action, so one wrongly set-up object does not stop the others.
 */
#include "scene/relays_animator.h"

#include "baby/generate_children.h"
#include "engine/animation/animation.h"
#include "engine/device/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/services/video_player.h"
#include "engine/world.h"

namespace game {

namespace {
// A setting of a state behaviour's data: its value when it has the wanted kind, else an error line naming it.
template <class T>
void setting(const engine::Json& settings, const char* behaviour, const char* key, T& out) {
  // A missing key is no error: the member keeps its default.
  if (!settings.is_object() || !settings.contains(key)) return;
  try {
    // Enums are stored as numbers and cast without a range check, so code that switches on them
    // needs a default case. When get throws, nothing has been assigned and the old value stays.
    if constexpr (std::is_enum_v<T>) out = static_cast<T>(settings[key].get<int>());
    else out = settings[key].get<T>();
  } catch (const std::exception&) {
    engine::Log::error(std::string(behaviour) + ": the setting \"" + key +
                       "\" has the wrong kind: " + settings[key].dump());
  }
}

// The configured animator, else the one `find` gives (kept for the next use); an error line naming the
// relay's object when there is none.
template <class F>
engine::Animator* animatorOf(engine::Ref<engine::Animator>& configured, const engine::Component& relay, F find) {
  // The search runs just while the reference is empty. If it finds nothing, the next call searches
  // again and logs again.
  if (!configured) configured = engine::Ref<engine::Animator>(find());
  if (!configured) engine::Log::error(relay.typeName() + " on " + relay.object().path() + ": no animator to drive");
  return configured.get();
}
}  // namespace

// ---- State behaviours ----

void SendMessageInBehaviour::configure(const engine::Json& settings) {
  setting(settings, "SendMessageInBehaviour", "messageType", type);
  setting(settings, "SendMessageInBehaviour", "paramType", paramType);
  setting(settings, "SendMessageInBehaviour", "param", param);
  setting(settings, "SendMessageInBehaviour", "messageOnEntering", messageOnEntering);
  setting(settings, "SendMessageInBehaviour", "messageOnExiting", messageOnExiting);
}

void SendMessageInBehaviour::send(engine::Animator& animator, const std::string& message) const {
  // An empty name is how a state says that it has nothing to send on entering or on exiting.
  if (message.empty()) return;
  engine::MessageArg arg;
  // For the other parameter types arg stays empty and the text in param is not used.
  if (paramType == MessageParamType::String) arg = param;
  engine::World& w = animator.world();
  engine::Object* o = &animator.object();
  switch (type) {
    case MessageType::Downward: w.broadcast(o, message, arg, true); break;
    case MessageType::Upward: w.sendUpwards(o, message, arg, true); break;
    // Reaches the animator's own object alone, and also catches a number from the settings that
    // matches no message type.
    default: w.send(o, message, arg, true); break;
  }
}

void ChangeFloatParameterBehaviour::configure(const engine::Json& settings) {
  setting(settings, "ChangeFloatParameterBehaviour", "changeMode", changeMode);
  setting(settings, "ChangeFloatParameterBehaviour", "parameter", parameter);
  setting(settings, "ChangeFloatParameterBehaviour", "value", value);
}

void ChangeFloatParameterBehaviour::onStateEnter(engine::Animator& animator, int) {
  // changeMode selects one of the two moments, so a state that should write on both entering and
  // leaving needs two of these behaviours.
  if (changeMode == ChangeMode::OnEntering) animator.setFloat(parameter, value);
}

void ChangeFloatParameterBehaviour::onStateExit(engine::Animator& animator, int) {
  if (changeMode == ChangeMode::OnExiting) animator.setFloat(parameter, value);
}

void RandomAnimationClips::configure(const engine::Json& settings) {
  setting(settings, "RandomAnimationClips", "parameterName", parameterName);
  setting(settings, "RandomAnimationClips", "numberOfAnimations", numberOfAnimations);
}

void RandomAnimationClips::onStateMachineEnter(engine::Animator& animator, int) {
  // Seeded at the first draw, so that loading a scene draws nothing from the process's seed source.
  if (!random_) random_ = engine::Random::fromClock();
  // Drawn on entry to the state machine, not to each state in it, so the choice holds until the
  // machine is entered again.
  animator.setInteger(parameterName, random_->next(numberOfAnimations));
}

void DestroyAfter::configure(const engine::Json& settings) {
  setting(settings, "DestroyAfter", "timeForDestroy", timeForDestroy);
}

void DestroyAfter::onStateExit(engine::Animator& animator, int) {
  // The object lives on for timeForDestroy; a speed of 0 freezes it in its present pose, so that
  // the next state does not play in the meantime.
  animator.speed = 0;
  animator.world().destroy(&animator.object(), timeForDestroy);
}

void HideAfter::onStateExit(engine::Animator& animator, int) { animator.object().setActive(false); }

// ---- Drivers ----

void SetBoolInAnimator::describe(engine::TypeBuilder<SetBoolInAnimator>& b) {
  b.field("parameter", &SetBoolInAnimator::parameter)
      .field("startingValue", &SetBoolInAnimator::startingValue)
      .field("animator", &SetBoolInAnimator::animator)
      .field("started", &SetBoolInAnimator::started)
      .method("SetParameter", &SetBoolInAnimator::SetParameter);
}

void SetBoolInAnimator::setup() {
  if (started) return;
  // Set before the lookup, so the starting value is applied once and a missing animator is
  // reported once instead of at each SetParameter.
  started = true;
  animator = engine::Ref<engine::Animator>(getComponent<engine::Animator>());
  if (!animator) {
    engine::Log::error("SetBoolInAnimator on " + object().path() + ": no animator on its object");
    return;
  }
  // Any other starting value leaves the parameter as the animator's controller has it.
  if (startingValue == StartingValue::Enabled) animator->setBool(parameter, true);
  else if (startingValue == StartingValue::Disabled) animator->setBool(parameter, false);
}

void SetBoolInAnimator::SetParameter(bool value) {
  // The call may come before the component has been set up. Running setup first writes the
  // starting value before the requested one; the other way round, the starting value would
  // overwrite it later.
  setup();
  if (engine::Animator* a = animator.get()) a->setBool(parameter, value);
}

void AnimatorParameter::describe(engine::TypeBuilder<AnimatorParameter>& b) {
  b.field("parameter", &AnimatorParameter::parameter)
      .field("animator", &AnimatorParameter::animator)
      .method("SetBool", &AnimatorParameter::SetBool);
}

void AnimatorParameter::SetBool(bool value) {
  if (engine::Animator* a = animatorOf(animator, *this, [&] { return getComponent<engine::Animator>(); }))
    a->setBool(parameter, value);
}

void SetTriggerOnEnable::describe(engine::TypeBuilder<SetTriggerOnEnable>& b) {
  b.field("triggerId", &SetTriggerOnEnable::triggerId);
}

void SetTriggerOnEnable::onEnable() {
  // Runs each time the component is enabled, so hiding the object and showing it again sets the
  // trigger once more.
  if (auto* a = getComponent<engine::Animator>()) a->setTrigger(triggerId);
  else engine::Log::error("SetTriggerOnEnable on " + object().path() + ": no animator on its object");
}

void DoWithBoolInAnimator::describe(engine::TypeBuilder<DoWithBoolInAnimator>& b) {
  b.field("animator", &DoWithBoolInAnimator::animator)
      .field("boolParam", &DoWithBoolInAnimator::boolParam)
      .field("whenTrue", &DoWithBoolInAnimator::whenTrue)
      .field("whenFalse", &DoWithBoolInAnimator::whenFalse)
      .method("Do", &DoWithBoolInAnimator::Do);
}

void DoWithBoolInAnimator::Do() {
  engine::Animator* a =
      animatorOf(animator, *this, [&] { return object().getComponentInParent<engine::Animator>(true); });
  if (!a) return;
  // The parameter is read at the moment of the call, and exactly one of the two events is raised.
  if (a->getBool(boolParam)) whenTrue.raise();
  else whenFalse.raise();
}

void ControlTimeAnimator::describe(engine::TypeBuilder<ControlTimeAnimator>& b) {
  b.field("timeParameter", &ControlTimeAnimator::timeParameter)
      .field("lightOnParameter", &ControlTimeAnimator::lightOnParameter)
      .field("generator", &ControlTimeAnimator::generator)
      .field("animator", &ControlTimeAnimator::animator);
}

void ControlTimeAnimator::start() {
  // Replaces whatever was configured with the animator on the own object. The generator is treated
  // differently: a configured one is kept, and the scene is searched only without it.
  animator = engine::Ref<engine::Animator>(getComponent<engine::Animator>());
  if (!generator) generator = engine::Ref<GenerateChildren>(world().findObjectOfType<GenerateChildren>());
  if (!animator) engine::Log::error("ControlTimeAnimator on " + object().path() + ": no animator on its object");
  if (!generator) engine::Log::error("ControlTimeAnimator on " + object().path() + ": no room controller in the scene");
}

void ControlTimeAnimator::lateUpdate() {
  engine::Animator* a = animator.get();
  GenerateChildren* g = generator.get();
  // Silent, because start has already reported what is missing and this runs every frame.
  if (!a || !g) return;
  // Turns seconds into a fraction of a day, which has 86400: 21600 gives 0.25 and 43200 gives 0.5.
  // An empty parameter name switches that output off.
  if (!timeParameter.empty()) a->setFloat(timeParameter, g->getSeconds(false) / 86400.0f);
  if (!lightOnParameter.empty()) a->setBool(lightOnParameter, g->lighted);
}

void TriggerAtVideoEnd::describe(engine::TypeBuilder<TriggerAtVideoEnd>& b) {
  b.field("animator", &TriggerAtVideoEnd::animator)
      .field("trigger", &TriggerAtVideoEnd::trigger)
      .field("player", &TriggerAtVideoEnd::player);
}

void TriggerAtVideoEnd::start() {
  player = engine::Ref<engine::VideoPlayer>(getComponent<engine::VideoPlayer>());
  if (!player) {
    engine::Log::error("TriggerAtVideoEnd on " + object().path() + ": no video player on its object");
    return;
  }
  // The callback captures this, so the subscription is kept for onDestroy to remove; a video
  // ending later would otherwise call into a destroyed component.
  subscription_ = player->loopPointReached.add([this](engine::VideoPlayer&) { videoEnded(); });
}

void TriggerAtVideoEnd::onDestroy() {
  // The player can be gone first, and its list of callbacks with it.
  if (engine::VideoPlayer* p = player.get(); p && subscription_) p->loopPointReached.remove(subscription_);
}

void TriggerAtVideoEnd::videoEnded() {
  // Here the animator has to be configured: no search is made on the object, which carries the
  // video player.
  if (engine::Animator* a = animator.get()) a->setTrigger(trigger);
  else engine::Log::error("TriggerAtVideoEnd on " + object().path() + ": no animator to set \"" + trigger + "\" on");
}

void TriggerOnTouch::describe(engine::TypeBuilder<TriggerOnTouch>& b) {
  b.field("trigger", &TriggerOnTouch::trigger)
      .field("justOneTime", &TriggerOnTouch::justOneTime)
      .field("animator", &TriggerOnTouch::animator)
      .field("touched", &TriggerOnTouch::touched);
}

void TriggerOnTouch::update() {
  auto& input = world().service<engine::Input>();
  // Counts any finger on the screen or a fresh press of mouse button 0, wherever it lands; no hit
  // test on this object is made.
  if (input.touchCount() == 0 && !input.getMouseButtonDown(0)) return;
  // With justOneTime off, a finger held down sets the trigger again on every update.
  if (justOneTime && touched) return;
  touched = true;
  if (engine::Animator* a = animatorOf(animator, *this, [&] { return getComponent<engine::Animator>(); }))
    a->setTrigger(trigger);
}

void SampleAnimation::describe(engine::TypeBuilder<SampleAnimation>& b) {
  b.field("clip", &SampleAnimation::clip).field("time", &SampleAnimation::time);
}

void SampleAnimation::pose(float seconds) {
  if (!clip) return;
  // Built at the first use and reused, so sampling in each update does not create a new pose for
  // the object every time.
  if (!pose_) pose_ = std::make_unique<engine::Pose>(object());
  pose_->writeDirect(*clip, seconds);
}

void SampleAnimation::update() {
  // Here time is a fraction of the clip: 0.25 of a clip 4 seconds long shows the pose at 1 second.
  if (clip) pose(time * clip->length);
}

// The same field is taken as seconds, so the clip's length plays no part; a missing clip is caught
// in pose.
void SampleAnimationAbsolute::update() { pose(time); }

void DuplicateControllerAnimator::awake() {
  if (auto* a = getComponent<engine::Animator>()) a->instanceController();
  else engine::Log::error("DuplicateControllerAnimator on " + object().path() + ": no animator on its object");
}

void StartAnimationInInstance::describe(engine::TypeBuilder<StartAnimationInInstance>& b) {
  b.method("instantiated", &StartAnimationInInstance::instantiated);
}

void StartAnimationInInstance::instantiated() {
  // Plays the clip component, engine::Animation, and not the state-driven Animator that the other
  // relays work on.
  if (auto* a = getComponent<engine::Animation>()) a->play();
  else engine::Log::error("StartAnimationInInstance on " + object().path() + ": no clip animation on its object");
}

}  // namespace game
