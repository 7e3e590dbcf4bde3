/*
 * Turns the age into progress through the window and passes the same record to the targets and
 * then to whenTrigger. It relies on tryEventWrapper having set firstTime and updatable for this
 * offer.
 */
#include "baby/growth_event_simple.h"

#include <cstdio>

#include "baby/character_base.h"

namespace game {

void GrowthEventSimple::describe(engine::TypeBuilder<GrowthEventSimple>& b) {
  b.field("targets", &GrowthEventSimple::targets)
      .field("broadcastTargets", &GrowthEventSimple::broadcastTargets)
      .field("dontTriggetIfMaximumReached", &GrowthEventSimple::dontTriggetIfMaximumReached)
      .field("maximum", &GrowthEventSimple::maximum)
      .field("whenTrigger", &GrowthEventSimple::whenTrigger)
      .field("character", &GrowthEventSimple::character);
}

void GrowthEventSimple::tryEvent(int64_t oldTime, int64_t t) {
  if (t < start) {
    updatable = true;
    return;
  }
  // The maximum is inclusive, and it holds in the first update too.
  if (dontTriggetIfMaximumReached && maximum < t) return;
  // The window closed before the last computation; or the event is not due again yet.
  if (stop < oldTime && !firstTime) return;
  if (!updatable && updateEvery >= t - lastTime && t >= stop) return;
  if (CharacterBase* baby = character.get()) baby->setupAnimationNow(false);
  Event evt;
  evt.name = eventName;
  // A window from 86400 to 172800 gives 0.5 at age 129600. The division is reached only when start
  // <= t < stop, so the divisor is above zero.
  evt.parameter = t >= stop ? 1.f : static_cast<float>(t - start) / static_cast<float>(stop - start);
  char text[32];
  std::snprintf(text, sizeof text, " (%.2f)", evt.parameter);
  logFired(t, text);
  deliver(targets, broadcastTargets, "growthSimpleEvent", evt);
  whenTrigger.raise(evt);
}

}  // namespace game
