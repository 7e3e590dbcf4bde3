/*
 * Walks a graph of nodes that hands out clip names one at a time: each request resumes a node
 * where its last name left it, and nullptr means that the node has ended. Setup goes down the
 * graph first, handing every node the behaviour and settling which nodes may take their resets
 * late. A reset then rewinds nodes under one epoch number, and a request goes from a node through
 * its optional transition to its own strings or child nodes. The place in a pass is kept in
 * members, so a node reached from two parents shares one position.
 */
#include "baby/character_complex_animation.h"

#include <algorithm>

#include "baby/animation_boolean.h"
#include "baby/character_base.h"
#include "engine/component_log.h"

namespace game {

// ---- Base node ----

void CharacterComplexAnimation::describe(engine::TypeBuilder<CharacterComplexAnimation>& b) {
  b.field("animationReference", &CharacterComplexAnimation::animationReference)
      .field("transition", &CharacterComplexAnimation::transition)
      .field("doTransition", &CharacterComplexAnimation::doTransition)
      .field("invertDoTransition", &CharacterComplexAnimation::invertDoTransition)
      .field("doReset", &CharacterComplexAnimation::doReset)
      .field("doResetTransition", &CharacterComplexAnimation::doResetTransition)
      .field("propagateReset", &CharacterComplexAnimation::propagateReset)
      .field("loop", &CharacterComplexAnimation::loop);
}

// The behaviour is normally handed down by setup(); otherwise the first one found among the
// parents is kept. A failed search is not remembered, so the next call searches again.
CharacterBase* CharacterComplexAnimation::behaviour() {
  if (CharacterBase* c = characterBase.get()) return c;
  characterBase = object().getComponentInParent<CharacterBase>();
  return characterBase.get();
}

// One flag covers every kind of problem, so once a node has reported something, later and
// different reports from it are dropped.
void CharacterComplexAnimation::report(const std::string& what) {
  if (reported_) return;
  reported_ = true;
  engine::logError(*this, what);
}

// The animations() loops run within a single call, so repeating a pass that gives no name could
// spin there without returning. Returning nullptr breaks that loop.
const std::string* CharacterComplexAnimation::emptyLoop() {
  report("a looping pass yielded no clip name; the node ends instead of repeating it");
  return nullptr;
}

// A waiting reset is applied before the ended state is tested, since it may be what reopens the
// node. After that, an ended node keeps answering nullptr until a reset rewinds it.
const std::string* CharacterComplexAnimation::getAnimation() {
  flushReset();
  if (enumerator == Sequence::Ended) return nullptr;
  // A cycle in the graph would otherwise re-enter animations() while its step is half done and
  // recurse without end; the inner request gets nullptr, as from an ended child.
  if (busy_) {
    report("asked for its next clip name while choosing one (the graph leads back to this node)");
    return nullptr;
  }
  busy_ = true;
  enumerator = Sequence::Running;
  // The rewind count is taken before animations() runs. If a reset rewinds this node during the
  // choice, resets_ no longer equals the value handed to leave().
  const unsigned resets = resets_;
  return leave(animations(), resets);
}

// Selection children take the looped walk, so a long chain of them does not nest a call per node.
// The flag is only ever set here, so one name marks the whole pass as fruitful; clearing it is the
// job of whoever starts a pass.
const std::string* CharacterComplexAnimation::yieldFrom(CharacterComplexAnimation* child) {
  if (!child) return nullptr;
  const std::string* name =
      isSelection(child) ? static_cast<CharacterComplexAnimationSelect*>(child)->nextInWalk() : child->getAnimation();
  if (name) passYielded_ = true;
  return name;
}

const std::string* CharacterComplexAnimation::playTransitionPart() {
  switch (baseEnumerator) {
    case TransitionPart::Start:
      isActive_ = true;
      // The transition is left out when the condition equals invertDoTransition: with the flag
      // false a false condition skips it, with the flag true a true one does. This is decided once
      // per rewind, because later calls enter at Playing or Done.
      if (fastEvaluation(doTransition.get(), invertDoTransition) == invertDoTransition ||
          AnimationBoolean::firstAnimation(behaviour())) {
        baseEnumerator = TransitionPart::Done;
        return nullptr;
      }
      baseEnumerator = TransitionPart::Playing;
      [[fallthrough]];
    case TransitionPart::Playing:
      // The step stays at Playing while the transition node still gives names, so each request
      // comes back here. transitionPlayed_ is set once that node has ended, and also when no
      // transition node is linked, but not when the condition skipped it.
      if (CharacterComplexAnimation* t = transition.get())
        if (const std::string* name = t->getAnimation()) return name;
      transitionPlayed_ = true;
      baseEnumerator = TransitionPart::Done;
      return nullptr;
    case TransitionPart::Done: break;
  }
  return nullptr;
}

namespace {
unsigned long resetEpochs = 0;  // every reset started on a node is one epoch of the whole graph
}

// The new epoch number is higher than any handed out before, so no node can mistake this reset for
// one it has already had.
void CharacterComplexAnimation::reset() {
  // A lazy node's waiting reset would do nothing that this one does not do again; taking it over spares
  // the look at the lazy parents (which would climb the whole graph when every node is set up in turn).
  if (!lazy_) flushReset();
  ++lazyResetsStarted_;  // the lazy nodes below this one learn of it when they are next used
  applyReset(++resetEpochs);
}

// Takes over the newest reset of the lazy parents that still exist. The pending epoch only grows:
// with 4 pending and parents at 7 and 5 it becomes 7.
void CharacterComplexAnimation::catchUp() {
  caughtUpAt_ = lazyResetsStarted_;
  for (const auto& parent : lazyParents_)
    if (CharacterComplexAnimation* p = parent.get()) pendingEpoch_ = std::max(pendingEpoch_, p->latestReset());
}

void CharacterComplexAnimation::applyReset(unsigned long epoch) {
  if (lastEpoch_ >= epoch) return;  // reached again through its own subtree or a second parent
  // Stored before any child is reset, so that a cycle leading back here stops at the test above.
  lastEpoch_ = epoch;
  // The first reset rewinds whatever doReset says. Later, a false doReset keeps the position, so
  // an ended node stays ended, yet the transition, the children and the activity flags below are
  // still handled.
  if (firstReset_ || fastEvaluation(doReset.get(), true)) {
    enumerator = Sequence::Fresh;
    baseEnumerator = TransitionPart::Start;
    restartSequence();
    ++resets_;
  }
  if (CharacterComplexAnimation* t = transition.get())
    if (fastEvaluation(doResetTransition.get(), true)) resetChild(t, epoch);
  isActive_ = false;
  // Must be evaluated before onReset(), whose overrides read propagate_ to decide whether the
  // children are reset too.
  propagate_ = fastEvaluation(propagateReset.get(), true);
  onReset(epoch);
  firstReset_ = false;
  transitionPlayed_ = false;
}

void CharacterComplexAnimation::resetChildren(const std::vector<engine::Ref<CharacterComplexAnimation>>& list,
                                              unsigned long epoch) {
  for (const auto& child : list) resetChild(child.get(), epoch);
}

// The guard ends the descent when a cycle leads back to a node being set up. The behaviour is
// stored before onSetup(), because setupChild() passes it on from there.
void CharacterComplexAnimation::setup(CharacterBase* c) {
  if (settingUp_) return;
  settingUp_ = true;
  characterBase = c;
  onSetup();
  // Lazy when neither this node nor any node below it (set up by now, through onSetup) reads the record
  // at a reset; a node not set up, or reached again through a cycle, counts as reading it.
  std::vector<CharacterComplexAnimation*> children;
  if (CharacterComplexAnimation* t = transition.get()) children.push_back(t);
  childNodes(children);
  // One node that has a reset condition makes every node above it non-lazy as well, since each of
  // those requires all its children to be lazy.
  lazy_ = resetsLazily() && !doReset && !doResetTransition && !propagateReset &&
          std::all_of(children.begin(), children.end(),
                      [this](CharacterComplexAnimation* c) { return !c || (c != this && c->lazy_ && !c->settingUp_); });
  // Keeps the back links in step with the lazy flags when setup runs again: a link exists only
  // while both ends are lazy, and a child listed twice still gets its parent once.
  for (CharacterComplexAnimation* c : children) {
    if (!c || c == this) continue;
    auto& parents = c->lazyParents_;
    const auto known = std::find(parents.begin(), parents.end(), this);
    if (lazy_ && c->lazy_ && known == parents.end()) parents.emplace_back(this);
    if (!(lazy_ && c->lazy_) && known != parents.end()) parents.erase(known);
    // Null with no lazy parent and also with several, so null alone does not mean that there is
    // none.
    c->soleLazyParent_ = parents.size() == 1 ? parents.front().get() : nullptr;
  }
  // Comes last because reset() depends on lazy_ and the parent links settled above. As a node's
  // first reset it also puts the sequence at its start.
  reset();
  settingUp_ = false;
}

void CharacterComplexAnimation::setupChild(CharacterComplexAnimation* child) {
  if (child) child->setup(characterBase.get());
}

void CharacterComplexAnimation::setupChildren(const std::vector<engine::Ref<CharacterComplexAnimation>>& list) {
  for (const auto& child : list) setupChild(child.get());
}

// A node without an animationReference ends silently.
void CharacterComplexAnimation::animationEnded() {
  if (!animationReference.empty()) sendMessageUpwards("highLevelAnimationEndedUp", animationReference);
}

// ---- List ----

void CharacterComplexAnimationList::describe(engine::TypeBuilder<CharacterComplexAnimationList>& b) {
  b.field("animationStrings", &CharacterComplexAnimationList::animationStrings)
      .field("animationList", &CharacterComplexAnimationList::animationList)
      .field("skipList", &CharacterComplexAnimationList::skipList)
      .field("changeFactor", &CharacterComplexAnimationList::changeFactor);
}

void CharacterComplexAnimationList::onSetup() { setupChildren(animationList); }

void CharacterComplexAnimationList::onReset(unsigned long epoch) {
  // Without propagation the elements keep their own positions, so a half-played element goes on
  // from there when it is next chosen.
  if (propagate_) resetChildren(animationList, epoch);
}

void CharacterComplexAnimationList::childNodes(std::vector<CharacterComplexAnimation*>& out) {
  for (const auto& c : animationList) out.push_back(c.get());
}

void CharacterComplexAnimationList::restartSequence() {
  step_ = Step::Transition;
  // -1 means that no element has been chosen yet, so the next choice is drawn from all of them.
  i_ = -1;
}

// One pass plays one element: a single string, or a child node until it ends. The step is stored
// before each return, so the next request continues behind the name just given.
const std::string* CharacterComplexAnimationList::animations() {
  for (;;) {
    switch (step_) {
      case Step::Transition:
        if (const std::string* name = transitionPart()) return name;
        // Tested only after the transition has ended and once per rewind; further looping passes
        // return to Choose and do not look at it again.
        if (fastEvaluation(skipList.get(), false)) return nullptr;
        step_ = Step::Choose;
        [[fallthrough]];
      case Step::Choose: {
        // The longer list is the one used, and the nodes win a tie: 3 strings and 2 nodes play
        // strings, 3 and 3 play nodes. The index therefore always fits the list it is applied to.
        const int n = static_cast<int>(std::max(animationStrings.size(), animationList.size()));
        if (n == 0) {
          report("a list without elements yields nothing");
          return nullptr;
        }
        if (n == 1) {
          i_ = 0;
        } else if (i_ < 0) {
          i_ = r.next(n);
        } else if (changeFactor == 1 || r.nextDouble() < changeFactor) {
          // Draws among the other elements and steps over the current one, so a change never
          // repeats it: with n = 4 and i_ = 1, the draws 0, 1, 2 become 0, 2, 3. When the
          // changeFactor test fails, i_ stays and the same element plays again.
          const int j = r.next(n - 1);
          i_ = j < i_ ? j : j + 1;
        }
        passYielded_ = false;
        if (animationList.size() < animationStrings.size()) {
          passYielded_ = true;
          step_ = Step::EndPass;
          return &animationStrings[i_];
        }
        step_ = Step::InChild;
        [[fallthrough]];
      }
      case Step::InChild:
        if (const std::string* name = yieldFrom(animationList[i_].get())) return name;
        step_ = Step::EndPass;
        [[fallthrough]];
      case Step::EndPass:
        // This r is the result pointer given to endPass() and hides the random source r used
        // above.
        if (const std::string * r; endPass(r, passYielded_)) return r;
        step_ = Step::Choose;
        break;
    }
  }
}

// ---- Select ----

void CharacterComplexAnimationSelect::describe(engine::TypeBuilder<CharacterComplexAnimationSelect>& b) {
  b.field("playFirst", &CharacterComplexAnimationSelect::playFirst)
      .field("firstAnimationString", &CharacterComplexAnimationSelect::firstAnimationString)
      .field("secondAnimationString", &CharacterComplexAnimationSelect::secondAnimationString)
      .field("firstAnimation", &CharacterComplexAnimationSelect::firstAnimation)
      .field("secondAnimation", &CharacterComplexAnimationSelect::secondAnimation);
}

void CharacterComplexAnimationSelect::onSetup() {
  setupChild(firstAnimation.get());
  setupChild(secondAnimation.get());
}

// Both sides are reset, not just the one in use, because the next evaluation of playFirst may pick
// the other.
void CharacterComplexAnimationSelect::onReset(unsigned long epoch) {
  if (!propagate_) return;
  resetChild(firstAnimation.get(), epoch);
  resetChild(secondAnimation.get(), epoch);
}

void CharacterComplexAnimationSelect::childNodes(std::vector<CharacterComplexAnimation*>& out) {
  out.push_back(firstAnimation.get());
  out.push_back(secondAnimation.get());
}

void CharacterComplexAnimationSelect::restartSequence() { step_ = Step::Transition; }

const std::string* CharacterComplexAnimationSelect::animations() {
  for (;;) {
    switch (step_) {
      case Step::Transition:
        if (const std::string* name = transitionPart()) return name;
        // The side is chosen once, after the transition. Looping passes return to Pass and keep
        // it, so a change of playFirst shows only after a rewind.
        first_ = fastEvaluation(playFirst.get(), false);
        step_ = Step::Pass;
        [[fallthrough]];
      case Step::Pass: {
        // A non-empty string takes precedence over the node of the same side, which is then not
        // asked at all.
        const std::string& s = first_ ? firstAnimationString : secondAnimationString;
        passYielded_ = false;
        if (!s.empty()) {
          passYielded_ = true;
          step_ = Step::EndPass;
          return &s;
        }
        step_ = Step::InNode;
        [[fallthrough]];
      }
      case Step::InNode:
        if (const std::string* name = yieldFrom((first_ ? firstAnimation : secondAnimation).get())) return name;
        step_ = Step::EndPass;
        [[fallthrough]];
      case Step::EndPass:
        if (const std::string * r; endPass(r, passYielded_)) return r;
        step_ = Step::Pass;
        break;
    }
  }
}

// Stands in for getAnimation() when a parent asks a selection child. The way down ends at a
// string, at a node that is no selection, at a missing node or at a selection that cannot start
// afresh; the way up then finishes every selection passed.
const std::string* CharacterComplexAnimationSelect::nextInWalk() {
  // Down the selections that start afresh, in a loop rather than a call per node: each one that passes on
  // to its node waits for that node's name, innermost first in `waiting`.
  CharacterComplexAnimationSelect* waiting = nullptr;
  CharacterComplexAnimation* next = this;
  const std::string* name = nullptr;
  while (next) {
    if (!isSelection(next)) {
      name = next->getAnimation();
      break;
    }
    auto* s = static_cast<CharacterComplexAnimationSelect*>(next);
    unsigned long epoch = 0;
    // A selection that does not start afresh here takes the ordinary path, which continues from
    // its stored step.
    if (!s->enterAfterWaitingReset(epoch, s->walkResets_)) {
      name = s->getAnimation();
      break;
    }
    // The waiting selections form a stack linked through the nodes themselves, so the walk
    // allocates nothing.
    s->walkParent_ = waiting;
    // The rest of the reset (onReset with `propagate` set), then the pass as animations() starts it.
    CharacterComplexAnimation *first = s->firstAnimation.get(), *second = s->secondAnimation.get();
    s->resetChild(first, epoch);
    s->resetChild(second, epoch);
    s->first_ = s->fastEvaluation(s->playFirst.get(), false);
    const std::string& str = s->first_ ? s->firstAnimationString : s->secondAnimationString;
    s->passYielded_ = !str.empty();
    if (s->passYielded_) {
      // The next request must resume behind the string, just as if animations() had returned it.
      s->step_ = Step::EndPass;
      name = s->leave(&str, s->walkResets_);
      break;
    }
    s->step_ = Step::InNode;
    waiting = s;
    next = s->first_ ? first : second;
  }
  // Back up: each waiting selection takes the name as its node's, as yieldFrom and animations() do.
  for (CharacterComplexAnimationSelect* s = waiting; s; s = s->walkParent_) {
    // A found name passes up unchanged. Without one, the selection's own animations() runs from
    // EndPass and may start another pass or end, and its answer is what the next outer selection
    // sees. If the innermost of three ends empty, the second and then the third get their turn.
    if (name) {
      s->passYielded_ = true;
    } else {
      s->step_ = Step::EndPass;
      name = s->animations();
    }
    name = s->leave(name, s->walkResets_);
  }
  return name;
}

// ---- Sequence ----

void CharacterComplexAnimationSequence::describe(engine::TypeBuilder<CharacterComplexAnimationSequence>& b) {
  b.field("animationStrings", &CharacterComplexAnimationSequence::animationStrings)
      .field("animationList", &CharacterComplexAnimationSequence::animationList);
}

void CharacterComplexAnimationSequence::onSetup() { setupChildren(animationList); }

void CharacterComplexAnimationSequence::onReset(unsigned long epoch) {
  if (propagate_) resetChildren(animationList, epoch);
}

void CharacterComplexAnimationSequence::childNodes(std::vector<CharacterComplexAnimation*>& out) {
  for (const auto& c : animationList) out.push_back(c.get());
}

void CharacterComplexAnimationSequence::restartSequence() {
  step_ = Step::Transition;
  k_ = 0;
}

// A pass gives all strings in order and then plays each node to its end. Two strings and one node
// that yields a single name make three names before EndPass.
const std::string* CharacterComplexAnimationSequence::animations() {
  for (;;) {
    switch (step_) {
      case Step::Transition:
        if (const std::string* name = transitionPart()) return name;
        step_ = Step::Strings;
        k_ = 0;
        passYielded_ = false;
        [[fallthrough]];
      case Step::Strings:
        if (k_ < animationStrings.size()) {
          passYielded_ = true;
          return &animationStrings[k_++];
        }
        k_ = 0;
        step_ = Step::Nodes;
        [[fallthrough]];
      case Step::Nodes:
        // The index moves on only when a node has no more names, so a node with several is asked
        // again at the next request. Missing nodes are passed over.
        for (; k_ < animationList.size(); ++k_)
          if (const std::string* name = yieldFrom(animationList[k_].get())) return name;
        step_ = Step::EndPass;
        [[fallthrough]];
      case Step::EndPass:
        if (const std::string * r; endPass(r, passYielded_)) return r;
        // k_ has run to the end of the node list, so the new pass must start it at 0 again.
        // Clearing passYielded_ makes each pass prove itself; otherwise one earlier name would
        // hide an empty pass and the loop could spin.
        k_ = 0;
        passYielded_ = false;
        step_ = Step::Strings;
        break;
    }
  }
}

// ---- Growth event ----

void CharacterComplexAnimationGrowthEvent::describe(engine::TypeBuilder<CharacterComplexAnimationGrowthEvent>& b) {
  b.field("baseAnimation", &CharacterComplexAnimationGrowthEvent::baseAnimation)
      .field("eventList", &CharacterComplexAnimationGrowthEvent::eventList)
      .field("animationList", &CharacterComplexAnimationGrowthEvent::animationList)
      .field("skipSwapping", &CharacterComplexAnimationGrowthEvent::skipSwapping)
      .method("growthSimpleEvent", &CharacterComplexAnimationGrowthEvent::growthSimpleEvent);
}

// The position of the name in eventList selects the node at the same position in animationList;
// with duplicate names the first counts. Unknown names are ignored.
void CharacterComplexAnimationGrowthEvent::growthSimpleEvent(const GrowthEventSimple::Event& evt) {
  flushReset();
  auto it = std::find(eventList.begin(), eventList.end(), evt.name);
  if (it == eventList.end()) return;
  const size_t k = static_cast<size_t>(it - eventList.begin());
  if (k >= animationList.size()) {
    report("event \"" + evt.name + "\" has no node in animationList");
    return;
  }
  // The pass in progress holds its own passNode_, so the new node is taken up at the next
  // StartPass. With skipSwapping the old node is cut at the next request, otherwise it plays out.
  // Without loop, the next pass comes only after a rewind.
  currentAnimation = animationList[k];
  swapped = skipSwapping;
}

void CharacterComplexAnimationGrowthEvent::onSetup() {
  setupChild(baseAnimation.get());
  setupChildren(animationList);
  if (!currentAnimation) currentAnimation = baseAnimation;
}

void CharacterComplexAnimationGrowthEvent::onReset(unsigned long epoch) {
  if (propagate_) {
    resetChildren(animationList, epoch);
    resetChild(baseAnimation.get(), epoch);
  }
  // Only an empty choice falls back to the base node, so a node picked by an event survives
  // resets.
  if (!currentAnimation) currentAnimation = baseAnimation;
}

void CharacterComplexAnimationGrowthEvent::childNodes(std::vector<CharacterComplexAnimation*>& out) {
  out.push_back(baseAnimation.get());
  for (const auto& c : animationList) out.push_back(c.get());
}

void CharacterComplexAnimationGrowthEvent::restartSequence() { step_ = Step::Transition; }

const std::string* CharacterComplexAnimationGrowthEvent::animations() {
  for (;;) {
    switch (step_) {
      case Step::Transition:
        if (const std::string* name = transitionPart()) return name;
        step_ = Step::StartPass;
        [[fallthrough]];
      case Step::StartPass:
        // The pass is about to take the newest node, so an earlier swap request is already met and
        // must not cut it.
        swapped = false;
        passYielded_ = cutBySwap_ = false;
        passNode_ = currentAnimation;  // a swap without skipSwapping waits for this node's end
        step_ = Step::InNode;
        [[fallthrough]];
      case Step::InNode:
        // Tested before the node is asked, so a swap that arrived between two requests drops the
        // rest of the old node's names.
        if (swapped) {
          cutBySwap_ = true;
          step_ = Step::EndPass;
          break;
        }
        if (const std::string* name = yieldFrom(passNode_.get())) return name;
        step_ = Step::EndPass;
        [[fallthrough]];
      case Step::EndPass:
        swapped = false;
        if (!loop) return nullptr;
        // A pass cut by a swap is exempt from the empty-loop check, which is meant for nodes that
        // end without giving any name.
        if (!passYielded_ && !cutBySwap_) return emptyLoop();
        step_ = Step::StartPass;
        break;
    }
  }
}

}  // namespace game
