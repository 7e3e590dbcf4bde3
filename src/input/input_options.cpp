/*
 * Registers the tuning values and picks which set applies, an options object's or the built-in
 * defaults.
 */
#include "input/input_options.h"

namespace game {

engine::Ref<InputOptions> InputOptions::current;

void InputOptions::describe(engine::TypeBuilder<InputOptions>& b) {
  b.field("swipeMinimumTime", &InputOptions::swipeMinimumTime)
      .field("swipeMinimumSpeed", &InputOptions::swipeMinimumSpeed)
      .field("swipeLocalMinimumSpeed", &InputOptions::swipeLocalMinimumSpeed)
      .field("swipeLocalWeightSpeed", &InputOptions::swipeLocalWeightSpeed)
      .field("swipeLocalMaximumSpeed", &InputOptions::swipeLocalMaximumSpeed)
      .field("directionalDragMinimumTime", &InputOptions::directionalDragMinimumTime)
      .field("directionalDragMinimumStep", &InputOptions::directionalDragMinimumStep)
      .field("directionalDragCoerence", &InputOptions::directionalDragCoerence);
}

// The result refers into `options` itself, so later changes to its fields show through, and it
// must not be used after that object is gone. The defaults last until the program ends.
const InputTuning& InputOptions::tuning(const InputOptions* options) {
  static const InputTuning defaults;
  return options ? static_cast<const InputTuning&>(*options) : defaults;
}

}  // namespace game
