#include "baby/animation_boolean.h"

#include <cstdint>
#include <cstring>

#include "engine/log.h"

namespace game {

namespace {
// Byte equality of two settings, written out so that it compiles to a few wide compares.
bool sameTests(const AnimationBooleanTests& a, const AnimationBooleanTests& b) {
  constexpr size_t n = sizeof(AnimationBooleanTests);
  const auto* p = reinterpret_cast<const unsigned char*>(&a);
  const auto* q = reinterpret_cast<const unsigned char*>(&b);
  std::uint64_t diff = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, p + i, 8);
    std::memcpy(&y, q + i, 8);
    diff |= x ^ y;
  }
  for (; i < n; ++i) diff |= p[i] ^ q[i];
  return diff == 0;
}
}  // namespace

void AnimationBoolean::describe(engine::TypeBuilder<AnimationBoolean>& b) {
  b.field("booleanType", &AnimationBoolean::booleanType)
      .field("checkOldState", &AnimationBoolean::checkOldState)
      .field("hasOldState", &AnimationBoolean::hasOldState)
      .field("defaulting", &AnimationBoolean::defaulting);
#define GAME_AB_FIELD(type, name, init) GAME_AB_FIELD_##type(name)
#define GAME_AB_FIELD_bool(name) b.field(#name, &AnimationBooleanTests::name);
#define GAME_AB_FIELD_int(name) GAME_AB_INT_##name
#define GAME_AB_INT_touched b.field("touched", &AnimationBoolean::touched);
#define GAME_AB_INT_rocker \
  b.field("rockerMin", &AnimationBoolean::rockerMin).field("rockerMax", &AnimationBoolean::rockerMax);
#define GAME_AB_INT_currentGame                                \
  b.field("currentGameMin", &AnimationBoolean::currentGameMin) \
      .field("currentGameMax", &AnimationBoolean::currentGameMax);
  GAME_CHARACTER_STATE_TESTED_FIELDS(GAME_AB_FIELD)
#undef GAME_AB_FIELD
#undef GAME_AB_FIELD_bool
#undef GAME_AB_FIELD_int
#undef GAME_AB_INT_touched
#undef GAME_AB_INT_rocker
#undef GAME_AB_INT_currentGame
  b.field("nextElements", &AnimationBoolean::nextElements);
}

void AnimationBoolean::compile() {
  compiledFrom_ = static_cast<const AnimationBooleanTests&>(*this);
  compiled_ = true;
  flagTests_.clear();
#define GAME_AB_COMPILE(type, name, init) GAME_AB_COMPILE_##type(name)
#define GAME_AB_COMPILE_bool(name)                          \
  if (AnimationBooleanTests::name != BooleanValue::Ignored) \
    flagTests_.push_back({&CharacterBase::State::name, AnimationBooleanTests::name == BooleanValue::True});
#define GAME_AB_COMPILE_int(name)
  GAME_CHARACTER_STATE_TESTED_FIELDS(GAME_AB_COMPILE)
#undef GAME_AB_COMPILE
#undef GAME_AB_COMPILE_bool
#undef GAME_AB_COMPILE_int
  testsRanges_ = touched != BooleanValue::Ignored || hasOldState != BooleanValue::Ignored || rockerMin >= 0 ||
                 rockerMax >= 0 || currentGameMin >= 0 || currentGameMax >= 0;
}

bool AnimationBoolean::ownResult(const CharacterBase::State& r) const {
  for (const FlagTest& t : flagTests_)
    if (r.*t.flag != t.expected) return false;
  if (!testsRanges_) return true;
  if (!satisfied(hasOldState, !r.firstAnimation) || !satisfied(touched, r.touched > 0)) return false;
  if ((rockerMin >= 0 && r.rocker < rockerMin) || (rockerMax >= 0 && r.rocker > rockerMax)) return false;
  if ((currentGameMin >= 0 && r.currentGame < currentGameMin) ||
      (currentGameMax >= 0 && r.currentGame > currentGameMax))
    return false;
  return true;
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
  if (!compiled_ || !sameTests(compiledFrom_, *this)) compile();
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

bool AnimationBoolean::staticEvaluation(bool std, AnimationBoolean* boolean, const CharacterBase* characterBase) {
  if (!boolean || !characterBase) return std;
  return boolean->evaluate(*characterBase);
}

bool AnimationBoolean::firstAnimation(const CharacterBase* characterBase) {
  return !characterBase || characterBase->record().firstAnimation;
}

}  // namespace game
