#include "minigames/open_buggy.h"

#include "engine/component_log.h"

namespace game {

void OpenBuggy::describe(engine::TypeBuilder<OpenBuggy>&) {}

void BuggyTouch::describe(engine::TypeBuilder<BuggyTouch>& b) {
  b.field("buggy", &BuggyTouch::buggy)
      .method("touch3D", &BuggyTouch::touch3D)
      .method("dragTouch3D", &BuggyTouch::dragTouch3D)
      .method("releaseTouch3D", &BuggyTouch::releaseTouch3D);
}

OpenBuggyAutomata* BuggyTouch::automata() {
  OpenBuggy* b = buggy.get();
  if (!b || !b->automata) {
    engine::logError(*this, "no pram hood (buggy) to hand the touch to");
    return nullptr;
  }
  return b->automata.get();
}

void BuggyTouch::touch3D(Touch3DType& touch) {
  if (auto* a = automata()) a->touched(touch, &transform());
}

void BuggyTouch::dragTouch3D(engine::Vec2 deltaPosition) {
  if (auto* a = automata()) a->drag(deltaPosition, false);
}

void BuggyTouch::releaseTouch3D() {
  if (auto* a = automata()) a->stopDrag();
}

}  // namespace game
