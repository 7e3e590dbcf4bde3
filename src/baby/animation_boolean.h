#pragma once
// AnimationBoolean: a configured condition over the baby's record. Its own tests (one per flag, the tap
// counter, two int ranges and whether this is the first clip) are combined with chained conditions by And
// or Or; `defaulting` True or False skips the own tests and, with a chain, negates (True) or passes (False)
// the chain's result. A missing chained condition counts false; a chain that leads back to a condition
// being evaluated counts false too and is reported once.
//
// The own tests are compiled on first use and again whenever a configured test changes: the flag tests into
// at most one masked comparison per 8-byte window of the record, the ints into range tests. Every
// assignment of a test setting counts a change, so an evaluation compares the settings with the compiled
// ones only after some setting changed, and otherwise costs a comparison per window that holds a tested
// flag, without a branch per flag.
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "baby/character_base.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/render_codecs.h"

namespace game {

// How many test settings of any condition have been assigned so far, counted from 1 (a condition that has
// compared its settings at 0 has never compiled them). Never reset: only its changes count.
struct ConditionSettingChanges {
  static inline std::uint64_t count = 1;
};

// A test setting of a condition: reads as its value; every assignment counts a change.
template <class V>
class ConditionSetting {
 public:
  constexpr ConditionSetting(V v) : value_(v) {}
  ConditionSetting(const ConditionSetting&) = default;
  ConditionSetting& operator=(const ConditionSetting& other) { return *this = other.value_; }
  ConditionSetting& operator=(V v) {
    value_ = v;
    ++ConditionSettingChanges::count;
    return *this;
  }
  constexpr operator V() const { return value_; }
  constexpr V value() const { return value_; }
  bool operator==(const ConditionSetting&) const = default;
  friend constexpr bool operator==(const ConditionSetting& s, V v) { return s.value_ == v; }

 private:
  V value_;
};

// The configured tests.
struct AnimationBooleanTests {
  enum class BooleanValue : std::uint8_t { True = 0, False = 1, Ignored = 2 };
  enum class BooleanType : std::uint8_t { And = 0, Or = 1 };
  using Test = ConditionSetting<BooleanValue>;  // True: the field holds; False: it does not
  using Bound = ConditionSetting<int>;          // used when 0 or more

  Bound rockerMin = -1, rockerMax = -1;            // bounds of `rocker`
  Bound currentGameMin = -1, currentGameMax = -1;  // bounds of `currentGame`
  BooleanType booleanType = BooleanType::And;
  bool checkOldState = false;                // test the previous record instead of the current one
  Test hasOldState = BooleanValue::Ignored;  // True: not the first clip; False: the first clip
  BooleanValue defaulting = BooleanValue::Ignored;
  // One test per field of the record, in record order (kCharacterStateFields); touched: True when above 0.
  Test terminated = BooleanValue::Ignored;
  Test dressing = BooleanValue::Ignored;
  Test washing = BooleanValue::Ignored;
  Test washingFace = BooleanValue::Ignored;
  Test feeding = BooleanValue::Ignored;
  Test preHugging = BooleanValue::Ignored;
  Test hugging = BooleanValue::Ignored;
  Test quiltUp = BooleanValue::Ignored;
  Test rattling = BooleanValue::Ignored;
  Test pacifier = BooleanValue::Ignored;
  Test duck = BooleanValue::Ignored;
  Test musicBox = BooleanValue::Ignored;
  Test sleeping = BooleanValue::Ignored;
  Test crying = BooleanValue::Ignored;
  Test peluche = BooleanValue::Ignored;
  Test awake = BooleanValue::Ignored;
  Test touched = BooleanValue::Ignored;  // True: above 0
  Test outdoor = BooleanValue::Ignored;
  Test outdoorCrying = BooleanValue::Ignored;
  Test crawling = BooleanValue::Ignored;
  Test crawlingDown = BooleanValue::Ignored;
  Test crawlingUpDown = BooleanValue::Ignored;
  Test crawlingUp = BooleanValue::Ignored;
  Test crawlingStop = BooleanValue::Ignored;
  Test highChair = BooleanValue::Ignored;
  Test highChairFeedReady = BooleanValue::Ignored;
  Test highChairFeedAccepted = BooleanValue::Ignored;
  Test highChairFeedRefused = BooleanValue::Ignored;
  Test highChairFeedWater = BooleanValue::Ignored;
  Test highChairFeedKeys = BooleanValue::Ignored;
  Test highChairFeedBall = BooleanValue::Ignored;
  Test highChairFeedRattle01 = BooleanValue::Ignored;
  Test highChairFeedRattle02 = BooleanValue::Ignored;
  Test highChairFeedCar = BooleanValue::Ignored;
  Test walker = BooleanValue::Ignored;
  Test walkerMove = BooleanValue::Ignored;
  Test walkerStarted = BooleanValue::Ignored;
  Test walkerForward = BooleanValue::Ignored;
  Test walkerAccelerate = BooleanValue::Ignored;
  Test walkerDecelerate = BooleanValue::Ignored;
  Test walkerRun = BooleanValue::Ignored;
  Test walkerHit = BooleanValue::Ignored;
  Test walkerEnded = BooleanValue::Ignored;
  Test illness = BooleanValue::Ignored;
  Test illness1 = BooleanValue::Ignored;
  Test illness2 = BooleanValue::Ignored;
  Test illness3 = BooleanValue::Ignored;
  Test curingIllness = BooleanValue::Ignored;
  Test curingSneeze = BooleanValue::Ignored;
  Test rocking = BooleanValue::Ignored;
  Test birthday = BooleanValue::Ignored;
  Test birthdayWait1 = BooleanValue::Ignored;
  Test birthdayWait2 = BooleanValue::Ignored;
  Test birthdayOpen = BooleanValue::Ignored;
  Test birthdayWirstle = BooleanValue::Ignored;
  Test birthdayCandle = BooleanValue::Ignored;
  Test walking = BooleanValue::Ignored;
  Test carpet = BooleanValue::Ignored;
  Test car = BooleanValue::Ignored;
  Test carHit = BooleanValue::Ignored;
  Test talk = BooleanValue::Ignored;
  Test talkRight = BooleanValue::Ignored;

  bool operator==(const AnimationBooleanTests&) const = default;
};

// A field of the baby's record, with the condition settings that test it on its own. Registration of the
// conditions' settings, their compilation and the state viewer all go through the table below.
struct CharacterStateField {
  enum class Kind : std::uint8_t {
    Flag,   // a bool, tested True or False by `test`
    Count,  // an int, tested by `test`: True when above 0, False when 0 or less
    Range,  // an int, tested against the settings <name>Min and <name>Max
  };
  using State = CharacterBase::State;
  using Tests = AnimationBooleanTests;

  std::string_view name;
  Kind kind = Kind::Flag;
  bool State::*flag = nullptr;                                // Flag
  int State::*number = nullptr;                               // Count, Range
  Tests::Test Tests::*test = nullptr;                         // Flag, Count; null: no test of the field's own
  Tests::Bound Tests::*min = nullptr, Tests::*max = nullptr;  // Range
};

namespace state_fields {
using State = CharacterBase::State;
using Tests = AnimationBooleanTests;
constexpr CharacterStateField flag(std::string_view name, bool State::*f, Tests::Test Tests::*test) {
  return {name, CharacterStateField::Kind::Flag, f, nullptr, test};
}
constexpr CharacterStateField count(std::string_view name, int State::*n, Tests::Test Tests::*test) {
  return {name, CharacterStateField::Kind::Count, nullptr, n, test};
}
constexpr CharacterStateField range(std::string_view name, int State::*n, Tests::Bound Tests::*min,
                                    Tests::Bound Tests::*max) {
  return {name, CharacterStateField::Kind::Range, nullptr, n, nullptr, min, max};
}

// Every field of the record, in record order.
inline constexpr std::array kCharacterStateFields{
    flag("firstAnimation", &State::firstAnimation, nullptr),  // tested by hasOldState
    flag("terminated", &State::terminated, &Tests::terminated),
    flag("dressing", &State::dressing, &Tests::dressing),
    flag("washing", &State::washing, &Tests::washing),
    flag("washingFace", &State::washingFace, &Tests::washingFace),
    flag("feeding", &State::feeding, &Tests::feeding),
    flag("preHugging", &State::preHugging, &Tests::preHugging),
    flag("hugging", &State::hugging, &Tests::hugging),
    flag("quiltUp", &State::quiltUp, &Tests::quiltUp),
    flag("rattling", &State::rattling, &Tests::rattling),
    flag("pacifier", &State::pacifier, &Tests::pacifier),
    flag("duck", &State::duck, &Tests::duck),
    flag("musicBox", &State::musicBox, &Tests::musicBox),
    flag("sleeping", &State::sleeping, &Tests::sleeping),
    flag("crying", &State::crying, &Tests::crying),
    flag("peluche", &State::peluche, &Tests::peluche),
    flag("awake", &State::awake, &Tests::awake),
    count("touched", &State::touched, &Tests::touched),
    flag("outdoor", &State::outdoor, &Tests::outdoor),
    flag("outdoorCrying", &State::outdoorCrying, &Tests::outdoorCrying),
    flag("crawling", &State::crawling, &Tests::crawling),
    flag("crawlingDown", &State::crawlingDown, &Tests::crawlingDown),
    flag("crawlingUpDown", &State::crawlingUpDown, &Tests::crawlingUpDown),
    flag("crawlingUp", &State::crawlingUp, &Tests::crawlingUp),
    flag("crawlingStop", &State::crawlingStop, &Tests::crawlingStop),
    flag("highChair", &State::highChair, &Tests::highChair),
    flag("highChairFeedReady", &State::highChairFeedReady, &Tests::highChairFeedReady),
    flag("highChairFeedAccepted", &State::highChairFeedAccepted, &Tests::highChairFeedAccepted),
    flag("highChairFeedRefused", &State::highChairFeedRefused, &Tests::highChairFeedRefused),
    flag("highChairFeedWater", &State::highChairFeedWater, &Tests::highChairFeedWater),
    flag("highChairFeedKeys", &State::highChairFeedKeys, &Tests::highChairFeedKeys),
    flag("highChairFeedBall", &State::highChairFeedBall, &Tests::highChairFeedBall),
    flag("highChairFeedRattle01", &State::highChairFeedRattle01, &Tests::highChairFeedRattle01),
    flag("highChairFeedRattle02", &State::highChairFeedRattle02, &Tests::highChairFeedRattle02),
    flag("highChairFeedCar", &State::highChairFeedCar, &Tests::highChairFeedCar),
    flag("walker", &State::walker, &Tests::walker),
    flag("walkerMove", &State::walkerMove, &Tests::walkerMove),
    flag("walkerStarted", &State::walkerStarted, &Tests::walkerStarted),
    flag("walkerForward", &State::walkerForward, &Tests::walkerForward),
    flag("walkerAccelerate", &State::walkerAccelerate, &Tests::walkerAccelerate),
    flag("walkerDecelerate", &State::walkerDecelerate, &Tests::walkerDecelerate),
    flag("walkerRun", &State::walkerRun, &Tests::walkerRun),
    flag("walkerHit", &State::walkerHit, &Tests::walkerHit),
    flag("walkerEnded", &State::walkerEnded, &Tests::walkerEnded),
    flag("illness", &State::illness, &Tests::illness),
    flag("illness1", &State::illness1, &Tests::illness1),
    flag("illness2", &State::illness2, &Tests::illness2),
    flag("illness3", &State::illness3, &Tests::illness3),
    flag("curingIllness", &State::curingIllness, &Tests::curingIllness),
    flag("curingSneeze", &State::curingSneeze, &Tests::curingSneeze),
    flag("rocking", &State::rocking, &Tests::rocking),
    range("rocker", &State::rocker, &Tests::rockerMin, &Tests::rockerMax),
    flag("birthday", &State::birthday, &Tests::birthday),
    flag("birthdayWait1", &State::birthdayWait1, &Tests::birthdayWait1),
    flag("birthdayWait2", &State::birthdayWait2, &Tests::birthdayWait2),
    flag("birthdayOpen", &State::birthdayOpen, &Tests::birthdayOpen),
    flag("birthdayWirstle", &State::birthdayWirstle, &Tests::birthdayWirstle),
    flag("birthdayCandle", &State::birthdayCandle, &Tests::birthdayCandle),
    flag("walking", &State::walking, &Tests::walking),
    flag("carpet", &State::carpet, &Tests::carpet),
    range("currentGame", &State::currentGame, &Tests::currentGameMin, &Tests::currentGameMax),
    flag("car", &State::car, &Tests::car),
    flag("carHit", &State::carHit, &Tests::carHit),
    flag("talk", &State::talk, &Tests::talk),
    flag("talkRight", &State::talkRight, &Tests::talkRight),
};
}  // namespace state_fields
using state_fields::kCharacterStateFields;

class AnimationBoolean : public engine::Behaviour, public AnimationBooleanTests {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AnimationBoolean>& b);

  std::vector<engine::Ref<AnimationBoolean>> nextElements;  // chained conditions

  // The tests as one record. The `awake` test is reached through it: in this class the name stands for
  // the creation hook.
  AnimationBooleanTests& tests() { return *this; }
  const AnimationBooleanTests& tests() const { return *this; }
  using engine::Behaviour::awake;

  // The condition for this behaviour's records.
  bool evaluate(const CharacterBase& characterBase) {
    return evaluate(characterBase.record(), characterBase.oldRecord());
  }
  // The condition for a current and a previous record. A condition of own tests alone, already compiled,
  // is judged here without a call, and so is one whose own tests decide before its chain.
  bool evaluate(const CharacterBase::State& current, const CharacterBase::State& old) {
    if (checkedAt_ == ConditionSettingChanges::count && defaulting == BooleanValue::Ignored) {
      const bool own = ownResult(checkOldState ? old : current);
      // A result the chain cannot change (false under And, true under Or), or no chain: the own result
      // decides.
      if (own == (booleanType == BooleanType::Or) || nextElements.empty()) return own;
    }
    return evaluateFully(current, old);
  }
  // `std` when the condition or the behaviour is missing, else the condition's evaluation.
  static bool staticEvaluation(bool std, AnimationBoolean* boolean, const CharacterBase* characterBase) {
    if (!boolean || !characterBase) return std;
    return boolean->evaluate(*characterBase);
  }
  // Whether the clip being chosen is the first one: true when the behaviour is missing.
  static bool firstAnimation(const CharacterBase* characterBase) {
    return !characterBase || characterBase->record().firstAnimation;
  }
  // True → b, False → not b, Ignored → true.
  static bool satisfied(BooleanValue value, bool b) {
    return value == BooleanValue::Ignored || (value == BooleanValue::True) == b;
  }

 private:
  // The own tests, compiled: the record read as a few 8-byte windows, each with the bytes of its tested
  // flags masked and compared at once (no branch per flag), and a range per int of the record (the whole
  // int range when not tested).
  struct WindowTest {
    std::uint32_t at = 0;  // byte offset of the window in the record
    std::array<unsigned char, 8> mask{}, expected{};
  };
  struct RangeTest {
    int CharacterBase::State::*number = nullptr;
    int min = INT_MIN, max = INT_MAX;
  };
  // Every flag of the record falls into one of these windows.
  static constexpr size_t kWindows = (sizeof(CharacterBase::State) + 7) / 8;
  static_assert(sizeof(CharacterBase::State) >= 8 && kWindows >= 2, "the windows lie inside the record");
  void compile();
  bool evaluateFully(const CharacterBase::State& current, const CharacterBase::State& old);
  static std::uint64_t windowMiss(const unsigned char* record, const WindowTest& t) {
    std::uint64_t w, mask, expected;
    std::memcpy(&w, record + t.at, 8);
    std::memcpy(&mask, t.mask.data(), 8);
    std::memcpy(&expected, t.expected.data(), 8);
    return (w & mask) ^ expected;
  }
  // The first two windows are always compared (an unused one tests nothing), so that a condition's tests take
  // the same way through the code whatever their number: only the outcome is left to the branch predictor.
  bool ownResult(const CharacterBase::State& r) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
    std::uint64_t miss = windowMiss(bytes, windowTests_[0]) | windowMiss(bytes, windowTests_[1]);
    for (std::uint32_t i = 2; i < windowCount_; ++i) miss |= windowMiss(bytes, windowTests_[i]);
    if (miss) return false;
    if (!testsRanges_) return true;
    for (const RangeTest& t : rangeTests_)
      if ((r.*t.number < t.min) | (r.*t.number > t.max)) return false;
    return true;
  }

  AnimationBooleanTests compiledFrom_;
  std::uint64_t checkedAt_ = 0;  // ConditionSettingChanges::count when the settings were last compared
                                 // (0: never compiled)
  bool evaluating_ = false;
  bool cycleReported_ = false;
  std::uint32_t windowCount_ = 0;
  std::array<WindowTest, kWindows> windowTests_{};
  std::array<RangeTest, 3> rangeTests_{};  // touched, rocker, currentGame
  bool testsRanges_ = false;               // some range is narrower than the whole int range
};

}  // namespace game

namespace engine {
template <class V>
struct FieldCodec<game::ConditionSetting<V>> {
  using S = game::ConditionSetting<V>;
  static bool read(const Json& j, S& s, LoadContext& ctx) {
    V v = s;
    if (!FieldCodec<V>::read(j, v, ctx)) return false;
    s = v;
    return true;
  }
  static void copy(const S& src, S& dst, CloneContext&) { dst = src; }
  static std::optional<Json> write(const S& s) { return writeFieldValue(s.value()); }
};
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
