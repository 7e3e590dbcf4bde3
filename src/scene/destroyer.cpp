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
  startRoutine(requestedPass());
  oldTime = static_cast<float>(world().time());
}

void Destroyer::destroy(engine::Object* obj) {
  setEnabled(true);
  world().destroy(obj);
  cleanMemory();
}

engine::Routine Destroyer::requestedPass() {
  if (!collectEveryFrame) world().collectGarbage();
  co_yield nullptr;
  if (unloadAssets) co_yield world().unloadUnusedAssets();
}

}  // namespace game
