/*
 * Turns repeated care actions into progress on an objective: a recurrence raises the count and
 * moves the last moment, and reaching the limit sets the objective done. Whether it was due has to
 * be read before the last moment moves, because moving it sends progression() back to about 0.
 * Count, moment and done flag live both in fields and in the parameter text, which parameterSet()
 * reads back into the fields. The feed also derives its milk amount and bottle level from the game
 * day.
 */
#include "care/objective_recurring.h"

#include <algorithm>

#include "care/objective_manager.h"
#include "engine/format.h"
#include "objects/drag_animation.h"
#include "state/baby_status_data.h"
#include "text/language_selector.h"

namespace game {

void RecurringObjective::describe(engine::TypeBuilder<RecurringObjective>& b) {
  b.field("totalTime", &RecurringObjective::totalTime)
      .field("numberOfRecurrences", &RecurringObjective::numberOfRecurrences)
      .field("partialRecurrencePoints", &RecurringObjective::partialRecurrencePoints)
      .field("withPreciseTime", &RecurringObjective::withPreciseTime)
      .field("readyBaseName", &RecurringObjective::readyBaseName);
}

float RecurringObjective::progression() {
  // With lastTime 0, as after a reset, the quotient is far above 1, so the first recurrence is due
  // at once.
  return static_cast<float>(static_cast<double>(utcTicks() - lastTime) /
                            (static_cast<double>(totalTime) * engine::TimeSpan::kTicksPerSecond));
}

// An hour after a recurrence with totalTime 10800, progression() is 1/3 and countdown() gets about
// 7200 seconds. The value turns negative once the recurrence is overdue.
std::string RecurringObjective::countdownText() { return countdown(static_cast<int>((1 - progression()) * totalTime)); }

std::string RecurringObjective::openText(int64_t moment) const {
  return "0 " + std::to_string(moment) + " " + std::to_string(currentRecurrences);
}

void RecurringObjective::payRecurrence() { payPartialShare(partialRecurrencePoints, "recurrence"); }

void RecurringObjective::completeRecurrence(bool wasDue) {
  // lastTime may already be the present moment here, so progression() alone would call the
  // objective not due. The flag answers for it while setDone() runs; left set, it would keep
  // canBeCurrent() true for good.
  dueAtRecurrence_ = wasDue;
  setDone(true);
  dueAtRecurrence_ = false;
}

void RecurringObjective::tryDone() {
  const bool due = canBeCurrent();
  currentRecurrences += 1;
  lastTime = utcTicks();
  if (!done()) setParameter(openText(lastTime));
  if (currentRecurrences >= numberOfRecurrences) completeRecurrence(due);
  // Paid at the completing recurrence too, unlike the high chair's.
  payRecurrence();
  changeEngine(true);
}

std::string RecurringObjective::ToString(int index) {
  if (index != 0) return std::to_string(currentRecurrences);
  return canBeCurrent() ? Internationalize::TranslatedString(readyBaseName) : countdownText();
}

bool RecurringObjective::canBeCurrent() { return withPreciseTime || dueAtRecurrence_ || progression() >= 1; }

void RecurringObjective::reset(int numDays) {
  Objective::reset(numDays);
  lastTime = 0;
  currentRecurrences = 0;
  setParameter("0 0 0");
}

void RecurringObjective::parameterSet() {
  std::vector<std::string_view> f = fields(_param);
  if (f.size() <= 2) {
    _param = "0 0 0";
    // The fields are views into _param, so replacing the text requires a second split.
    f = fields(_param);
  }
  std::optional<int64_t> last = engine::parseInt64(f[1]);
  // The order is moment, count, flag, and a bad field ends it: "1 500 x" sets lastTime to 500 and
  // leaves the count and _done as they were.
  if (!last) return;
  lastTime = *last;
  std::optional<int> count = engine::parseInt(f[2]);
  if (!count) return;
  currentRecurrences = *count;
  if (std::optional<double> flag = engine::parseDouble(f[0])) _done = *flag != 0;
}

void RecurringObjective::doneTrigger() {
  Objective::doneTrigger();
  lastTime = utcTicks();
  setParameter("1 " + std::to_string(lastTime) + " " + std::to_string(currentRecurrences));
}

void ObjectiveFeed::describe(engine::TypeBuilder<ObjectiveFeed>& b) {
  b.field("biberon", &ObjectiveFeed::biberon)
      .field("daysPerIncrement", &ObjectiveFeed::daysPerIncrement)
      .field("baseValue", &ObjectiveFeed::baseValue)
      .field("incrementValue", &ObjectiveFeed::incrementValue)
      .field("scaleValue", &ObjectiveFeed::scaleValue)
      .field("maxValueShowed", &ObjectiveFeed::maxValueShowed);
}

int ObjectiveFeed::steps() {
  if (daysPerIncrement == 0) return 0;
  ObjectiveManager* m = engine();
  BabyStatusData* status = babyStatusData();
  const int days = (m ? m->daysNumber() : 0) + (status ? status->extraDays : 0);
  // Whole steps only: day 20 at 7 days per increment gives 2. At -1, day 3 gives -3, which lowers
  // the amount.
  return days / daysPerIncrement;
}

float ObjectiveFeed::calculatedMaxValue() {
  // On day 20 the defaults give 60 + 30 * 2 = 120 and 1 - 120 / 240 = 0.5, a half-empty bottle.
  return std::clamp(1 - (baseValue + incrementValue * static_cast<float>(steps())) / scaleValue, 0.0f, 1.0f);
}

void ObjectiveFeed::parameterSet() {
  SetupBiberon();
  RecurringObjective::parameterSet();
}

std::string ObjectiveFeed::ToString() {
  // With the defaults, six steps reach the cap (60 + 180 = 240); negative amounts end at 0.
  const float amount = std::clamp(baseValue + incrementValue * static_cast<float>(steps()), 0.0f, maxValueShowed);
  return std::to_string(static_cast<int>(amount));
}

void ObjectiveHighChair::describe(engine::TypeBuilder<ObjectiveHighChair>& b) {
  b.field("inactiveForDays", &ObjectiveHighChair::inactiveForDays)
      .field("baseStringWhenElapsed", &ObjectiveHighChair::baseStringWhenElapsed)
      .field("baseStringWhenNotElapsed", &ObjectiveHighChair::baseStringWhenNotElapsed)
      .field("baseStringWhenElapsed2", &ObjectiveHighChair::baseStringWhenElapsed2)
      .field("baseStringWhenNotElapsed2", &ObjectiveHighChair::baseStringWhenNotElapsed2)
      .method("failing", &ObjectiveHighChair::failing);
}

void ObjectiveHighChair::tryDone() {
  const bool due = canBeCurrent();
  currentRecurrences += 1;
  const int64_t now = utcTicks();
  if (!done()) {
    setParameter(openText(now));
    if (currentRecurrences >= numberOfRecurrences) completeRecurrence(due);
    // Asked again because the completion above may just have set it done.
    if (!done()) payRecurrence();
  }
  lastTime = now;
  changeEngine(true);
}

void ObjectiveHighChair::failing() {
  // The count still moves towards the limit: with a limit of 2, one call here and then one
  // tryDone() complete the objective.
  currentRecurrences += 1;
  lastTime = utcTicks();
  if (!done()) setParameter(openText(lastTime));
  changeEngine(true);
}

// With 15, elapsed day 14 is still inactive and day 15 is not; on that day `left` in ToString()
// reaches 0.
bool ObjectiveHighChair::inactive() { return elapsedDays() < inactiveForDays; }

std::string ObjectiveHighChair::ToString(int index) {
  const int64_t left = inactiveForDays - elapsedDays();
  switch (index) {
    case 0:
      if (currentRecurrences == numberOfRecurrences) return "";
      return canBeCurrent() ? Internationalize::TranslatedString(readyBaseName) : countdownText();
    case 1: return Internationalize::TranslatedString(readyBaseName);
    case 2: return std::to_string(currentRecurrences);
    case 3: return std::to_string(left);
    case 4: return left <= 0 ? baseStringWhenElapsed : baseStringWhenNotElapsed;
    default: return left <= 0 ? baseStringWhenElapsed2 : baseStringWhenNotElapsed2;
  }
}

}  // namespace game
