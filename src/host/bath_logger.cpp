#include "host/bath_logger.h"

#include <cmath>

#include "engine/log.h"

namespace host {

void BathLogger::describe(engine::TypeBuilder<BathLogger>& b) {
  b.field("label", &BathLogger::label)
      .field("sponge", &BathLogger::sponge)
      .method("objectExpansion", &BathLogger::objectExpansion)
      .method("completedAnimationNTimes", &BathLogger::completedAnimationNTimes);
}

void BathLogger::objectExpansion(bool expand) { engine::Log::info(label + (expand ? ": lid opened" : ": lid closed")); }

void BathLogger::completedAnimationNTimes() { engine::Log::info(label + ": soap ready"); }

void BathLogger::lateUpdate() {
  const game::ChildAnimationOnDrag* s = sponge.get();
  if (!s || s->washed == washed_) return;
  washed_ = s->washed;
  if (washed_ == 0) return;
  auto tenths = [](float v) {
    const long t = std::lround(v * 10);
    return std::to_string(t / 10) + "." + std::to_string(t % 10);
  };
  engine::Log::info(label + ": " + tenths(washed_) + " of " + tenths(s->washPoints) + " s rubbed");
}

}  // namespace host
