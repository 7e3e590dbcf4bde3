#include "sequences/sequence_wait.h"

namespace game {

void SequenceWait::describe(engine::TypeBuilder<SequenceWait>& b) {
  b.field("terminated", &SequenceWait::terminated).field("enableWhileWait", &SequenceWait::enableWhileWait);
}

namespace {
void enableAll(const std::vector<engine::Ref<engine::Behaviour>>& list, bool on) {
  for (const auto& r : list)
    if (engine::Behaviour* b = r.get()) b->setEnabled(on);
}
}  // namespace

engine::Routine SequenceWait::act(SwapScene* /*scene*/) {
  enableAll(enableWhileWait, true);
  while (!terminated) co_yield nullptr;
  enableAll(enableWhileWait, false);
}

}  // namespace game
