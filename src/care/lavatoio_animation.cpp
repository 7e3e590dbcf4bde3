#include "care/lavatoio_animation.h"

namespace game {

void LavatoioAnimation::describe(engine::TypeBuilder<LavatoioAnimation>& b) {
  b.field("automaticCloseTime", &LavatoioAnimation::automaticCloseTime)
      .method("StartingClose", &LavatoioAnimation::StartingClose)
      .method("Close", &LavatoioAnimation::Close);
}

void LavatoioAnimation::StartingClose(float closeTime) {
  automaticCloseTime = closeTime;
  cancelInvoke("Close");
  invoke("Close", closeTime, [this] { Close(); });
}

void LavatoioAnimation::Close() {
  expanded = false;
  sendMessage("objectExpansion", false);
}

}  // namespace game
