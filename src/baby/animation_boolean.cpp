#include "baby/animation_boolean.h"

#include <string>

#include "engine/log.h"

namespace game {

void AnimationBoolean::describe(engine::TypeBuilder<AnimationBoolean>& b) {
  b.field("booleanType", &AnimationBoolean::booleanType)
      .field("checkOldState", &AnimationBoolean::checkOldState)
      .field("hasOldState", &AnimationBoolean::hasOldState)
      .field("defaulting", &AnimationBoolean::defaulting);
  for (const CharacterStateField& f : kCharacterStateFields) {
    const std::string name(f.name);
    switch (f.kind) {
      case CharacterStateField::Kind::Flag:
      case CharacterStateField::Kind::Count:
        if (f.test) b.field(name, f.test);
        break;
      case CharacterStateField::Kind::Range:
        b.field(name + "Min", f.min).field(name + "Max", f.max);
        break;
    }
  }
  b.field("nextElements", &AnimationBoolean::nextElements);
}

void AnimationBoolean::compile() {
  compiledFrom_ = tests();
  compiled_ = true;
  flagTests_.clear();
  rangeTests_.clear();
  if (hasOldState != BooleanValue::Ignored)
    flagTests_.push_back({&CharacterBase::State::firstAnimation, hasOldState == BooleanValue::False});
  for (const CharacterStateField& f : kCharacterStateFields) {
    switch (f.kind) {
      case CharacterStateField::Kind::Flag:
        if (f.test && tests().*f.test != BooleanValue::Ignored)
          flagTests_.push_back({f.flag, tests().*f.test == BooleanValue::True});
        break;
      case CharacterStateField::Kind::Count:
        if (tests().*f.test == BooleanValue::True) rangeTests_.push_back({f.number, 1, INT_MAX});
        else if (tests().*f.test == BooleanValue::False) rangeTests_.push_back({f.number, INT_MIN, 0});
        break;
      case CharacterStateField::Kind::Range: {
        const int min = tests().*f.min, max = tests().*f.max;
        if (min >= 0 || max >= 0) rangeTests_.push_back({f.number, min >= 0 ? min : INT_MIN, max >= 0 ? max : INT_MAX});
        break;
      }
    }
  }
}

bool AnimationBoolean::evaluate(const CharacterBase::State& current, const CharacterBase::State& old) {
  if (evaluating_) {
    if (!cycleReported_) {
      cycleReported_ = true;
      engine::Log::error("AnimationBoolean on " + object().path() +
                         ": its chained conditions lead back to it; the repeated test counts false");
    }
    return false;
  }
  if (checkedAt_ != ConditionSettingChanges::count) {
    if (!compiled_ || !(compiledFrom_ == tests())) compile();
    checkedAt_ = ConditionSettingChanges::count;
  }
  const CharacterBase::State& r = checkOldState ? old : current;
  bool own = defaulting == BooleanValue::Ignored ? ownResult(r) : defaulting == BooleanValue::True;
  if (nextElements.empty()) return own;
  const bool ignored = defaulting == BooleanValue::Ignored;
  if (ignored && own == (booleanType == BooleanType::Or)) return own;  // decided without the chain
  evaluating_ = true;
  // And: whether all chained hold; Or: whether any holds.
  const bool wantAll = booleanType == BooleanType::And;
  bool chain = wantAll;
  for (const auto& next : nextElements) {
    AnimationBoolean* n = next.get();
    bool v = n && n->evaluate(current, old);
    if (v != wantAll) {
      chain = v;
      break;
    }
  }
  evaluating_ = false;
  return defaulting == BooleanValue::True ? !chain : chain;
}

}  // namespace game
