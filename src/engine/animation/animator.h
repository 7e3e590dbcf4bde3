#pragma once
// The state-machine animator and its controller (data kind "animatorController").
// Transitions are checked once per frame per layer, any-state transitions first, then the current state's
// in data order; the first whose conditions hold (and exit time, when it has one) is taken. A transition
// without exit time needs at least one condition. Triggers stay set until a transition consumes them or
// they are reset. An unknown parameter name is one warning line (once per name) and has no effect.
// 1D blend trees blend the two children around the parameter; 2D trees weight children by inverse squared
// distance (a child at the point takes it all). Sub-state machines are flattened: a transition to a
// sub-machine's name enters its default state and calls its behaviours' onStateMachineEnter.
// Root motion (applyRootMotion, or an onAnimatorMove method on the object): the root's localPosition
// curves move the object by deltaPosition instead of being written; a component method onAnimatorMove,
// when present, is called instead of applying it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/component.h"

namespace engine {

template <class T>
class TypeBuilder;
class Animator;

// Behaviours attached to states in the controller data by registered name.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void onStateEnter(Animator&, int layer) {}
  virtual void onStateUpdate(Animator&, int layer) {}
  virtual void onStateExit(Animator&, int layer) {}
  virtual void onStateMachineEnter(Animator&, int layer) {}
  // The entry's own settings, once after creation, when the controller data gives the behaviour as an object
  // ({"type": name, ...}); a behaviour given by name alone keeps its defaults.
  virtual void configure(const Json& settings) {}
};
// Registers a behaviour class under a name (process-wide; the name is what controller data uses).
void registerStateBehaviour(const std::string& name, std::function<std::unique_ptr<StateMachineBehaviour>()> make);
template <class T>
void registerStateBehaviour(const std::string& name) {
  registerStateBehaviour(name, [] { return std::unique_ptr<StateMachineBehaviour>(new T()); });
}

enum class ParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Float;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};
struct TransitionCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};
struct AnimatorTransition {
  int from = -1;  // -1: any state
  int to = -1;
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalised
  float duration = 0;  // seconds
};
struct BlendChild {
  std::shared_ptr<AnimationClip> clip;
  float threshold = 0;
  Vec2 position{0};
};
struct AnimatorStateData {
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  int blendType = 0;  // 0: single clip, 1: 1D tree, 2: 2D tree
  std::string parameterX, parameterY;
  std::vector<BlendChild> children;
  float speed = 1;
  std::vector<std::string> behaviours;
  std::vector<Json> behaviourSettings;  // per behaviour: its data object, or null for a bare name
  int machine = -1;                     // the sub-state machine it belongs to (-1: the layer's top machine)
};
struct SubMachineData {
  std::string name;
  int defaultState = -1;
  std::vector<std::string> behaviours;
  std::vector<Json> behaviourSettings;  // per behaviour: its data object, or null for a bare name
};
struct AnimatorLayerData {
  std::string name;
  float weight = 1;
  int defaultState = 0;
  std::vector<AnimatorStateData> states;
  std::vector<SubMachineData> machines;
  std::vector<AnimatorTransition> transitions;
};

class AnimatorController : public Resource {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayerData> layers;
  // Loader of {"kind": "animatorController", ...}; clips by resource name.
  static std::shared_ptr<Resource> load(Resources& res, const Json& j, const std::string& file);
};

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;
  float length = 0;
  bool is(const std::string& n) const { return name == n; }
};

class Animator : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<Animator>& b);
  std::shared_ptr<AnimatorController> controller;  // data: "controller"
  bool applyRootMotion = false;
  float speed = 1;
  Vec3 deltaPosition{0};  // root motion of the last evaluation

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  void setBool(const std::string& name, bool v);
  void setInteger(const std::string& name, int v);
  void setFloat(const std::string& name, float v);
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  bool getBool(const std::string& name) const;
  int getInteger(const std::string& name) const;
  float getFloat(const std::string& name) const;

  int layerCount() const;
  std::string layerName(int layer) const;
  float layerWeight(int layer) const;
  void setLayerWeight(int layer, float w);
  // Jumps to the state (on the given layer, or the first layer that has it) at a normalised time.
  void play(const std::string& state, int layer = -1, float normalizedTime = 0);
  bool hasState(int layer, const std::string& state) const;
  AnimatorStateInfo currentState(int layer) const;
  bool isInTransition(int layer) const;
  // A copy of the controller owned by this animator alone (made on first call).
  std::shared_ptr<AnimatorController> instanceController();
  // Swaps the controller: parameters back to their defaults, every layer in its default state.
  void setController(std::shared_ptr<AnimatorController> c);
  // One frame: called by the animation phase.
  void evaluate(float dt);

 private:
  struct LayerRun {
    int current = -1, next = -1;
    float time = 0, nextTime = 0;  // seconds in the state
    float transition = 0, duration = 0;
    float weight = 1;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> machineBehaviours;
  };
  void build();
  int param(const std::string& name, const char* what) const;
  float stateLength(int layer, int state) const;
  void enter(int layer, int state, float normalizedTime);
  void exitState(int layer, int state);
  bool conditionsHold(const AnimatorTransition& t) const;
  void consume(const AnimatorTransition& t);
  void addState(int layer, int state, float time, float weight);
  std::vector<float> values_;
  std::vector<LayerRun> layers_;
  std::unique_ptr<Pose> pose_;
  std::shared_ptr<AnimatorController> built_;
  bool ownCopy_ = false;
  mutable std::vector<std::string> warned_;
};

}  // namespace engine
