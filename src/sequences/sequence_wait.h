#pragma once
// The commonest wait step of a script: it holds the runner until its `terminated` flag is set by the
// component that the scene wires to it (an entry animation, a drag-to-open object, the object viewer...).
// The flag is never cleared here: set before the step runs, it ends the step at once.
#include <vector>

#include "engine/ref.h"
#include "sequences/sequence.h"

namespace game {

class SequenceWait : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceWait>& b);

  bool terminated = false;
  std::vector<engine::Ref<engine::Behaviour>> enableWhileWait;  // on for the duration of the wait

  // Enables `enableWhileWait`, tests `terminated` each frame (the first test in this frame), then disables
  // them again.
  engine::Routine act(SwapScene* scene) override;
};

}  // namespace game
