/*
 * Logs the bath and the hair bar from two sides: the lid and the soap arrive as messages through
 * registered methods, while the sponge's wash and the hair bar's icons are polled in the late
 * updates. Each polling logger remembers what it last reported.
 */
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
  // A total that falls back to 0 is remembered but not logged, so the next rub counts as a change
  // again.
  if (washed_ == 0) return;
  // Rounds to one decimal: 2.34 gives 23 tenths, written as "2.3".
  auto tenths = [](float v) {
    const long t = std::lround(v * 10);
    return std::to_string(t / 10) + "." + std::to_string(t % 10);
  };
  engine::Log::info(label + ": " + tenths(washed_) + " of " + tenths(s->washPoints) + " s rubbed");
}

void HairBarLogger::describe(engine::TypeBuilder<HairBarLogger>& b) { b.field("label", &HairBarLogger::label); }

void HairBarLogger::lateUpdate() {
  if (open_) return;
  game::HairBar* bar = getComponent<game::HairBar>();
  // An empty list means there is nothing to report yet; open_ stays false and the next frame looks
  // again.
  if (!bar || bar->icons.empty()) return;
  open_ = true;
  bool ticked = false;
  for (const auto& r : bar->icons)
    if (game::HairIcon* icon = r.get(); icon && icon->object().activeSelf() && icon->activated()) ticked = true;
  engine::Log::info(label + ": open, " + std::to_string(bar->n) + " styles, " +
                    (ticked ? "the current one ticked" : "none ticked"));
}

void HairBarLogger::onDisable() {
  if (open_) engine::Log::info(label + ": closed");
  open_ = false;
}

}  // namespace host
