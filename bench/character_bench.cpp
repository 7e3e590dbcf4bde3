// Cost of choosing the baby's next clip from its animation graph after a change of its record, against the
// same choice as straight-line code. The graph: a chain of 200 selections over the record's 60 flags,
// each "flag a set and flag b clear" (every fifth also needs a third flag, through a chained condition),
// playing its clip when the test holds and passing on to the next selection otherwise. A choice is the
// record's store, the graph's reset (every state write resets it) and the walk down the chain to the
// first test that holds.
// The peer is the if-chain: the 200 tests written out as code that stop at the first that holds, on a copy
// of the record (BM_CharacterStraightIfChain) and on the record as stored in the behaviour
// (BM_CharacterStoreAndIfChain, the same store as the graph's). Evaluating all 200 tests
// (BM_CharacterStraightAllConditions) is shown for scale only. The records are 4096 random ones, more than
// a branch predictor holds, so that neither side is timed on a sequence learnt by heart. Each run counts
// the nodes a choice tests (`nodes`, the first match's place) and the time per node (`per_node`). Setup
// checks that all of them choose the same clip for every record.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "baby/animation_boolean.h"
#include "baby/character_base.h"
#include "baby/character_complex_animation.h"
#include "engine/engine_types.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/world.h"
#include "game.h"

namespace {

using game::AnimationBoolean;
using State = game::CharacterBase::State;
using V = AnimationBoolean::BooleanValue;

constexpr int kEntries = 200, kFlags = 60, kRecords = 4096;

// The flags a condition tests one by one: terminated and the 60 flags (not firstAnimation, which hasOldState
// tests), on both sides.
constexpr auto kFlagFields = [] {
  std::array<game::CharacterStateField, kFlags + 1> out{};
  size_t n = 0;
  for (const game::CharacterStateField& f : game::kCharacterStateFields)
    if (f.kind == game::CharacterStateField::Kind::Flag && f.test) out[n++] = f;
  return n == out.size() ? out : throw "terminated and the 60 flags";
}();

constexpr int flagA(int i) { return 1 + (i * 7) % kFlags; }
constexpr int flagB(int i) { return 1 + (i * 13 + 5) % kFlags; }
constexpr int flagC(int i) { return 1 + (i * 11 + 3) % kFlags; }
constexpr bool chained(int i) { return i % 5 == 0; }

std::array<std::string, kEntries + 1> makeNames() {
  std::array<std::string, kEntries + 1> n;
  for (int i = 0; i < kEntries; ++i) n[i] = "clip" + std::to_string(i);
  n[kEntries] = "rest";
  return n;
}
const std::array<std::string, kEntries + 1> kNames = makeNames();

template <int I>
inline bool test(const State& s) {
  constexpr auto a = kFlagFields[flagA(I)].flag, b = kFlagFields[flagB(I)].flag, c = kFlagFields[flagC(I)].flag;
  bool own = s.*a && !(s.*b);
  if constexpr (chained(I)) own = own && s.*c;
  return own;
}

// Every test evaluated, then the first that holds.
template <int... I>
const std::string* allTests(const State& s, std::integer_sequence<int, I...>) {
  std::array<bool, kEntries> held{test<I>(s)...};
  for (int i = 0; i < kEntries; ++i)
    if (held[i]) return &kNames[i];
  return &kNames[kEntries];
}

// Stops at the first that holds.
template <int... I>
const std::string* ifChain(const State& s, std::integer_sequence<int, I...>) {
  const std::string* out = &kNames[kEntries];
  (void)((test<I>(s) ? (out = &kNames[I], true) : false) || ...);
  return out;
}

struct Graph {
  engine::Registry registry;
  std::unique_ptr<engine::World> world;
  game::CharacterBase* baby = nullptr;
  game::CharacterComplexAnimation* root = nullptr;
  std::vector<State> records;
  double nodesPerChoice = 0;  // the first match's place, on average over the records

  Graph() {
    engine::Log::setEcho(false);
    engine::registerEngineTypes(registry);
    game::registerGameTypes(registry);
    world = std::make_unique<engine::World>(registry);
    engine::Object* babyObject = world->createObject("Baby");
    baby = world->addComponent<game::CharacterBase>(*babyObject);
    std::vector<game::CharacterComplexAnimationSelect*> chain;
    for (int i = 0; i < kEntries; ++i) {
      engine::Object* o = world->createObject("Entry" + std::to_string(i), babyObject);
      auto* select = world->addComponent<game::CharacterComplexAnimationSelect>(*o);
      auto* cond = world->addComponent<AnimationBoolean>(*o);
      cond->tests().*kFlagFields[flagA(i)].test = V::True;
      cond->tests().*kFlagFields[flagB(i)].test = V::False;
      if (chained(i)) {
        auto* next = world->addComponent<AnimationBoolean>(*world->createObject("Chained", o));
        next->tests().*kFlagFields[flagC(i)].test = V::True;
        cond->nextElements.emplace_back(next);
      }
      select->playFirst = cond;
      select->firstAnimationString = kNames[i];
      if (i == kEntries - 1) select->secondAnimationString = kNames[kEntries];
      if (!chain.empty()) chain.back()->secondAnimation = select;
      chain.push_back(select);
    }
    root = chain.front();
    for (auto* node : chain) node->setup(baby);
    engine::Random r(42);
    for (int k = 0; k < kRecords; ++k) {
      State s;
      for (int f = 1; f <= kFlags; ++f) s.*kFlagFields[f].flag = r.nextDouble() < 0.25;
      records.push_back(s);
    }
    for (const State& s : records) {
      const std::string* expected = ifChain(s, std::make_integer_sequence<int, kEntries>());
      nodesPerChoice += std::min<double>(expected - kNames.data() + 1, kEntries) / kRecords;
      if (choose(s) != *expected || *allTests(s, std::make_integer_sequence<int, kEntries>()) != *expected) {
        std::fprintf(stderr, "the graph and the straight-line code disagree\n");
        std::abort();
      }
    }
  }
  std::string choose(const State& s) {
    baby->setBaseState(s);
    root->reset();
    const std::string* n = root->getAnimation();
    return n ? *n : std::string();
  }
};

// The nodes a choice tests and the time per node.
void countNodes(benchmark::State& state, const Graph& g) {
  state.counters["nodes"] = g.nodesPerChoice;
  state.counters["per_node"] = benchmark::Counter(static_cast<double>(state.iterations()) * g.nodesPerChoice,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CharacterGraphChoice(benchmark::State& state) {
  Graph g;
  size_t k = 0;
  for (auto _ : state) {
    g.baby->setBaseState(g.records[k++ % kRecords]);
    g.root->reset();
    benchmark::DoNotOptimize(g.root->getAnimation());
  }
  countNodes(state, g);
}
BENCHMARK(BM_CharacterGraphChoice);

void BM_CharacterStraightAllConditions(benchmark::State& state) {
  Graph g;
  size_t k = 0;
  for (auto _ : state) {
    State s = g.records[k++ % kRecords];
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(allTests(s, std::make_integer_sequence<int, kEntries>()));
  }
  countNodes(state, g);
}
BENCHMARK(BM_CharacterStraightAllConditions);

void BM_CharacterStraightIfChain(benchmark::State& state) {
  Graph g;
  size_t k = 0;
  for (auto _ : state) {
    State s = g.records[k++ % kRecords];
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(ifChain(s, std::make_integer_sequence<int, kEntries>()));
  }
  countNodes(state, g);
}
BENCHMARK(BM_CharacterStraightIfChain);

void BM_CharacterStoreAndIfChain(benchmark::State& state) {
  Graph g;
  size_t k = 0;
  for (auto _ : state) {
    g.baby->setBaseState(g.records[k++ % kRecords]);
    benchmark::DoNotOptimize(ifChain(g.baby->record(), std::make_integer_sequence<int, kEntries>()));
  }
  countNodes(state, g);
}
BENCHMARK(BM_CharacterStoreAndIfChain);

}  // namespace
