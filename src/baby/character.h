#pragma once
// Character: the clip queue of one character made of several models (the body, the master model, and
// what it wears), each with its own clip animation holding clips of the same names. The head of the queue
// plays on every registered model at once, cross-fading from what played before. Only the master model's
// clip ends move the queue on; when it runs empty the plug-ins (CharacterModifier, on the same object) are
// asked for a new clip, and the baby's behaviour answers with a pending append that runs at the end of the
// frame (the late update), so several choices in one frame collapse into the last one.
//
// Clip names: "" stands for none; none, a name a model lacks and the model's default clip all show the
// model's default clip. A name is normal for a model unless it is none, a deformation or the name of that
// model's default clip; a normal name tells the plug-ins of its start and joins the clip's states on every
// model, also on one that lacks the clip and shows its default clip instead. The default clip itself gets
// no clip-end event. A name listed in `aliasAnimations` that is requested right after itself plays its duplicate
// (name + `aliasSuffix`) so that it cross-fades from itself; the duplicate is chosen once per clip for all
// models, so garments stay in step with the body.
//
// The master model's clips carry the clip-end event "StopAnimationInternal" (the master as argument) at
// their length, each clip once; the master gets its own copies of its clips for that, so shared clip
// resources stay untouched. RouteStopAnimation relays the event from a master model on another object.
//
// Deformations are named additive clips frozen at a point: value -1..1 selects the point from start to
// end, below -1 switches the deformation off.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/message.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/render_codecs.h"

namespace game {

class CharacterDeformations;
class CharacterModifier;

class Character : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Character>& b);

  // The kind of scene a character belongs to; plug-ins match against it.
  enum class Environment { None = 0, Nursery = 1, Room = 2, Outdoor = 3 };
  // The record of the message "registerClip": a clip of a model that is to carry the clip-end event.
  struct RegisterClip : engine::MessagePayload {
    engine::Ref<engine::Animation> animation;
    std::shared_ptr<engine::AnimationClip> clip;
  };

  // ---- Configured ----
  float defaultBlendTime = 0.2f;  // the fade of a request whose fade is -1 or less
  engine::Ref<CharacterDeformations> deformator;
  Environment environment = Environment::Nursery;
  engine::Ref<engine::Animation> animationBaby;  // the master model
  std::string aliasSuffix = "_duplicate";
  std::vector<std::string> aliasAnimations;

  // ---- Run time ----
  std::vector<engine::Ref<CharacterModifier>> modifiers;   // in descending priority
  std::vector<engine::Ref<engine::Animation>> animations;  // the registered models
  std::map<std::string, float> deformations;
  // The clip queue, kept in step: name, fade and start time; the head is the clip playing.
  std::deque<std::string> animationsQueue;
  std::deque<float> animationBlendsQueue;
  std::deque<float> animationTimesQueue;
  engine::Ref<engine::AnimationState> currentState;  // the last one set up on a model other than the master
  std::vector<engine::Ref<engine::AnimationState>> currentStates;  // the current clip's, one per model
  bool firstAnimation = true;  // the next clip is the first: it starts without cross-fade
  std::map<std::string, std::string> aliasAnimationMap;
  engine::Event<> animationEnded;                      // the head clip ended or was ended
  engine::Event<const std::string&> animationStarted;  // a clip was set up on all models
  std::string lastName;                                // the name last set up (after aliasing)
  // The pending end-of-frame append.
  std::string appendName;
  float appendFadeTime = -1, appendTime = 0;
  bool appendFast = false, doAppend = false;

  // ---- Models ----
  void addModel(engine::Animation* model, bool starting);
  // The model keeps playing whatever it played.
  void removeModel(engine::Animation* model);

  // ---- The queue ----
  // Queues now; a fade of -1 or less means defaultBlendTime.
  void appendAnimation(const std::string& name, float fadeTime, float time, bool fast);
  // Sets the pending end-of-frame append, replacing a pending one.
  void appendAnimationOnce(const std::string& name, float fadeTime, float time, bool fast);
  // Queues with the fade as given; a lone entry starts at once unless fast.
  void addAnimationToStack(const std::string& name, float fade, float time, bool fast);
  void resetAnimations(bool fade);
  // Freezes the clips in progress, empties the queue and asks the plug-ins for a new clip.
  void emptyAnimationStack();
  // Ends the head clip and starts the next (or asks for one).
  void changeAnimationInStack();
  // The clip-end event: moves the queue on when it comes from the master model.
  void StopAnimationInternal(engine::Animation* model);
  // Gives a clip of the master model its clip-end event (once per clip).
  void registerClip(const RegisterClip& reg);

  // The name at the head of the queue, "" when none.
  std::string currentAnimation() const { return animationsQueue.empty() ? std::string() : animationsQueue.front(); }
  // The current time of currentState, 0 when none.
  float time() const;
  // The length of the clip on the first model that has it, 0 when none has it.
  float animationLength(const std::string& name) const;
  // True disables, false enables every model's clip animation.
  void setPause(bool pause);

  void deform(const std::string& name, float value);
  float getDeform(const std::string& name) const;

  void start() override;
  void lateUpdate() override;

 private:
  void setupAnimations(const std::string& name, float fade, float time);
  void setupAnimation(engine::Animation& model, const std::string& used, float fade, float time, bool starting);
  // The name to show for a requested one (the duplicate after itself); updates lastName.
  std::string resolveAlias(const std::string& name);
  bool isNormal(const engine::Animation& model, const std::string& name) const;
  bool isDeformation(const std::string& name) const;
  void applyDeformation(engine::Animation& model, const std::string& name, float value);
  void popHead();
  template <class F>
  void eachModifier(F&& f);

  std::set<const engine::AnimationClip*> registeredClips_;
  bool started_ = false;
};

// Relays the clip-end event from a master model whose object does not carry the character.
class RouteStopAnimation : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<RouteStopAnimation>& b);
  engine::Ref<Character> character;
  void StopAnimationInternal(engine::Animation* model);
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::Character::Environment> : CopyByValue<game::Character::Environment> {
  using V = game::Character::Environment;
  static bool read(const Json& j, V& v, LoadContext& ctx) {
    static constexpr std::array<std::pair<std::string_view, V>, 4> names{
        {{"None", V::None}, {"Nursery", V::Nursery}, {"Room", V::Room}, {"Outdoor", V::Outdoor}}};
    if (!readEnumByName(j, v, names, ctx)) return false;
    if (static_cast<int>(v) < 0 || static_cast<int>(v) > 3)
      return ctx.error("expected None (0), Nursery (1), Room (2) or Outdoor (3)"), false;
    return true;
  }
};
}  // namespace engine
