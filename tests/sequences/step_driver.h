#pragma once
// Script steps run on their own, the way the runner nests them: a step's routine is started on a driver
// behaviour and the frames are counted until it ends.
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/world.h"
#include "sequences/sequence.h"
#include "support/world_fixture.h"

namespace seqtest {

class StepDriver : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<StepDriver>&) {}
};

// Over any fixture of the world (the plain one, or one with a scene manager).
template <class Fixture>
class StepTestOn : public Fixture {
 protected:
  using Fixture::world;
  void registerTestTypes(engine::Registry& r) override {
    Fixture::registerTestTypes(r);
    r.add<StepDriver>("StepDriver");
  }

  // Starts the step; its routine runs at once up to its first yield.
  engine::RoutineHandle startStep(game::SequenceAction* step, game::SwapScene* scene = nullptr) {
    if (!driver_) driver_ = this->world().createObject("StepDriver")->template addComponent<StepDriver>();
    return driver_->startRoutine(step->act(scene));
  }
  // Frames of `dt` stepped until the started step ended: 0 when it ended without yielding; -1 when it still
  // runs after `max` frames.
  int framesToEnd(const engine::RoutineHandle& h, int max = 200, double dt = 0.05) {
    for (int n = 0; n <= max; ++n) {
      if (!h.isRunning()) return n;
      world().step(dt);
    }
    return -1;
  }
  int run(game::SequenceAction* step, game::SwapScene* scene = nullptr, int max = 200, double dt = 0.05) {
    return framesToEnd(startStep(step, scene), max, dt);
  }
  // The object at that path (from a root object), active or not.
  engine::Object* object(std::string_view path) { return testing_support::objectAt(world(), path); }
  template <class T>
  T* at(std::string_view path) {
    engine::Object* o = object(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->getComponent<T>() : nullptr;
  }

 private:
  engine::Ref<StepDriver> driver_;  // made again after a scene load
};

using StepTest = StepTestOn<testing_support::WorldFixture>;

}  // namespace seqtest
