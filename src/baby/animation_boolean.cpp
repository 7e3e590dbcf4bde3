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
      case CharacterStateField::Kind::Range: b.field(name + "Min", f.min).field(name + "Max", f.max); break;
    }
  }
  b.field("nextElements", &AnimationBoolean::nextElements);
}

void AnimationBoolean::compile() {
  compiledFrom_ = tests();
  flagTests_.clear();
  if (hasOldState != BooleanValue::Ignored)
    flagTests_.push_back({&CharacterBase::State::firstAnimation, hasOldState == BooleanValue::False});
  size_t ranges = 0;
  for (const CharacterStateField& f : kCharacterStateFields) {
    switch (f.kind) {
      case CharacterStateField::Kind::Flag:
        if (f.test && tests().*f.test != BooleanValue::Ignored)
          flagTests_.push_back({f.flag, tests().*f.test == BooleanValue::True});
        break;
      case CharacterStateField::Kind::Count: {
        RangeTest& t = rangeTests_.at(ranges++) = {f.number};
        if (tests().*f.test == BooleanValue::True) t.min = 1;
        else if (tests().*f.test == BooleanValue::False) t.max = 0;
        break;
      }
      case CharacterStateField::Kind::Range: {
        RangeTest& t = rangeTests_.at(ranges++) = {f.number};
        if (tests().*f.min >= 0) t.min = tests().*f.min;
        if (tests().*f.max >= 0) t.max = tests().*f.max;
        break;
      }
    }
  }
  testsRanges_ = false;
  for (const RangeTest& t : rangeTests_) testsRanges_ |= t.min != INT_MIN || t.max != INT_MAX;
}

bool AnimationBoolean::evaluateFully(const CharacterBase::State& current, const CharacterBase::State& old) {
  if (evaluating_) {
    if (!cycleReported_) {
      cycleReported_ = true;
      engine::Log::error("AnimationBoolean on " + object().path() +
                         ": its chained conditions lead back to it; the repeated test counts false");
    }
    return false;
  }
  if (checkedAt_ != ConditionSettingChanges::count) {
    if (checkedAt_ == 0 || !(compiledFrom_ == tests())) compile();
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
