// Cost of a frame of clip animation against the plain work it stands for: 500 playing clips with 20 curves
// each (positions and scales of 4 child objects), against evaluating the same 10,000 curves and writing
// the values to the same transforms in a plain loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/animation_types.h"
#include "engine/engine_types.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace {

// Curve i belongs to child i / 5 and property i % 5, so kCurvesPerClip has to stay kChildren times
// the five names in kProps: curve 13 drives localScale.x of "C2".
constexpr int kClips = 500, kCurvesPerClip = 20, kChildren = 4;
const char* kProps[5] = {"localPosition.x", "localPosition.y", "localPosition.z", "localScale.x", "localScale.y"};

std::shared_ptr<engine::AnimationClip> makeClip() {
  auto c = std::make_shared<engine::AnimationClip>();
  c->setClipName("bench");
  c->length = 2;
  c->wrapMode = engine::WrapMode::Loop;
  for (int i = 0; i < kCurvesPerClip; ++i)
    c->curves.push_back({"C" + std::to_string(i / 5), kProps[i % 5],
                         engine::AnimationCurve({{0, 0, 1, 1}, {0.7f, 1.5f, 0, 0}, {1.4f, -1, 0, 0}, {2, 0, 1, 1}})});
  return c;
}

// The registry is declared before the world built on it, so the world is destroyed first.
struct Setup {
  engine::Registry registry;
  std::unique_ptr<engine::World> world;
  std::vector<engine::Object*> roots;
  Setup() {
    engine::Log::setEcho(false);
    engine::registerEngineTypes(registry);
    world = std::make_unique<engine::World>(registry);
    auto clip = makeClip();
    for (int i = 0; i < kClips; ++i) {
      engine::Object* o = world->createObject("R" + std::to_string(i));
      for (int k = 0; k < kChildren; ++k) world->createObject("C" + std::to_string(k), o);
      roots.push_back(o);
    }
    for (int i = 0; i < kClips; ++i) {
      auto* a = world->addComponent<engine::Animation>(*roots[i]);
      a->addClip(clip, "bench");
      a->play("bench");
      // Staggers the clips by a millisecond each, up to 0.499 s for the last, so they don't all
      // sample the same point of the shared curves.
      a->state("bench")->time = 0.001f * i;
    }
  }
};

// The Animation components exist here too, but the world is never stepped, so only this loop
// writes the transforms.
void BM_AnimPlainCurveLoop(benchmark::State& state) {
  Setup s;
  auto clip = makeClip();
  std::vector<engine::Transform*> targets;
  // Paths are resolved before timing into one flat list: clip 2, curve 7 is entry 47, child "C1"
  // of the third root.
  for (auto* r : s.roots)
    for (int i = 0; i < kCurvesPerClip; ++i) targets.push_back(&r->findPath("C" + std::to_string(i / 5))->transform());
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60;
    for (int c = 0; c < kClips; ++c) {
      float local = engine::wrapTime(t + 0.001f * c, clip->length, engine::WrapMode::Loop);
      for (int i = 0; i < kCurvesPerClip; ++i) {
        float v = clip->curves[i].curve.evaluate(local);
        engine::Transform& tr = *targets[c * kCurvesPerClip + i];
        int axis = i % 5;
        // Remainders 0 to 2 index the position, 3 and 4 become scale x and y; the whole vector is
        // read back first so its other axes survive.
        if (axis < 3) {
          engine::Vec3 p = tr.localPosition();
          p[axis] = v;
          tr.setLocalPosition(p);
        } else {
          engine::Vec3 sc = tr.localScale();
          sc[axis - 3] = v;
          tr.setLocalScale(sc);
        }
      }
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AnimPlainCurveLoop);

void BM_AnimFrameOf500Clips(benchmark::State& state) {
  Setup s;
  // One untimed step keeps first-frame work out of the measurement.
  s.world->step();
  for (auto _ : state) s.world->step();
}
BENCHMARK(BM_AnimFrameOf500Clips);

}  // namespace
