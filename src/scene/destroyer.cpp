/*
 * Frees memory by running garbage collections and, when unloadAssets is set, releasing unused
 * assets. Each frame update() picks one way of starting passes from the mode fields, while
 * cleanMemory() and destroy() request a pass directly. The passes are routines that share
 * collect(), which does nothing when update() already collects every frame.
 */
#include "scene/destroyer.h"

#include "engine/world.h"

namespace game {

void Destroyer::describe(engine::TypeBuilder<Destroyer>& b) {
  b.field("collectTime", &Destroyer::collectTime)
      .field("eraseMemoryContinuous", &Destroyer::eraseMemoryContinuous)
      .field("eraseMemoryFast", &Destroyer::eraseMemoryFast)
      .field("collectEveryFrame", &Destroyer::collectEveryFrame)
      .field("unloadAssets", &Destroyer::unloadAssets)
      .method("cleanMemory", &Destroyer::cleanMemory);
}

void Destroyer::cleanMemory() {
  setEnabled(true);
  ++requested_;
  startRoutine(std::string("requestedPass"), requestedPass());
  // Pushes the next timed pass back: with collectTime 10, a request at 12 s delays it to the first
  // frame at or after 22 s.
  oldTime = static_cast<float>(world().time());
}

void Destroyer::update() {
  const float now = static_cast<float>(world().time());
  if (eraseMemoryContinuous) {
    if (eraseMemoryFast) {
      // A pass that ended with its object's deactivation is started again.
      if (!unloadingActivated || !perpetual_.isRunning())
        perpetual_ = startRoutine(std::string("perpetualPass"), perpetualPass());
    } else {
      // The perpetual pass has no exit of its own, so leaving fast mode must stop it; clearing the
      // flag lets fast mode start it again.
      if (unloadingActivated) {
        stopRoutine("perpetualPass");
        unloadingActivated = false;
      }
      startRoutine(std::string("simplePass"), simplePass());
    }
  } else if (collectTime > 0) {
    if (oldTime < 0 || now - oldTime >= static_cast<float>(collectTime)) {
      oldTime = now;
      startRoutine(std::string("requestedPass"), requestedPass());
    }
  }
  if (collectEveryFrame) world().collectGarbage();
}

void Destroyer::collect() {
  if (!collectEveryFrame) world().collectGarbage();
}

engine::Routine Destroyer::perpetualPass() {
  unloadingActivated = true;
  co_yield nullptr;
  for (;;) {
    collect();
    // Both branches yield, otherwise this endless loop would never give the frame back.
    if (unloadAssets) co_yield world().unloadUnusedAssets();
    else co_yield nullptr;
  }
}

engine::Routine Destroyer::simplePass() {
  collect();
  if (unloadAssets) co_yield world().unloadUnusedAssets();
}

void Destroyer::destroy(engine::Object* obj) {
  setEnabled(true);
  world().destroy(obj);
  cleanMemory();
}

engine::Routine Destroyer::requestedPass() {
  collect();
  co_yield nullptr;
  if (unloadAssets) co_yield world().unloadUnusedAssets();
}

}  // namespace game
