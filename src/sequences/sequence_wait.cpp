/*
 * Keeps a list of behaviours switched on while frames pass, and switches them off only after it
 * has seen `terminated` set.
 */
#include "sequences/sequence_wait.h"

#include "scene/switches.h"

namespace game {

void SequenceWait::describe(engine::TypeBuilder<SequenceWait>& b) {
  b.field("terminated", &SequenceWait::terminated).field("enableWhileWait", &SequenceWait::enableWhileWait);
}

engine::Routine SequenceWait::act(SwapScene* /*scene*/) {
  switchBehaviours(enableWhileWait, true);
  while (!terminated) co_yield nullptr;
  switchBehaviours(enableWhileWait, false);
}

}  // namespace game
