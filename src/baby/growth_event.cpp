/*
 * Holds what the growth events share: tryEventWrapper prepares the state of an offer and passes it
 * to the subclass's tryEvent, which decides whether to fire and then uses logFired and deliver.
 */
#include "baby/growth_event.h"

#include "engine/log.h"
#include "engine/world.h"

namespace game {

void GrowthEvent::describe(engine::TypeBuilder<GrowthEvent>& b) {
  b.field("eventName", &GrowthEvent::eventName)
      .field("start", &GrowthEvent::start)
      .field("stop", &GrowthEvent::stop)
      .field("updateEvery", &GrowthEvent::updateEvery)
      .field("onlyOnStart", &GrowthEvent::onlyOnStart);
}

bool GrowthEvent::isUpdatable(int64_t, int64_t time) const { return updatable || updateEvery < time - lastTime; }

// Both flags are set before the onlyOnStart test, since tryEvent and logFired read them and must
// not see values from an earlier offer.
void GrowthEvent::tryEventWrapper(int64_t oldTime, int64_t time, bool ft) {
  firstTime = ft;
  updatable = start == -1;
  if (onlyOnStart && !ft) return;
  tryEvent(oldTime, time);
}

void GrowthEvent::deliver(const std::vector<engine::Ref<engine::Object>>& targets,
                          const std::vector<engine::Ref<engine::Object>>& broadcastTargets, std::string_view message,
                          const engine::MessageArg& arg) {
  for (const auto& t : targets)
    if (engine::Object* o = t.get()) world().send(o, message, arg);
  for (const auto& t : broadcastTargets)
    if (engine::Object* o = t.get()) world().broadcast(o, message, arg);
}

// Age 100000 is day 1. As loggedDay_ starts at -1, day 0 gets its line too.
void GrowthEvent::logFired(int64_t time, const std::string& detail) {
  const int64_t day = time / 86400;
  if (day == loggedDay_ && !firstTime) return;
  loggedDay_ = day;
  engine::Log::info("growth: " + eventName + " at day " + std::to_string(day) + detail);
}

}  // namespace game
