#pragma once
// The tuning shared by the swipe and directional-drag handlers. The options object made last is the current
// one; handlers take it when they are initialised, and fall back to the defaults when a scene has none.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

struct InputTuning {
  float swipeMinimumTime = 0.1f;             // seconds before a swipe is judged
  float swipeMinimumSpeed = 0.5f;            // screen heights per second, averaged over the whole swipe
  float swipeLocalMinimumSpeed = 0.1f;       // screen heights per second, smoothed over the last reports
  float swipeLocalWeightSpeed = 20;          // per second: how fast the smoothed speed follows the samples
  float swipeLocalMaximumSpeed = 1;          // screen heights per second: the smoothed speed's ceiling
  float directionalDragMinimumTime = 0.1f;   // seconds a directional drag holds back at most
  float directionalDragMinimumStep = 0.05f;  // fraction of the screen height a directional drag holds back
  float directionalDragCoerence = 0.95f;     // cosine between the drag and its direction
};

class InputOptions : public engine::Behaviour, public InputTuning {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InputOptions>& b);
  // The options made last (null when none is alive).
  static engine::Ref<InputOptions> current;
  static void resetStatics() { current.reset(); }
  // The values of `options`, or the defaults when it is missing.
  static const InputTuning& tuning(const InputOptions* options);

  void awake() override { current = this; }
};

}  // namespace game
