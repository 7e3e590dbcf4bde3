/*
 * Loads state-machine controllers from JSON and runs them on an object. Loading flattens nested
 * machines into one state list per layer and turns names into indices; build() then makes parallel
 * run-time arrays of parameter values, layer progress and behaviour instances. Each evaluate()
 * advances the state times, fires clip events, continues or picks a transition, and blends the
 * layers into the shared pose. Those arrays are indexed by position in the controller, so they are
 * valid only for the controller they were built from.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/animation/animation_system.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace engine {

namespace {
// Held in a function-local static so it exists on first use, even when another file registers a
// behaviour during static initialisation.
std::map<std::string, std::function<std::unique_ptr<StateMachineBehaviour>()>>& behaviourTypes() {
  static std::map<std::string, std::function<std::unique_ptr<StateMachineBehaviour>()>> m;
  return m;
}
}  // namespace

void registerStateBehaviour(const std::string& name, std::function<std::unique_ptr<StateMachineBehaviour>()> make) {
  // Registering a name again replaces its factory; instances already made are unaffected.
  behaviourTypes()[name] = std::move(make);
}

namespace {
// The registered behaviours of a state or sub-machine, each given its settings when the data has some.
void makeBehaviours(const std::vector<std::string>& names, const std::vector<Json>& settings,
                    std::vector<std::unique_ptr<StateMachineBehaviour>>& out) {
  // Both vectors share the index i, so a name without a factory is skipped without shifting the
  // settings of the entries after it.
  for (size_t i = 0; i < names.size(); ++i) {
    auto it = behaviourTypes().find(names[i]);
    if (it == behaviourTypes().end()) continue;
    std::unique_ptr<StateMachineBehaviour> b = it->second();
    if (i < settings.size() && settings[i].is_object()) b->configure(settings[i]);
    out.push_back(std::move(b));
  }
}
}  // namespace

// ---- Controller data ----

namespace {
// Reads one layer. Errors are logged and clear ok but reading goes on, so a single load reports as
// many problems as it can find.
struct Reader {
  Resources& res;
  const std::string& file;
  AnimatorLayerData& layer;
  bool ok = true;
  void error(const std::string& m) {
    Log::error(file + ": " + m);
    ok = false;
  }
  // A value that is not a string gives null without an error; a named clip that cannot be loaded
  // fails the whole controller.
  std::shared_ptr<AnimationClip> clip(const Json& j) {
    if (!j.is_string()) return nullptr;
    auto c = res.load<AnimationClip>(j.get<std::string>());
    if (!c) error("clip \"" + j.get<std::string>() + "\" is missing");
    return c;
  }
  // Accepts a bare name or an object with a "type". Entries of another shape are dropped here and
  // in settings() by the same tests, which keeps the two lists aligned.
  std::vector<std::string> names(const Json& j, const char* key) {
    std::vector<std::string> out;
    if (j.contains(key) && j[key].is_array())
      for (auto& n : j[key]) {
        if (n.is_string()) out.push_back(n.get<std::string>());
        else if (n.is_object() && n.contains("type")) out.push_back(n["type"].get<std::string>());
      }
    return out;
  }
  // Alongside names(): each entry given as an object, or null for one given by name.
  std::vector<Json> settings(const Json& j, const char* key) {
    std::vector<Json> out;
    if (j.contains(key) && j[key].is_array())
      for (auto& n : j[key]) {
        if (n.is_string()) out.push_back(nullptr);
        else if (n.is_object() && n.contains("type")) out.push_back(n);
      }
    return out;
  }
  std::vector<std::pair<int, const Json*>> pendingTransitions;  // machine index, transitions array
  std::vector<std::string> pendingDefaults;                     // per machine (-1 is the top)
  // Appends the states of one machine to the layer, then recurses into its sub-machines, and
  // returns the layer-wide index of its default state, or -1 if it holds no state at any depth.
  // The index argument is the machine's place in layer.machines, -1 for the top one.
  int machine(const Json& j, int index) {
    int firstState = static_cast<int>(layer.states.size());
    if (j.contains("states") && j["states"].is_array())
      for (auto& s : j["states"]) {
        AnimatorStateData d;
        d.name = s.value("name", std::string());
        d.speed = s.value("speed", 1.0f);
        d.machine = index;
        if (s.contains("clip")) d.clip = clip(s["clip"]);
        if (s.contains("blendTree")) {
          const Json& b = s["blendTree"];
          d.blendType = b.value("type", std::string("1D")) == "2D" ? 2 : 1;
          if (b.contains("parameter")) d.parameterX = b["parameter"].get<std::string>();
          // The two-name form wins over "parameter" when both are given; with fewer than two names
          // it is ignored.
          if (b.contains("parameters") && b["parameters"].is_array() && b["parameters"].size() >= 2) {
            d.parameterX = b["parameters"][0].get<std::string>();
            d.parameterY = b["parameters"][1].get<std::string>();
          }
          if (b.contains("children"))
            for (auto& c : b["children"]) {
              BlendChild child;
              if (c.contains("clip")) child.clip = clip(c["clip"]);
              child.threshold = c.value("threshold", 0.0f);
              if (c.contains("position") && c["position"].is_array() && c["position"].size() >= 2)
                child.position = Vec2(c["position"][0].get<float>(), c["position"][1].get<float>());
              d.children.push_back(child);
            }
          // The 1D blend in addState() searches neighbouring pairs and needs ascending thresholds.
          // The stable sort leaves children with equal thresholds in data order.
          std::stable_sort(d.children.begin(), d.children.end(),
                           [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
        }
        d.behaviours = names(s, "behaviours");
        d.behaviourSettings = settings(s, "behaviours");
        for (auto& n : d.behaviours)
          if (!behaviourTypes().count(n)) error("state behaviour \"" + n + "\" is not registered");
        layer.states.push_back(std::move(d));
      }
    std::string def = j.value("defaultState", std::string());
    if (j.contains("subStateMachines") && j["subStateMachines"].is_array())
      for (auto& m : j["subStateMachines"]) {
        SubMachineData sm;
        sm.name = m.value("name", std::string());
        sm.behaviours = names(m, "behaviours");
        sm.behaviourSettings = settings(m, "behaviours");
        // Pushed before the recursion so that idx is settled first: nested machines append behind
        // it.
        layer.machines.push_back(sm);
        int idx = static_cast<int>(layer.machines.size()) - 1;
        int d = machine(m, idx);
        // Reached by index and not through a kept reference, because the recursion may have grown
        // the vector and moved its elements.
        layer.machines[idx].defaultState = d;
      }
    // Only remembered here: a transition may name a state or machine that is read later, so names
    // are resolved once the whole layer is in.
    if (j.contains("transitions") && j["transitions"].is_array())
      pendingTransitions.emplace_back(index, &j["transitions"]);
    // Without a matching default name the first state added by this call is used, which may come
    // from a sub-machine when the machine has no states of its own.
    int d = firstState < static_cast<int>(layer.states.size()) ? firstState : -1;
    // Looks through all states read so far in the layer, so the default may sit in a nested
    // machine; among equal names the last one wins.
    for (size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == def) d = static_cast<int>(i);
    return d;
  }
  // States are searched before machines, so a state hides a sub-machine of the same name. A
  // machine resolves to its default state, which is -1 when it is empty.
  int target(const std::string& n) {
    for (size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == n) return static_cast<int>(i);
    for (auto& m : layer.machines)
      if (m.name == n) return m.defaultState;
    return -1;
  }
};

// Leaves m untouched when the word is unknown.
bool parseMode(const std::string& s, ConditionMode& m) {
  static const std::pair<const char*, ConditionMode> names[] = {
      {"If", ConditionMode::If},     {"IfNot", ConditionMode::IfNot},   {"Greater", ConditionMode::Greater},
      {"Less", ConditionMode::Less}, {"Equals", ConditionMode::Equals}, {"NotEqual", ConditionMode::NotEqual}};
  for (auto& [n, v] : names)
    if (s == n) return m = v, true;
  return false;
}
}  // namespace

std::shared_ptr<Resource> AnimatorController::load(Resources& res, const Json& j, const std::string& file) {
  auto c = std::make_shared<AnimatorController>();
  bool ok = true;
  if (j.contains("parameters"))
    for (auto& p : j["parameters"]) {
      AnimatorParameter ap;
      ap.name = p.value("name", std::string());
      std::string t = p.value("type", std::string("Float"));
      // A type word other than these three counts as Float.
      ap.type = t == "Bool"      ? ParameterType::Bool
                : t == "Int"     ? ParameterType::Int
                : t == "Trigger" ? ParameterType::Trigger
                                 : ParameterType::Float;
      if (p.contains("default")) {
        if (p["default"].is_boolean()) ap.defaultValue = p["default"].get<bool>() ? 1 : 0;
        else if (p["default"].is_number()) ap.defaultValue = p["default"].get<float>();
      }
      c->parameters.push_back(ap);
    }
  if (j.contains("layers"))
    for (auto& l : j["layers"]) {
      AnimatorLayerData layer;
      layer.name = l.value("name", std::string("Base Layer"));
      layer.weight = l.value("weight", 1.0f);
      // The reader refers to this local layer and fills it in place; the layer is moved into the
      // controller only after its transitions are resolved.
      Reader r{res, file, layer, true, {}, {}};
      if (l.contains("stateMachine")) {
        int d = r.machine(l["stateMachine"], -1);
        // An empty layer stores 0 here; evaluate() skips layers without states before using the
        // index.
        layer.defaultState = d < 0 ? 0 : d;
      }
      // The pointers lead into the JSON passed to load(), which outlives this loop. Transitions
      // land in one list per layer, those of an outer machine after those of its sub-machines,
      // because machine() records them after recursing.
      for (auto& [m, arr] : r.pendingTransitions)
        for (auto& t : *arr) {
          AnimatorTransition tr;
          std::string from = t.value("from", std::string("any"));
          // The word "any" is taken before names are looked up, so a state with that name cannot
          // be a source.
          tr.from = from == "any" ? -1 : r.target(from);
          tr.to = r.target(t.value("to", std::string()));
          if ((from != "any" && tr.from < 0) || tr.to < 0) {
            r.error("transition " + from + " -> " + t.value("to", std::string()) + ": unknown state");
            continue;
          }
          tr.hasExitTime = t.value("hasExitTime", false);
          tr.exitTime = t.value("exitTime", 1.0f);
          tr.duration = t.value("duration", 0.0f);
          if (t.contains("conditions"))
            for (auto& cj : t["conditions"]) {
              TransitionCondition cond;
              cond.parameter = cj.value("parameter", std::string());
              if (!parseMode(cj.value("mode", std::string("If")), cond.mode)) r.error("condition mode unknown");
              cond.threshold = cj.value("threshold", 0.0f);
              tr.conditions.push_back(cond);
            }
          layer.transitions.push_back(tr);
        }
      ok = ok && r.ok;
      c->layers.push_back(std::move(layer));
    }
  // Checked after the last layer, so problems in every layer are logged before the load is
  // refused.
  if (!ok) return nullptr;
  return c;
}

// ---- Animator ----

void Animator::describe(TypeBuilder<Animator>& b) {
  b.field("controller", &Animator::controller)
      .field("applyRootMotion", &Animator::applyRootMotion)
      .field("speed", &Animator::speed);
}

void Animator::awake() {
  if (!pose_) pose_ = std::make_unique<Pose>(object());
  build();
}
void Animator::onEnable() { world().service<AnimationSystem>().add(this); }
void Animator::onDisable() { world().service<AnimationSystem>().remove(this); }

// Discards all run-time state and makes it anew: one value per parameter, one LayerRun per layer,
// one behaviour list per state and per sub-machine. No state is entered here; current stays -1
// until evaluate() or play().
void Animator::build() {
  // Remembers which controller the arrays belong to, so evaluate() can tell when the field was
  // changed.
  built_ = controller;
  layers_.clear();
  values_.clear();
  if (pose_) pose_->rebind();
  if (!controller) return;
  for (auto& p : controller->parameters) values_.push_back(p.defaultValue);
  for (auto& l : controller->layers) {
    LayerRun run;
    run.weight = l.weight;
    for (auto& s : l.states) {
      std::vector<std::unique_ptr<StateMachineBehaviour>> list;
      makeBehaviours(s.behaviours, s.behaviourSettings, list);
      run.behaviours.push_back(std::move(list));
    }
    for (auto& m : l.machines) {
      std::vector<std::unique_ptr<StateMachineBehaviour>> list;
      makeBehaviours(m.behaviours, m.behaviourSettings, list);
      run.machineBehaviours.push_back(std::move(list));
    }
    layers_.push_back(std::move(run));
  }
  if (layers_.empty()) return;
  layers_[0].weight = 1;  // the first layer always counts fully
}

// Returns the parameter's index in values_, or -1 after a warning. A name is remembered in
// warned_, so a call repeated each frame logs once.
int Animator::param(const std::string& name, const char* what) const {
  if (controller)
    for (size_t i = 0; i < controller->parameters.size(); ++i)
      if (controller->parameters[i].name == name) return static_cast<int>(i);
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.push_back(name);
    Log::warning(std::string("Animator.") + what + ": parameter \"" + name + "\" does not exist on " + object().name());
  }
  return -1;
}

void Animator::setBool(const std::string& n, bool v) {
  // Every parameter type is stored as a float, and the setters do not compare the declared type;
  // bools and triggers use 0 and 1.
  if (int i = param(n, "setBool"); i >= 0) values_[i] = v ? 1 : 0;
}
void Animator::setInteger(const std::string& n, int v) {
  if (int i = param(n, "setInteger"); i >= 0) values_[i] = static_cast<float>(v);
}
void Animator::setFloat(const std::string& n, float v) {
  if (int i = param(n, "setFloat"); i >= 0) values_[i] = v;
}
void Animator::setTrigger(const std::string& n) {
  if (int i = param(n, "setTrigger"); i >= 0) values_[i] = 1;
}
void Animator::resetTrigger(const std::string& n) {
  if (int i = param(n, "resetTrigger"); i >= 0) values_[i] = 0;
}
bool Animator::getBool(const std::string& n) const {
  int i = param(n, "getBool");
  return i >= 0 && values_[i] != 0;
}
int Animator::getInteger(const std::string& n) const {
  int i = param(n, "getInteger");
  // Rounds to the nearest integer instead of cutting off: a stored 2.6 reads as 3.
  return i >= 0 ? static_cast<int>(std::lround(values_[i])) : 0;
}
float Animator::getFloat(const std::string& n) const {
  int i = param(n, "getFloat");
  return i >= 0 ? values_[i] : 0;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }
std::string Animator::layerName(int l) const {
  return controller && l >= 0 && l < static_cast<int>(controller->layers.size()) ? controller->layers[l].name : "";
}
float Animator::layerWeight(int l) const { return l >= 0 && l < layerCount() ? layers_[l].weight : 0; }
// The value set for layer 0 can be read back, but evaluate() blends that layer with weight 1
// regardless.
void Animator::setLayerWeight(int l, float w) {
  if (l >= 0 && l < layerCount()) layers_[l].weight = w;
}

bool Animator::hasState(int l, const std::string& s) const {
  if (!controller || l < 0 || l >= static_cast<int>(controller->layers.size())) return false;
  for (auto& st : controller->layers[l].states)
    if (st.name == s) return true;
  return false;
}

// A blend tree is as long as its longest child: clips of 1 s and 2 s give 2 s. A state without
// clips has length 0, which callers check before dividing. Both indices must be valid.
float Animator::stateLength(int l, int s) const {
  const AnimatorStateData& d = controller->layers[l].states[s];
  if (d.clip) return d.clip->length;
  float len = 0;
  for (auto& c : d.children)
    if (c.clip) len = std::max(len, c.clip->length);
  return len;
}

// Gives an empty info for a bad layer or one not entered yet. During a transition it describes the
// outgoing state. The normalised time is not wrapped: 3 s into a 2 s state gives 1.5.
AnimatorStateInfo Animator::currentState(int l) const {
  AnimatorStateInfo info;
  if (l < 0 || l >= layerCount() || layers_[l].current < 0) return info;
  const LayerRun& r = layers_[l];
  info.name = controller->layers[l].states[r.current].name;
  info.length = stateLength(l, r.current);
  info.normalizedTime = info.length > 0 ? r.time / info.length : 0;
  return info;
}

bool Animator::isInTransition(int l) const { return l >= 0 && l < layerCount() && layers_[l].next >= 0; }

std::shared_ptr<AnimatorController> Animator::instanceController() {
  if (!ownCopy_ && controller) {
    // Copies parameters, layers and transitions; the clips are held by shared pointers and stay
    // shared with the source controller.
    auto copy = std::make_shared<AnimatorController>(*controller);
    copy->setName(controller->name());
    controller = copy;
    built_ = copy;  // same layout: the run-time state stays
    ownCopy_ = true;
  }
  return controller;
}

void Animator::setController(std::shared_ptr<AnimatorController> c) {
  controller = std::move(c);
  // The new controller may be shared, so the next instanceController() call must copy again.
  ownCopy_ = false;
  build();
}

// Makes s the current state and calls the enter callbacks, machine first, then state. It does not
// call exit; callers run exitState() beforehand while the old state is still current. Index and
// time are set before the callbacks, so these already see the new state.
void Animator::enter(int l, int s, float normalizedTime) {
  LayerRun& r = layers_[l];
  const AnimatorLayerData& data = controller->layers[l];
  int prevMachine = r.current >= 0 ? data.states[r.current].machine : -1;
  r.current = s;
  r.time = normalizedTime * stateLength(l, s);
  int m = data.states[s].machine;
  // Moving between two states of the same sub-machine does not count as entering it. The top
  // machine (-1) has no behaviours to call.
  if (m >= 0 && m != prevMachine)
    for (auto& b : r.machineBehaviours[m]) b->onStateMachineEnter(*this, l);
  for (auto& b : r.behaviours[s]) b->onStateEnter(*this, l);
}

void Animator::exitState(int l, int s) {
  for (auto& b : layers_[l].behaviours[s]) b->onStateExit(*this, l);
}

// Jumps without a blend and cancels a running transition. Playing the current state again exits
// and re-enters it, restarting it at the given time. A name that no searched layer has changes
// nothing.
void Animator::play(const std::string& state, int layer, float normalizedTime) {
  if (!controller) return;
  for (int l = 0; l < layerCount(); ++l) {
    if (layer >= 0 && l != layer) continue;
    auto& states = controller->layers[l].states;
    for (size_t s = 0; s < states.size(); ++s)
      if (states[s].name == state) {
        LayerRun& r = layers_[l];
        if (r.next >= 0) r.next = -1;
        if (r.current >= 0) exitState(l, r.current);
        enter(l, static_cast<int>(s), normalizedTime);
        return;
      }
  }
}

// All conditions must hold. An empty list holds, which lets a transition with only an exit time
// pass; a condition on an unknown parameter fails.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (auto& c : t.conditions) {
    int i = -1;
    for (size_t k = 0; k < controller->parameters.size(); ++k)
      if (controller->parameters[k].name == c.parameter) i = static_cast<int>(k);
    if (i < 0) return false;
    float v = values_[i];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v != 0; break;
      case ConditionMode::IfNot: ok = v == 0; break;
      case ConditionMode::Greater: ok = v > c.threshold; break;
      case ConditionMode::Less: ok = v < c.threshold; break;
      case ConditionMode::Equals: ok = v == c.threshold; break;
      case ConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Clears only triggers named by the transition being taken. It runs after all its conditions held,
// so a transition that is turned down leaves its triggers set for others.
void Animator::consume(const AnimatorTransition& t) {
  for (auto& c : t.conditions)
    for (size_t k = 0; k < controller->parameters.size(); ++k)
      if (controller->parameters[k].name == c.parameter && controller->parameters[k].type == ParameterType::Trigger)
        values_[k] = 0;
}

// Adds one state's clips to the pose layer being built, sharing the given weight among the
// children of a blend tree. It must run between beginLayer() and endLayer().
void Animator::addState(int l, int s, float time, float weight) {
  if (weight <= 0) return;
  const AnimatorStateData& d = controller->layers[l].states[s];
  auto local = [&](const AnimationClip& c) {
    // Animator states loop unless their clip is Once or ClampForever.
    WrapMode m = c.wrapMode == WrapMode::Loop || c.wrapMode == WrapMode::PingPong ? c.wrapMode : WrapMode::ClampForever;
    // Stretches each child to the state's length so that all children keep the same phase: 1.5 s
    // into a 2 s state, a 1 s clip is sampled at 0.75 s. For a single clip the factor is 1.
    return wrapTime(time * (stateLength(l, s) > 0 ? c.length / stateLength(l, s) : 1), c.length, m);
  };
  if (d.clip) return pose_->add(*d.clip, local(*d.clip), weight, false);
  if (d.children.empty()) return;
  auto value = [&](const std::string& n) {
    for (size_t k = 0; k < controller->parameters.size(); ++k)
      if (controller->parameters[k].name == n) return values_[k];
    // An unknown parameter places the blend at 0.
    return 0.0f;
  };
  std::vector<float> w(d.children.size(), 0);
  if (d.blendType == 1) {
    float x = value(d.parameterX);
    auto& ch = d.children;
    // Outside the threshold range the nearest end child takes the full weight.
    if (x <= ch.front().threshold) w.front() = 1;
    else if (x >= ch.back().threshold) w.back() = 1;
    else
      for (size_t i = 0; i + 1 < ch.size(); ++i)
        if (x >= ch[i].threshold && x <= ch[i + 1].threshold) {
          // With thresholds 0 and 1 and x = 0.25 the weights are 0.75 and 0.25. Two equal
          // thresholds have no span, and the lower child then takes it all.
          float span = ch[i + 1].threshold - ch[i].threshold;
          float f = span > 0 ? (x - ch[i].threshold) / span : 0;
          w[i] = 1 - f;
          w[i + 1] = f;
          break;
        }
  } else {
    Vec2 p(value(d.parameterX), value(d.parameterY));
    float sum = 0;
    for (size_t i = 0; i < d.children.size(); ++i) {
      Vec2 dv = d.children[i].position - p;
      float d2 = dv.x * dv.x + dv.y * dv.y;
      // Practically on the child's point, where 1 / d2 would blow up. This child gets everything,
      // weights already given to earlier children are cleared, and a sum of 1 makes the division
      // below harmless.
      if (d2 < 1e-8f) {
        std::fill(w.begin(), w.end(), 0.0f);
        w[i] = 1;
        sum = 1;
        break;
      }
      w[i] = 1 / d2;
      sum += w[i];
    }
    // Scales the weights to add up to 1: children at distances 1 and 2 get 1 and 0.25, which
    // become 0.8 and 0.2.
    for (auto& x : w) x /= sum;
  }
  for (size_t i = 0; i < d.children.size(); ++i)
    if (d.children[i].clip) pose_->add(*d.children[i].clip, local(*d.children[i].clip), weight * w[i], false);
}

// Runs one frame in two passes: first every layer moves its time and transitions on, then all
// layers are blended into one pose and root motion is handed out.
void Animator::evaluate(float dt) {
  if (!pose_) pose_ = std::make_unique<Pose>(object());
  // The controller field is public and may be assigned directly; the indices in layers_ and
  // values_ would then no longer fit, so they are rebuilt first.
  if (built_ != controller) build();
  if (!controller) return;
  // Events and behaviours run user code that may destroy this animator; self turns null then, and
  // no member may be touched afterwards.
  Ref<Animator> self(this);
  for (int l = 0; l < layerCount() && self; ++l) {
    const AnimatorLayerData& data = controller->layers[l];
    if (data.states.empty()) continue;
    LayerRun& r = layers_[l];
    // The first frame of a layer enters its default state, so onStateEnter comes here and not in
    // awake(). The clamp keeps the index inside the state list.
    if (r.current < 0) enter(l, std::clamp(data.defaultState, 0, static_cast<int>(data.states.size()) - 1), 0);
    // Time and events.
    auto advance = [&](int s, float& t) {
      const AnimatorStateData& d = data.states[s];
      float from = t;
      // The animator's and the state's speeds multiply: 2 and 0.5 play at normal pace.
      t += dt * speed * d.speed;
      if (d.clip) {
        WrapMode m = d.clip->wrapMode == WrapMode::Loop || d.clip->wrapMode == WrapMode::PingPong
                         ? d.clip->wrapMode
                         : WrapMode::ClampForever;
        // Events are fired for single-clip states only; the clips in a blend tree advance without
        // them.
        fireEvents(*d.clip, m, from, t, false, object());
      }
    };
    float prevNormalized = currentState(l).normalizedTime;
    advance(r.current, r.time);
    // Both sides of a blend keep playing, and each fires its own events.
    if (r.next >= 0) advance(r.next, r.nextTime);
    if (!self) return;
    // Transition in progress.
    if (r.next >= 0) {
      // Blend time counts in plain seconds and ignores both speeds.
      r.transition += dt;
      if (r.transition >= r.duration) {
        int old = r.current;
        // The incoming state keeps the time it gathered during the blend, so its motion does not
        // jump. It becomes current before the exit callback, and its enter callbacks ran when the
        // blend began.
        r.current = r.next;
        r.time = r.nextTime;
        r.next = -1;
        exitState(l, old);
      }
    } else {
      float len = stateLength(l, r.current);
      float nt = len > 0 ? r.time / len : 0;
      // Reached only when no transition was running at the start of this step, so a blend is not
      // interrupted by another transition. The first match in list order is taken, at most one per
      // frame.
      for (auto& t : data.transitions) {
        if (t.from != -1 && t.from != r.current) continue;
        // Without this an any-state transition whose conditions stay true would restart its own
        // target every frame.
        if (t.from == -1 && t.to == r.current) continue;
        if (!t.hasExitTime && t.conditions.empty()) continue;
        // State time grows past the length, so on a looping state the exit time stays met after
        // the first pass: with exitTime 0.75 and a length of 2 s, from 1.5 s onwards.
        if (t.hasExitTime && !(nt >= t.exitTime || (prevNormalized < t.exitTime && nt >= t.exitTime))) continue;
        if (!conditionsHold(t)) continue;
        consume(t);
        // A transition without duration switches at once, so the update callbacks below already go
        // to the new state.
        if (t.duration <= 0) {
          exitState(l, r.current);
          enter(l, t.to, 0);
        } else {
          int cur = r.current;
          // Starts the blend without enter(), which would replace the current state; that one must
          // stay current until the blend ends.
          r.next = t.to;
          r.nextTime = 0;
          r.transition = 0;
          r.duration = t.duration;
          // The next state's behaviours see their enter now; the current one exits when the blend ends.
          int prevMachine = data.states[cur].machine, m = data.states[t.to].machine;
          if (m >= 0 && m != prevMachine)
            for (auto& b : r.machineBehaviours[m]) b->onStateMachineEnter(*this, l);
          for (auto& b : r.behaviours[t.to]) b->onStateEnter(*this, l);
        }
        break;
      }
    }
    // During a blend only the outgoing state's behaviours get updates.
    for (auto& b : r.behaviours[r.current]) b->onStateUpdate(*this, l);
  }
  if (!self) return;
  // Pose.
  bool handler = false;
  // Looked up every frame, so a component with onAnimatorMove that is added or removed later takes
  // effect at the next evaluation.
  for (Component* c : object().components())
    if (c != this && c->type() && c->type()->method("onAnimatorMove")) handler = true;
  // Set before the clips are added and the pose applied, so the pose knows whether root movement
  // is to be extracted.
  pose_->rootMotion = applyRootMotion || handler;
  for (int l = 0; l < layerCount(); ++l) {
    LayerRun& r = layers_[l];
    if (r.current < 0) continue;
    pose_->beginLayer();
    // The share of the incoming state: 0.1 s into a 0.4 s blend gives 0.25, leaving 0.75 for the
    // outgoing one.
    float f = r.next >= 0 && r.duration > 0 ? std::clamp(r.transition / r.duration, 0.0f, 1.0f) : 0;
    addState(l, r.current, r.time, 1 - f);
    if (r.next >= 0) addState(l, r.next, r.nextTime, f);
    // The bottom layer has nothing beneath it to mix with, so it counts fully whatever its stored
    // weight.
    pose_->endLayer(l == 0 ? 1 : r.weight);
  }
  pose_->apply();
  // Published before the handlers run: onAnimatorMove gets no arguments and reads the movement
  // from this field.
  deltaPosition = pose_->deltaPosition;
  if (!pose_->rootMotion) return;
  if (handler) {
    for (Component* c : object().components())
      if (c != this && c->type())
        if (const MethodInfo* m = c->type()->method("onAnimatorMove"))
          world().guardedCall(c, "onAnimatorMove", [&] { m->call(*c, MessageArg()); });
  } else {
    // Added to the local position as it stands now, so moves made by other code are kept.
    transform().setLocalPosition(transform().localPosition() + deltaPosition);
  }
}

}  // namespace engine
