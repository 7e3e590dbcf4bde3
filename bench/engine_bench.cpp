// Costs of the engine's core against the plain C++ they stand in for:
//  - a frame of 10,000 enabled behaviours with an empty update, against a loop of 10,000 virtual calls;
//  - a message by name to an object with 5 components, against a direct call of the receiving method; the
//    names come from many buffers, as names read from scene data or built at run time do, so the engine's
//    small cache of name addresses does not answer every call.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine_types.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace {

constexpr int kCount = 10'000;

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void update() {}
};
struct PlainDerived : PlainBase {
  void update() override { benchmark::ClobberMemory(); }
};

class Empty : public engine::Behaviour {
 public:
  void update() override { benchmark::ClobberMemory(); }
};

class Target : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Target>& b) { b.method("receive", &Target::receive); }
  virtual void receive() { ++received; }
  int received = 0;
};

class Bystander : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Bystander>& b) { b.method("other", &Bystander::other); }
  void other() {}
};

void BM_PlainLoopOfVirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> owned;
  std::vector<PlainBase*> list;
  for (int i = 0; i < kCount; ++i) {
    owned.push_back(std::make_unique<PlainDerived>());
    list.push_back(owned.back().get());
  }
  for (auto _ : state)
    for (PlainBase* p : list) p->update();
}
BENCHMARK(BM_PlainLoopOfVirtualCalls);

void BM_FrameOfEmptyBehaviours(benchmark::State& state) {
  engine::Log::setEcho(false);
  engine::Registry registry;
  engine::registerEngineTypes(registry);
  engine::World world(registry);
  for (int i = 0; i < kCount; ++i) world.createObject("o")->addComponent<Empty>();
  world.step();  // every behaviour starts
  for (auto _ : state) world.step();
}
BENCHMARK(BM_FrameOfEmptyBehaviours);

void BM_DirectCall(benchmark::State& state) {
  engine::Registry registry;
  engine::World world(registry);
  Target* t = world.createObject("o")->addComponent<Target>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(t);  // an opaque pointer: a real virtual call, not an inlined increment
    t->receive();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DirectCall);

void BM_MessageByName(benchmark::State& state) {
  engine::Registry registry;
  registry.add<Target>("Target");
  registry.add<Bystander>("Bystander");
  engine::World world(registry);
  engine::Object* o = world.createObject("o");
  for (int i = 0; i < 2; ++i) o->addComponent<Bystander>();
  o->addComponent<Target>();
  for (int i = 0; i < 2; ++i) o->addComponent<Bystander>();
  const std::vector<std::string> names(4096, "receive");  // one buffer each
  size_t next = 0;
  for (auto _ : state) {
    world.send(o, names[next++ % names.size()]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MessageByName);

}  // namespace
