#include "minigames/buggy_mover.h"

namespace game {

std::optional<BuggyMover::EndResult> BuggyMover::end;

void BuggyMover::describe(engine::TypeBuilder<BuggyMover>& b) {
  b.field("stopPauseTime", &BuggyMover::stopPauseTime)
      .method("stopPause", &BuggyMover::stopPause)
      .method("pause", &BuggyMover::setPause);
}

void BuggyMover::setPause(bool value) {
  cancelInvoke();
  if (value) paused = true;
  else invoke(std::string_view("stopPause"), stopPauseTime);
}

}  // namespace game
