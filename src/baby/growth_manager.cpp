/*
 * Drives the growth events from the baby's age. initialize finds the status record, gathers and
 * sorts the events and offers them all in a first pass; the steps routine then makes further
 * passes spread over frames. Each pass runs from beginPass through offer to endPass, and `time`
 * keeps the age of the last finished pass as the base for the next.
 */
#include "baby/growth_manager.h"

#include <algorithm>
#include <stdexcept>

#include "baby/growth_event.h"
#include "baby/growth_records.h"
#include "engine/component_log.h"
#include "engine/configured_check.h"
#include "engine/world.h"
#include "state/baby_status_data.h"

namespace game {

namespace {
constexpr int64_t kDay = 86400;
int64_t wholeSeconds(engine::TimeSpan span) { return span.ticks / engine::TimeSpan::kTicksPerSecond; }
}  // namespace

void GrowthManager::describe(engine::TypeBuilder<GrowthManager>& b) {
  b.field("babyStatusDataString", &GrowthManager::babyStatusDataString)
      .field("step", &GrowthManager::step)
      .field("skipEventNames", &GrowthManager::skipEventNames)
      .field("fakeDays", &GrowthManager::fakeDays)
      .method("initialize", &GrowthManager::initialize);
}

BabyStatusData* GrowthManager::babyStatusData() const { return cachedRecord<BabyStatusData>(statusField_); }

// Created two days ago with three extra days gives 432000, the same as fakeDays 5. Without a
// record the last computed age is returned, so steps sees no progress and waits.
int64_t GrowthManager::age() const {
  if (fakeDays >= 0) return fakeDays * kDay;
  BabyStatusData* status = babyStatusData();
  if (!status) return time;
  return wholeSeconds(status->localNow() - status->creationTime) + static_cast<int64_t>(status->extraDays) * kDay;
}

// A failed start leaves `initialized` false, so a later call looks the record up afresh.
void GrowthManager::initialize() {
  if (initialized) return;
  statusField_.reset();
  BabyStatusData* status = namedRecord<BabyStatusData>(*this, babyStatusDataString, statusField_);
  if (!status) {
    // The field can be filled although the typed lookup failed, which tells a record of the wrong
    // type from a missing one.
    const bool found = statusField_.get() != nullptr;
    engine::logError(*this, (found ? "the record \"" : "no record \"") + babyStatusDataString +
                                (found ? "\" is not a status record" : "\"") +
                                "; the baby does not grow in this scene");
    return;
  }
  events.clear();
  std::vector<GrowthEvent*> found;
  for (GrowthEvent* e : object().getComponentsInChildren<GrowthEvent>(false))
    if (std::find(skipEventNames.begin(), skipEventNames.end(), e->eventName) == skipEventNames.end())
      found.push_back(e);
  // Events with start -1 come first, and the stable sort leaves equal windows in the order they
  // were found.
  std::stable_sort(found.begin(), found.end(), [](const GrowthEvent* a, const GrowthEvent* b) {
    return a->start != b->start ? a->start < b->start : a->stop < b->stop;
  });
  for (GrowthEvent* e : found) events.emplace_back(e);

  // The age at the last computation, usually from an earlier run; the extra days are not part of it.
  time = wholeSeconds(status->lastGrowthCalculated - status->creationTime);
  startRoutine("growthSteps", steps());

  firstTime = true;
  int64_t oldAge = 0, newAge = 0;
  engine::DateTime began;
  beginPass(oldAge, newAge, began);
  for (auto& e : events) offer(e.get(), oldAge, newAge);
  endPass(newAge, began);
  firstTime = false;
  initialized = true;
}

// `time` is only read here. If a pass stops halfway, neither it nor the record has moved on, and
// the same span is offered again.
void GrowthManager::beginPass(int64_t& oldAge, int64_t& newAge, engine::DateTime& began) {
  BabyStatusData* status = babyStatusData();
  began = status ? status->localNow() : world().clock().localNow();
  oldAge = time;
  newAge = age();
}

void GrowthManager::offer(GrowthEvent* event, int64_t oldAge, int64_t newAge) {
  if (!event) return;
  world().guarded(event, "tryEvent", [&] { event->tryEventWrapper(oldAge, newAge, firstTime); });
}

// Saves the moment the pass began, not the present one, so the seconds a pass spread over frames
// has taken count towards the next.
void GrowthManager::endPass(int64_t newAge, engine::DateTime began) {
  time = newAge;
  if (BabyStatusData* status = babyStatusData()) {
    status->lastGrowthCalculated = began;
    status->change();
  }
}

engine::Routine GrowthManager::steps() {
  // Waits first, so that the pass made by initialize has set `time` before the ages are compared.
  co_yield nullptr;
  while (true) {
    engine::checkConfigured(*this, "step", step, kStep, 1);
    // With step 60 and `time` 1000 the next pass begins at age 1060. An age that has gone back
    // gives a negative difference and also waits.
    if (age() - time < step) {
      co_yield nullptr;
      continue;
    }
    int64_t oldAge = 0, newAge = 0;
    engine::DateTime began;
    beginPass(oldAge, newAge, began);
    // The pass works on its own copy: an event destroyed meanwhile is skipped.
    std::vector<engine::Ref<GrowthEvent>> pass = events;
    for (auto& e : pass) {
      offer(e.get(), oldAge, newAge);
      co_yield nullptr;
    }
    endPass(newAge, began);
    // Without events the inner loop does not yield, so this gives up the frame once for the pass.
    if (pass.empty()) co_yield nullptr;
  }
}

}  // namespace game
