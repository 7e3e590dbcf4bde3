/*
 * Compiles a condition's settings into byte masks and int ranges, and evaluates the condition
 * together with its chain. evaluate() in the header answers from the compiled tests when it can;
 * otherwise it calls evaluateFully(), which recompiles if the settings changed and then calls
 * evaluate() on the chained conditions. Registration and compilation loop over the same field
 * table, so their setting names and tests stay in step.
 */
#include "baby/animation_boolean.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/log.h"

namespace game {

void AnimationBoolean::describe(engine::TypeBuilder<AnimationBoolean>& b) {
  b.field("booleanType", &AnimationBoolean::booleanType)
      .field("checkOldState", &AnimationBoolean::checkOldState)
      .field("hasOldState", &AnimationBoolean::hasOldState)
      .field("defaulting", &AnimationBoolean::defaulting);
  // A Range field such as `rocker` yields two settings, `rockerMin` and `rockerMax`; a field with
  // a null test is not registered.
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

namespace {
// Where a flag of the record lies, in bytes from the record's start.
std::uint32_t byteOffset(bool CharacterBase::State::*flag) {
  // The offset is measured on a real object, since a member pointer does not expose it portably.
  static const CharacterBase::State probe{};
  return static_cast<std::uint32_t>(reinterpret_cast<const unsigned char*>(&(probe.*flag)) -
                                    reinterpret_cast<const unsigned char*>(&probe));
}
// The one byte a bool holding `value` consists of.
unsigned char boolByte(bool value) {
  unsigned char b;
  std::memcpy(&b, &value, 1);
  return b;
}
}  // namespace

void AnimationBoolean::compile() {
  compiledFrom_ = tests();
  windowCount_ = 0;
  // Emptied because ownResult() compares the first two windows even when they are unused.
  windowTests_ = {};
  // The flag's byte joins the test of the aligned window that holds it (the last window ends with the
  // record).
  auto expect = [this](bool CharacterBase::State::*flag, bool value) {
    const std::uint32_t offset = byteOffset(flag);
    // Offset 13 falls into the window at 8, as byte 5. Near the end the window is pulled back so
    // that its 8-byte read stays inside the record: in a record of 76 bytes, offset 74 uses the
    // window at 68, as byte 6.
    const std::uint32_t at = std::min<std::uint32_t>(offset - offset % 8, sizeof(CharacterBase::State) - 8);
    WindowTest* t = std::find_if(windowTests_.begin(), windowTests_.begin() + windowCount_,
                                 [at](const WindowTest& w) { return w.at == at; });
    if (t == windowTests_.begin() + windowCount_) *t = {at}, ++windowCount_;
    // Untested bytes stay 0 in both mask and expected, so they cancel out in windowMiss().
    t->mask[offset - at] = 0xFF;
    t->expected[offset - at] = boolByte(value);
  };
  if (hasOldState != BooleanValue::Ignored)
    expect(&CharacterBase::State::firstAnimation, hasOldState == BooleanValue::False);
  size_t ranges = 0;
  for (const CharacterStateField& f : kCharacterStateFields) {
    switch (f.kind) {
      case CharacterStateField::Kind::Flag:
        if (f.test && tests().*f.test != BooleanValue::Ignored) expect(f.flag, tests().*f.test == BooleanValue::True);
        break;
      case CharacterStateField::Kind::Count: {
        // Each int field takes the next slot, tested or not, and the assignment clears bounds left
        // by an earlier compile. at() throws if the table gains more int fields than there are
        // slots.
        RangeTest& t = rangeTests_.at(ranges++) = {f.number};
        if (tests().*f.test == BooleanValue::True) t.min = 1;
        else if (tests().*f.test == BooleanValue::False) t.max = 0;
        break;
      }
      case CharacterStateField::Kind::Range: {
        RangeTest& t = rangeTests_.at(ranges++) = {f.number};
        // A negative bound leaves its side open: min 2 with max -1 accepts 2 and above.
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
  // The count is shared by all conditions, so a change may belong to another one; comparing the
  // settings avoids a needless compile.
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
  // The first chained result that differs from wantAll settles the chain: under And, true then
  // false stops at the second.
  bool chain = wantAll;
  for (const auto& next : nextElements) {
    AnimationBoolean* n = next.get();
    bool v = n && n->evaluate(current, old);
    if (v != wantAll) {
      chain = v;
      break;
    }
  }
  // Must be reached on every way out of the loop, or later calls would pass for a cycle and return
  // false.
  evaluating_ = false;
  // With Ignored the chain alone decides here, because own is true under And and false under Or.
  return defaulting == BooleanValue::True ? !chain : chain;
}

}  // namespace game
