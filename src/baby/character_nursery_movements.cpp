/*
 * Moves a newborn with one endless routine, chosen in initialize by isQuiet. Each round draws a
 * clip, empties the character's queue, appends the clip and waits: a calm newborn for
 * quietDuration, a restless one for the rest of the clip. The routines check CharacterBase only
 * between waits, so a behaviour enabled during a wait is noticed when that wait ends. BabyTouched
 * is separate and only writes the touch into the behaviour's state.
 */
#include "baby/character_nursery_movements.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "baby/character.h"
#include "baby/character_base.h"
#include "engine/component_log.h"
#include "engine/log.h"
#include "engine/object.h"
#include "scene/show_objects.h"

namespace game {
namespace {
constexpr const char* kQuiet = "doAnimationQuiet";
constexpr const char* kActive = "doAnimationActive";
}  // namespace

void CharacterNurseryMovements::describe(engine::TypeBuilder<CharacterNurseryMovements>& b) {
  using M = CharacterNurseryMovements;
  b.field("isQuiet", &M::isQuiet)
      .field("quietAnimations", &M::quietAnimations)
      .field("activeAnimations", &M::activeAnimations)
      .field("minimumTime", &M::minimumTime)
      .field("maximumTime", &M::maximumTime)
      .field("meanTime", &M::meanTime)
      .field("standardDeviation", &M::standardDeviation)
      .field("linearForce", &M::linearForce)
      .field("startLinear", &M::startLinear)
      .field("stopLinear", &M::stopLinear)
      .field("seedGenerator", &M::seedGenerator)
      .field("stopped", &M::stopped)
      .method("stop", &M::stop);
}

void CharacterNurseryMovements::initialize(Character* c) {
  ChildrenBase::initialize(c);
  if (!seedGenerator || stopped || !c) return;
  if (isQuiet) {
    // The routines draw an index from the list's size and do not check it themselves, so an empty
    // list must be caught here.
    if (quietAnimations.empty()) {
      engine::logError(*this, "a calm newborn without `quietAnimations` does not move");
      return;
    }
    startRoutine(kQuiet, doAnimationQuiet(c));
  } else {
    if (activeAnimations.empty()) {
      engine::logError(*this, "a restless newborn without `activeAnimations` does not move");
      return;
    }
    startRoutine(kActive, doAnimationActive(c));
  }
}

void CharacterNurseryMovements::stop() {
  // The flag keeps a later initialize from starting a routine again; stopAllRoutines ends the one
  // in progress.
  stopped = true;
  stopAllRoutines();
}

// Mixes a normal draw (Box-Muller) with a uniform one, weighted by linearForce. With the defaults,
// u1 = 0.6065, u2 = 0.25 and u3 = 0.5 give z = 1, so d = 30 * 0.7 + 0.3 * 11 = 24.3 seconds. u1 =
// 0 alone makes z infinite, which the clamp turns into one of the bounds.
float CharacterNurseryMovements::quietDuration(double u1, double u2, double u3) const {
  const double z = std::sqrt(-2.0 * std::log(u1)) * std::sin(2.0 * std::numbers::pi * u2);
  double d = (meanTime + z * standardDeviation) * (1.0 - linearForce) +
             linearForce * (startLinear + (stopLinear - startLinear) * u3);
  // u1 = u2 = 0 gives infinity times zero; the shortest duration stands in for it.
  if (std::isnan(d)) d = minimumTime;
  return static_cast<float>(std::clamp(d, double{minimumTime}, double{maximumTime}));
}

bool CharacterNurseryMovements::behaviourEnabled(bool below) const {
  // The calm routine also searches the children, inactive ones included; the restless one looks at
  // its own object only.
  const CharacterBase* b = below ? object().getComponentInChildren<CharacterBase>(true) : getComponent<CharacterBase>();
  return b && b->enabled();
}

engine::Routine CharacterNurseryMovements::doAnimationQuiet(engine::Ref<Character> character) {
  engine::Random r(seedGenerator->getSeed());
  // A list whose names are all equal holds a single clip: it repeats instead of drawing for ever.
  const bool varied = std::any_of(quietAnimations.begin(), quietAnimations.end(),
                                  [&](const std::string& n) { return n != quietAnimations.front(); });
  std::string previous;
  bool first = true;
  while (!behaviourEnabled(true)) {
    // Looked up again after each wait, since the character may be gone by then.
    Character* ch = character.get();
    if (!ch) co_return;
    std::string clip;
    // Redraws until the name differs from the last one. In a, a, b after an a, both a entries are
    // refused and b follows.
    do {
      clip = quietAnimations[r.next(static_cast<int>(quietAnimations.size()))];
    } while (varied && !first && clip == previous);
    ch->emptyAnimationStack();
    ch->appendAnimation(clip, first ? 0.f : ch->defaultBlendTime, 0, false);
    engine::Log::info("nursery: " + object().name() + " plays \"" + clip + "\"");
    previous = clip;
    first = false;
    // Separate variables fix the order of the draws; as arguments of one call they could be
    // evaluated in any order.
    const double u1 = r.nextDouble(), u2 = r.nextDouble(), u3 = r.nextDouble();
    co_yield engine::WaitSeconds{quietDuration(u1, u2, u3)};
  }
}

engine::Routine CharacterNurseryMovements::doAnimationActive(engine::Ref<Character> character) {
  engine::Random r(seedGenerator->getSeed());
  bool first = true;
  while (!behaviourEnabled(false)) {
    Character* ch = character.get();
    if (!ch) co_return;
    const std::string clip = activeAnimations[r.next(static_cast<int>(activeAnimations.size()))];
    const float a = ch->animationLength(clip);
    // The first clip starts at a random point: a length of 4 seconds and a draw of 0.25 give t = 1
    // and a wait of 3. Later clips start at 0 and play in full.
    const float t = first ? std::min(static_cast<float>(r.nextDouble()) * a, a) : 0.f;
    ch->emptyAnimationStack();
    ch->appendAnimation(clip, first ? 0.f : ch->defaultBlendTime, t, false);
    engine::Log::info("nursery: " + object().name() + " plays \"" + clip + "\"");
    first = false;
    // A clip the character lacks has no length: the routine still gives up the frame.
    if (a - t > 0) co_yield engine::WaitSeconds{a - t};
    else co_yield nullptr;
  }
}

void BabyTouched::describe(engine::TypeBuilder<BabyTouched>& b) {
  b.field("characterBase", &BabyTouched::characterBase).method("act", &BabyTouched::act);
}

void BabyTouched::start() {
  characterBase = object().getComponentInParent<CharacterBase>(true);
  if (!characterBase) engine::logError(*this, "no CharacterBase among the parents: a tap on the baby does nothing");
}

void BabyTouched::act() {
  CharacterBase* b = characterBase.get();
  if (!b) return;
  // A copy: the behaviour sees the touch only when setState hands it back.
  CharacterBase::State s = b->state();
  if (s.touched != 0 || b->sleepNowActived) return;
  s.touched = 2;
  b->setState(s);
  engine::Log::info("baby: touched");
}

}  // namespace game
