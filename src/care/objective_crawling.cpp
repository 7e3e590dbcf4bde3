/*
 * Keeps a daily count of mini-game runs and stores it as the objective's parameter text. A run
 * goes through countRun, which raises the count, completes the objective at the limit, writes the
 * text, may pay a partial share and then notifies the engine. parameterSet goes the other way and
 * rebuilds the count and the done flag from the text, so it has to agree with runText on the
 * format. The pram walk takes its result from the static BuggyMover::end once the engine has
 * finished its set-up.
 */
#include "care/objective_crawling.h"

#include <algorithm>

#include "care/objective_manager.h"
#include "engine/format.h"
#include "engine/log.h"
#include "minigames/buggy_mover.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/objects_data.h"

namespace game {

void RunCountObjective::describe(engine::TypeBuilder<RunCountObjective>& b) {
  b.field("objectsDataString", &RunCountObjective::objectsDataString)
      .field("numberOfRunsToCompleteObjective", &RunCountObjective::numberOfRunsToCompleteObjective)
      .field("partialRecurrencePoints", &RunCountObjective::partialRecurrencePoints);
}

void RunCountObjective::reset(int numDays) {
  Objective::reset(numDays);
  timesInTheDay = 0;
  clearExtra();
  setParameter("0");
}

std::string RunCountObjective::shownCount() const {
  return std::to_string(std::min(timesInTheDay, numberOfRunsToCompleteObjective));
}

void RunCountObjective::countRun(bool payPartial) {
  timesInTheDay += 1;
  // With a limit of 2 the second run completes the objective; a third finds done() true and is
  // just counted.
  if (timesInTheDay >= numberOfRunsToCompleteObjective && !done()) setDone(true);
  setParameter(runText());
  if (payPartial) payPartialShare(partialRecurrencePoints, "run");
  changeEngine(true);
}

void ObjectiveCrawling::describe(engine::TypeBuilder<ObjectiveCrawling>& b) {
  b.field("baseStringWhenNotElapsed", &ObjectiveCrawling::baseStringWhenNotElapsed)
      .field("baseStringWhenElapsed", &ObjectiveCrawling::baseStringWhenElapsed);
}

std::string ObjectiveCrawling::runText() const {
  std::string text = std::to_string(timesInTheDay);
  // 3 runs with extraParam 5 give "3,5"; with extraParam 0 the text is "3".
  if (extraParam != 0) text += "," + std::to_string(extraParam);
  return text;
}

void ObjectiveCrawling::parameterSet() {
  const std::vector<std::string_view> f = fields(_param, ',');
  std::optional<int> times = f.empty() ? std::nullopt : engine::parseInt(f[0]);
  // An unreadable count leaves the count, the flag and the extra value as they were.
  if (!times) return;
  timesInTheDay = *times;
  // Set directly and not through setDone(), so reading a text back does not run a completion.
  _done = timesInTheDay >= numberOfRunsToCompleteObjective;
  if (f.size() < 2) {
    // A text such as "2" means that no bit is set; a second field that cannot be parsed keeps the
    // old value.
    extraParam = 0;
  } else if (std::optional<int> extra = engine::parseInt(f[1])) {
    extraParam = *extra;
  }
}

std::string ObjectiveCrawling::ToString(int index) {
  const int64_t left = activeAfterDays - elapsedDays();
  if (index == 1) return left <= 0 ? baseStringWhenElapsed : baseStringWhenNotElapsed;
  if (index == 0) return left <= 0 ? "" : std::to_string(left);
  return shownCount();
}

void ObjectiveBuggy::parameterSet() {
  std::optional<int> times = engine::parseInt(_param);
  if (!times) return;
  timesInTheDay = *times;
  _done = timesInTheDay >= numberOfRunsToCompleteObjective;
}

void ObjectiveBuggy::endInitialization() {
  if (!BuggyMover::end) return;
  // Copied first, since the reset below destroys the original.
  const BuggyMover::EndResult result = *BuggyMover::end;
  BuggyMover::end.reset();  // booked exactly once
  ObjectiveManager* m = engine();
  Data* store = m ? m->store() : nullptr;
  BabyStatusData* status = babyStatusData();
  ObjectsData* objects = store ? store->getData<ObjectsData>(objectsDataString) : nullptr;
  if (status) status->parentPoints += result.points;
  if (objects) {
    objects->winCoins += result.coins;
    objects->extraGifts += result.gifts;
  }
  engine::Log::info("objectives: " + object().name() + " walk booked, +" + std::to_string(result.points) +
                    " parent points, +" + std::to_string(result.coins) + " coins, +" + std::to_string(result.gifts) +
                    " gifts");
  // The walk counts even when a record is absent. Both change() calls follow it, so they also
  // cover what the run itself adds to these records.
  tryDone();
  if (status) status->change();
  if (objects) objects->change();
}

}  // namespace game
