#pragma once
// AnimationBoolean: a configured condition over the baby's record. Its own tests (one per flag, the tap
// counter, two int ranges and whether this is the first clip) are combined with chained conditions by And
// or Or; `defaulting` True or False skips the own tests and, with a chain, negates (True) or passes (False)
// the chain's result. A missing chained condition counts false; a chain that leads back to a condition
// being evaluated counts false too and is reported once.
//
// The own tests are compiled into a short list on first use and again whenever a configured test changes,
// so an evaluation costs a compare of the settings and the few tests that are not Ignored.
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "baby/character_base.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/render_codecs.h"

namespace game {

// The configured tests, laid out without padding so that a change is found by comparing bytes.
struct AnimationBooleanTests {
  enum class BooleanValue : std::uint8_t { True = 0, False = 1, Ignored = 2 };
  enum class BooleanType : std::uint8_t { And = 0, Or = 1 };

  int rockerMin = -1, rockerMax = -1;            // when 0 or more: bounds of `rocker`
  int currentGameMin = -1, currentGameMax = -1;  // when 0 or more: bounds of `currentGame`
  BooleanType booleanType = BooleanType::And;
  bool checkOldState = false;                        // test the previous record instead of the current one
  BooleanValue hasOldState = BooleanValue::Ignored;  // True: not the first clip; False: the first clip
  BooleanValue defaulting = BooleanValue::Ignored;
#define GAME_AB_MEMBER(type, name, init) GAME_AB_MEMBER_##type(name)
#define GAME_AB_MEMBER_bool(name) BooleanValue name = BooleanValue::Ignored;
#define GAME_AB_MEMBER_int(name) GAME_AB_INT_##name
#define GAME_AB_INT_touched BooleanValue touched = BooleanValue::Ignored; /* True: above 0 */
#define GAME_AB_INT_rocker
#define GAME_AB_INT_currentGame
  GAME_CHARACTER_STATE_TESTED_FIELDS(GAME_AB_MEMBER)
#undef GAME_AB_MEMBER
#undef GAME_AB_MEMBER_bool
#undef GAME_AB_MEMBER_int
#undef GAME_AB_INT_touched
#undef GAME_AB_INT_rocker
#undef GAME_AB_INT_currentGame
  std::uint8_t padding_[2] = {};
};
static_assert(std::has_unique_object_representations_v<AnimationBooleanTests>,
              "the tests are compared byte by byte: keep them free of padding");

class AnimationBoolean : public engine::Behaviour, public AnimationBooleanTests {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AnimationBoolean>& b);

  std::vector<engine::Ref<AnimationBoolean>> nextElements;  // chained conditions

  // The tests as one record. The `awake` test is reached through it: in this class the name stands for
  // the creation hook.
  AnimationBooleanTests& tests() { return *this; }
  using engine::Behaviour::awake;

  // The condition for this behaviour's records.
  bool evaluate(const CharacterBase& characterBase) {
    return evaluate(characterBase.record(), characterBase.oldRecord());
  }
  // The condition for a current and a previous record.
  bool evaluate(const CharacterBase::State& current, const CharacterBase::State& old);
  // `std` when the condition or the behaviour is missing, else the condition's evaluation.
  static bool staticEvaluation(bool std, AnimationBoolean* boolean, const CharacterBase* characterBase);
  // Whether the clip being chosen is the first one: true when the behaviour is missing.
  static bool firstAnimation(const CharacterBase* characterBase);
  // True → b, False → not b, Ignored → true.
  static bool satisfied(BooleanValue value, bool b) {
    return value == BooleanValue::Ignored || (value == BooleanValue::True) == b;
  }

 private:
  struct FlagTest {
    bool CharacterBase::State::*flag;
    bool expected;
  };
  void compile();
  bool ownResult(const CharacterBase::State& r) const;

  AnimationBooleanTests compiledFrom_;
  bool compiled_ = false;
  bool evaluating_ = false;
  bool cycleReported_ = false;
  std::vector<FlagTest> flagTests_;
  bool testsRanges_ = false;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::AnimationBooleanTests::BooleanValue> : CopyByValue<game::AnimationBooleanTests::BooleanValue> {
  using V = game::AnimationBooleanTests::BooleanValue;
  static bool read(const Json& j, V& v, LoadContext& ctx) {
    static constexpr std::array<std::pair<std::string_view, V>, 3> names{
        {{"True", V::True}, {"False", V::False}, {"Ignored", V::Ignored}}};
    if (!readEnumByName(j, v, names, ctx)) return false;
    if (static_cast<int>(v) > 2) return ctx.error("expected True (0), False (1) or Ignored (2)"), false;
    return true;
  }
};
template <>
struct FieldCodec<game::AnimationBooleanTests::BooleanType> : CopyByValue<game::AnimationBooleanTests::BooleanType> {
  using V = game::AnimationBooleanTests::BooleanType;
  static bool read(const Json& j, V& v, LoadContext& ctx) {
    static constexpr std::array<std::pair<std::string_view, V>, 2> names{{{"And", V::And}, {"Or", V::Or}}};
    if (!readEnumByName(j, v, names, ctx)) return false;
    if (static_cast<int>(v) > 1) return ctx.error("expected And (0) or Or (1)"), false;
    return true;
  }
};
}  // namespace engine
