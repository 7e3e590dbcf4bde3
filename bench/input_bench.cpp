// Cost of the typed-event pipeline: one frame of a one-finger drag (a raw touch and a drag event) offered to
// 20 controllers, about what the item bars carry, and to 200, against a plain loop of the same virtual calls.
// The dispatcher sorts its controllers again for every event and lets each one sample the device, so it costs
// well above the plain loop; what matters is that a frame with the bars' 20 controllers stays at a few
// microseconds, a small fraction of a 60 Hz frame, and that the cost grows no faster than the controllers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/input.h"
#include "engine/engine_types.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/world.h"
#include "game.h"
#include "input/input_controller.h"
#include "input/input_dispatcher.h"

namespace {

using game::InputTypes;

class Counting : public game::InputController {
 public:
  using Base = game::InputController;
  static void describe(engine::TypeBuilder<Counting>&) {}
  void awake() override {
    InputController::awake();
    filter = InputTypes::All;
  }
  Mask touchEvent(const engine::Touch&) override {
    ++seen;
    return std::nullopt;
  }
  Mask drag(const InputTypes::DragInfo&, bool) override {
    ++seen;
    return std::nullopt;
  }
  int seen = 0;
};

// A world with one dispatcher over `count` controllers of spread priorities.
struct Pipeline {
  explicit Pipeline(int count) {
    engine::Log::setEcho(false);
    engine::registerEngineTypes(registry);
    game::registerGameTypes(registry);
    registry.add<Counting>("Counting");
    world = std::make_unique<engine::World>(registry, engine::WorldConfig{});
    engine::Object* top = world->createObject("Pipeline", nullptr);
    for (int i = 0; i < count; ++i) {
      engine::Object* o = world->createObject("C" + std::to_string(i), top);
      auto* c = o->addComponent<Counting>();
      c->priority = static_cast<float>((i * 7) % 13);
    }
    dispatcher = top->addComponent<game::InputDispatcher>();
    world->step();
  }
  engine::Registry registry;
  std::unique_ptr<engine::World> world;
  game::InputDispatcher* dispatcher = nullptr;
};

void BM_DispatchOneDragFrame(benchmark::State& state) {
  Pipeline p(static_cast<int>(state.range(0)));
  engine::Touch raw;
  raw.phase = engine::TouchPhase::Moved;
  InputTypes::DragInfo drag;
  drag.stop = {100, 100};
  const InputTypes::Event touchEvent{InputTypes::TouchEvent, raw};
  const InputTypes::Event dragEvent{InputTypes::Drag, drag};
  for (auto _ : state) {
    int m = p.dispatcher->dispatchEvent(touchEvent, std::nullopt);
    benchmark::DoNotOptimize(p.dispatcher->dispatchEvent(dragEvent, m));
  }
}
BENCHMARK(BM_DispatchOneDragFrame)->Arg(20)->Arg(200);

struct PlainController {
  virtual ~PlainController() = default;
  virtual int touchEvent() { return ++seen; }
  virtual int drag() { return ++seen; }
  int seen = 0;
};

void BM_PlainLoopOfTwoCallsPerController(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainController>> list;
  for (int i = 0; i < state.range(0); ++i) list.push_back(std::make_unique<PlainController>());
  for (auto _ : state) {
    for (auto& c : list) benchmark::DoNotOptimize(c->touchEvent());
    for (auto& c : list) benchmark::DoNotOptimize(c->drag());
  }
}
BENCHMARK(BM_PlainLoopOfTwoCallsPerController)->Arg(20)->Arg(200);

}  // namespace
