/*
 * Turns the age into a period index and sends one message when that index differs from the last
 * one sent, however many periods were passed.
 */
#include "baby/growth_event_repeated.h"

#include <string>

#include "engine/configured_check.h"

namespace game {

void GrowthEventRepeated::describe(engine::TypeBuilder<GrowthEventRepeated>& b) {
  b.field("targets", &GrowthEventRepeated::targets)
      .field("broadcastTargets", &GrowthEventRepeated::broadcastTargets)
      .field("executeEvery", &GrowthEventRepeated::executeEvery)
      .field("lastTimes", &GrowthEventRepeated::lastTimes);
}

// With a period of 28800, moving from age 57600 to 100000 sends times 3 and oldTimes 2. lastTimes
// starts at -1, so index 0 is sent as well.
void GrowthEventRepeated::tryEvent(int64_t oldTime, int64_t t) {
  if (executeEvery != 0) engine::checkConfigured(*this, "executeEvery", executeEvery, kExecuteEvery, kMinExecuteEvery);
  int64_t times = executeEvery == 0 ? 0 : t / executeEvery;
  if (times == lastTimes) return;
  lastTimes = times;
  Event evt;
  evt.name = eventName;
  evt.times = times;
  evt.oldTimes = executeEvery == 0 ? 0 : oldTime / executeEvery;
  logFired(t, " (period " + std::to_string(times) + ")");
  deliver(targets, broadcastTargets, "growthRepeatedEvent", evt);
}

}  // namespace game
