#pragma once
// The animation graph: nodes configured under the baby's behaviour that produce clip names one at a time.
// Each node keeps its own position in its sequence across calls: a parent pulls names from its children
// as it needs them, a child that has yielded part of its names continues with the next ones, and a child
// whose sequence ended yields nothing more until it is reset. Conditions are evaluated when the sequence
// reaches them, with the record at that moment.
//
// Every kind's sequence starts with the node's transition part (the `transition` node's names, once, when
// `doTransition` says so and this is not the very first clip). Kinds:
//   List      per pass one element, chosen at random: the same again with chance 1 - changeFactor
//   Select    one branch, chosen by `playFirst` when the sequence reaches it and kept until a reset
//   Sequence  the strings in order, then every name of each node in order
//   GrowthEvent  the names of its current node, which a growth message may swap for another
// With `loop` a node repeats its pass for ever. A looping pass that yields no name would repeat without
// end: the node ends instead and reports it once, as it does for a list without elements and for a node
// asked for its next name while it is choosing one (a graph that leads back to itself).
//
// A reset (every restart of the behaviour resets the root) starts the sequence again when `doReset` holds,
// resets the transition node when `doResetTransition` holds and the child nodes when `propagateReset`
// holds; missing conditions count true, and a node is reset at most once per reset of the graph (a graph
// that leads back to a node does not reset it again). Conditions are judged at the moment of the reset.
// A set-up node whose whole subtree has no reset conditions (and no growth-event node) does not depend on
// the record when it is reset: a reset that reaches it waits until the node is next used, and reaches the
// nodes below it only as they are used in turn (or looked at on their own), so a reset costs only what the
// following choice walks through. The graph's links and reset conditions are taken as fixed from the
// set-up on. A choice after a reset mostly runs down selections that the reset reached this way: a parent
// takes such a chain in one loop, each selection applying its waiting reset and starting its pass in one
// stretch, with the same result as step by step.
#include <cstdint>
#include <string>
#include <vector>

#include "baby/animation_boolean.h"
#include "baby/growth_event_simple.h"
#include "engine/component.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class CharacterComplexAnimation : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CharacterComplexAnimation>& b);
  CharacterComplexAnimation() = default;

  // ---- Configured ----
  std::string animationReference;  // announced with "highLevelAnimationEndedUp" at the end of each pass
  engine::Ref<CharacterComplexAnimation> transition;
  engine::Ref<AnimationBoolean> doTransition;
  bool invertDoTransition = false;
  engine::Ref<AnimationBoolean> doReset;
  engine::Ref<AnimationBoolean> doResetTransition;
  engine::Ref<AnimationBoolean> propagateReset;
  bool loop = false;

  // ---- Run time ----
  engine::Ref<CharacterBase> characterBase;
  // The first reset always starts the sequences; `propagate` is propagateReset's result at the last reset;
  // `transitionPlayed`: the transition part has finished since the last reset.
  bool firstReset() { return flushReset(), firstReset_; }
  bool propagate() { return flushReset(), propagate_; }
  bool transitionPlayed() { return flushReset(), transitionPlayed_; }

  // The node has started producing names since its last reset.
  bool isActive() { return flushReset(), isActive_; }
  void setIsActive(bool value) {
    flushReset();
    isActive_ = value;
  }
  virtual void reset();
  virtual void onSetup() {}
  virtual void animationEnded();

  // The next name of the node's sequence, or null when it has ended. The name stays valid while the
  // graph's configuration is unchanged.
  const std::string* getAnimation();
  // The next name of the transition part, or null.
  const std::string* getBaseAnimation() { return flushReset(), transitionPart(); }
  // A condition for this node's behaviour (found among the parents when not set), `std` when missing.
  [[gnu::always_inline]] bool fastEvaluation(AnimationBoolean* boolean, bool std) {
    return boolean ? judge(*boolean, std) : std;
  }
  // characterBase = c, onSetup(), reset().
  void setup(CharacterBase* c);

 protected:
  // The node's own sequence, resumed where it stopped; null at its end. The base node's is its transition
  // part alone.
  virtual const std::string* animations() { return transitionPart(); }
  // getBaseAnimation once the node's resets are applied, as they are in its sequence.
  const std::string* transitionPart() {
    if (baseEnumerator == TransitionPart::Done) return nullptr;
    if (baseEnumerator == TransitionPart::Start && !doTransition) {  // the part is empty
      isActive_ = true;
      baseEnumerator = TransitionPart::Done;
      return nullptr;
    }
    return playTransitionPart();
  }
  // Puts the node's own sequence back to its beginning.
  virtual void restartSequence() {}
  // Each kind resets its child nodes here when `propagate` is set (resetChild).
  virtual void onReset(unsigned long epoch) {}
  // The child nodes of the kind, for the set-up's look at the subtree.
  virtual void childNodes(std::vector<CharacterComplexAnimation*>& out) {}
  // Whether the node's own reset reads nothing but its reset conditions (a growth-event node's state is
  // also read directly, so it applies its resets at once).
  virtual bool resetsLazily() const { return true; }
  void resetChild(CharacterComplexAnimation* child, unsigned long epoch) {
    if (!child || child->lastEpoch_ >= epoch) return;
    if (!child->lazy_) return child->applyReset(epoch);
    // Nothing of its reset depends on the moment: it may wait for the child's next use. From a parent
    // that is not lazy the reset enters the lazy part of the graph here. A lazy parent applies its latest
    // reset, so a child that has no other lazy parent has learnt all it would ask for (catchUp).
    if (epoch > child->pendingEpoch_) child->pendingEpoch_ = epoch;
    if (!lazy_) ++lazyResetsStarted_;
    else if (child->soleLazyParent_ == this) child->caughtUpAt_ = lazyResetsStarted_;
  }
  void resetChildren(const std::vector<engine::Ref<CharacterComplexAnimation>>& list, unsigned long epoch);
  // Applies a reset that reached this node and is still waiting.
  void flushReset() {
    if (lazy_ && caughtUpAt_ != lazyResetsStarted_) catchUp();
    if (pendingEpoch_ > lastEpoch_) applyReset(pendingEpoch_);
  }
  // The start of getAnimation for a node whose reset and transition part read nothing (no reset
  // conditions, no transition node or condition) when a reset reached it and waits: applies the base
  // node's part of that reset (the kind resets its children itself, with `epoch`) and marks the sequence as
  // started, with its transition part done. False, with nothing done, for any other node or state.
  bool enterAfterWaitingReset(unsigned long& epoch, unsigned& resets) {
    if (lazy_ && caughtUpAt_ != lazyResetsStarted_) catchUp();  // as flushReset begins
    if (pendingEpoch_ <= lastEpoch_ || busy_) return false;
    if ((doReset && !firstReset_) || transition || doTransition || propagateReset) return false;
    epoch = lastEpoch_ = pendingEpoch_;
    resets = ++resets_;
    enumerator = Sequence::Running;
    baseEnumerator = TransitionPart::Done;
    isActive_ = busy_ = propagate_ = true;
    firstReset_ = transitionPlayed_ = false;
    return true;
  }
  // The end of getAnimation: a sequence that gave no name, and was not reset meanwhile, has ended.
  const std::string* leave(const std::string* name, unsigned resets) {
    busy_ = false;
    if (!name && resets == resets_) enumerator = Sequence::Ended;
    return name;
  }
  // Passes that yielded no name under `loop` end the node.
  const std::string* emptyLoop();
  // The next clip name of a child node (none: null), marking the current pass as having yielded one.
  const std::string* yieldFrom(CharacterComplexAnimation* child);
  // The end of a pass: true with `result` set when the node stops here (not looping, or a looping pass that
  // yielded nothing), false when the caller starts the next pass.
  bool endPass(const std::string*& result, bool yielded) {
    animationEnded();
    if (!loop) return result = nullptr, true;
    if (!yielded) return result = emptyLoop(), true;
    return false;
  }
  bool passYielded_ = false;  // the current pass has given a clip name
  bool propagate_ = false;    // propagate(), read where the reset is being applied
  void report(const std::string& what);
  CharacterBase* behaviour();
  // fastEvaluation of a condition that is set (inlined: it is most of a selection's step in a walk).
  [[gnu::always_inline]] bool judge(AnimationBoolean& boolean, bool std) {
    const CharacterBase* c = characterBase.get();
    if (!c && !(c = behaviour())) return std;
    return boolean.evaluate(c->record(), c->oldRecord());
  }
  void setupChild(CharacterComplexAnimation* child);
  void setupChildren(const std::vector<engine::Ref<CharacterComplexAnimation>>& list);

  // The kind a parent's walk takes in its own loop (nextInWalk) instead of through getAnimation.
  enum class NodeKind : std::uint8_t { Other, Selection };
  explicit CharacterComplexAnimation(NodeKind kind) : kind_(kind) {}
  const NodeKind kind_ = NodeKind::Other;
  static bool isSelection(const CharacterComplexAnimation* node) { return node->kind_ == NodeKind::Selection; }

  enum class Sequence : std::uint8_t { Fresh, Running, Ended };
  enum class TransitionPart : std::uint8_t { Start, Playing, Done };
  Sequence enumerator = Sequence::Fresh;
  TransitionPart baseEnumerator = TransitionPart::Start;

 private:
  void applyReset(unsigned long epoch);
  const std::string* playTransitionPart();
  // The resets that reached a lazy parent reach this node too: the latest of them becomes pending here.
  void catchUp();
  // The latest reset that reached this node, applied or waiting.
  unsigned long latestReset() {
    if (lazy_ && caughtUpAt_ != lazyResetsStarted_) catchUp();
    return pendingEpoch_ > lastEpoch_ ? pendingEpoch_ : lastEpoch_;
  }

  bool firstReset_ = true, transitionPlayed_ = false, isActive_ = false;
  bool busy_ = false, settingUp_ = false, reported_ = false;
  bool lazy_ = false;  // set up with a subtree that reads no record when reset
  unsigned resets_ = 0;
  unsigned long lastEpoch_ = 0;     // the last reset of the graph applied here
  unsigned long pendingEpoch_ = 0;  // a later one that reached this node and waits for its next use
  // A lazy node's lazy parents. A reset waiting in a lazy parent has not reached this node yet, so when
  // the node is used (through that parent or on its own) it asks its lazy parents for their latest reset,
  // but only when some reset has entered a lazy part of a graph since it last asked (lazyResetsStarted_
  // counts those, caughtUpAt_ is the count at its last look).
  std::vector<engine::Ref<CharacterComplexAnimation>> lazyParents_;
  std::uint64_t caughtUpAt_ = 0;
  const CharacterComplexAnimation* soleLazyParent_ = nullptr;  // the only one of lazyParents_, if one
  static inline std::uint64_t lazyResetsStarted_ = 1;
};

class CharacterComplexAnimationList : public CharacterComplexAnimation {
 public:
  using Base = CharacterComplexAnimation;
  static void describe(engine::TypeBuilder<CharacterComplexAnimationList>& b);
  std::vector<std::string> animationStrings;
  std::vector<engine::Ref<CharacterComplexAnimation>> animationList;
  engine::Ref<AnimationBoolean> skipList;  // holds: the list yields nothing after its transition part
  float changeFactor = 0.2f;               // chance of switching to another element at each pass
  engine::Random r = engine::Random::fromClock();

  void onSetup() override;

 protected:
  void onReset(unsigned long epoch) override;
  void childNodes(std::vector<CharacterComplexAnimation*>& out) override;
  const std::string* animations() override;
  void restartSequence() override;

 private:
  enum class Step : std::uint8_t { Transition, Choose, InChild, EndPass };
  Step step_ = Step::Transition;
  int i_ = -1;
};

class CharacterComplexAnimationSelect final : public CharacterComplexAnimation {
 public:
  using Base = CharacterComplexAnimation;
  static void describe(engine::TypeBuilder<CharacterComplexAnimationSelect>& b);
  CharacterComplexAnimationSelect() : CharacterComplexAnimation(NodeKind::Selection) {}
  engine::Ref<AnimationBoolean> playFirst;  // missing: the second pair
  std::string firstAnimationString, secondAnimationString;
  engine::Ref<CharacterComplexAnimation> firstAnimation, secondAnimation;

  void onSetup() override;

 protected:
  friend class CharacterComplexAnimation;  // a parent's walk takes the next name through nextInWalk
  void onReset(unsigned long epoch) override;
  void childNodes(std::vector<CharacterComplexAnimation*>& out) override;
  const std::string* animations() override;
  void restartSequence() override;

 private:
  enum class Step : std::uint8_t { Transition, Pass, InNode, EndPass };
  Step step_ = Step::Transition;
  bool first_ = false;
  // getAnimation as a parent's walk asks for it: selections that a reset reached and that have no
  // transition or reset conditions start in one stretch each, and a chain of them is walked in one loop.
  const std::string* nextInWalk();
  CharacterComplexAnimationSelect* walkParent_ = nullptr;  // in nextInWalk: the selection waiting for this one
  unsigned walkResets_ = 0;                                // in nextInWalk: the resets count at the start
};

class CharacterComplexAnimationSequence : public CharacterComplexAnimation {
 public:
  using Base = CharacterComplexAnimation;
  static void describe(engine::TypeBuilder<CharacterComplexAnimationSequence>& b);
  std::vector<std::string> animationStrings;
  std::vector<engine::Ref<CharacterComplexAnimation>> animationList;

  void onSetup() override;

 protected:
  void onReset(unsigned long epoch) override;
  void childNodes(std::vector<CharacterComplexAnimation*>& out) override;
  const std::string* animations() override;
  void restartSequence() override;

 private:
  enum class Step : std::uint8_t { Transition, Strings, Nodes, EndPass };
  Step step_ = Step::Transition;
  size_t k_ = 0;
};

class CharacterComplexAnimationGrowthEvent : public CharacterComplexAnimation {
 public:
  using Base = CharacterComplexAnimation;
  static void describe(engine::TypeBuilder<CharacterComplexAnimationGrowthEvent>& b);
  engine::Ref<CharacterComplexAnimation> baseAnimation;
  std::vector<std::string> eventList;
  std::vector<engine::Ref<CharacterComplexAnimation>> animationList;  // parallel to eventList
  bool skipSwapping = false;  // a swap takes effect with the next name instead of after the current node
  engine::Ref<CharacterComplexAnimation> currentAnimation;
  bool swapped = false;

  // "growthSimpleEvent": an event named in eventList makes its node the current one.
  void growthSimpleEvent(const GrowthEventSimple::Event& evt);
  void onSetup() override;

 protected:
  void onReset(unsigned long epoch) override;
  void childNodes(std::vector<CharacterComplexAnimation*>& out) override;
  bool resetsLazily() const override { return false; }
  const std::string* animations() override;
  void restartSequence() override;

 private:
  enum class Step : std::uint8_t { Transition, StartPass, InNode, EndPass };
  Step step_ = Step::Transition;
  bool cutBySwap_ = false;
  engine::Ref<CharacterComplexAnimation> passNode_;
};

}  // namespace game
