/*
 * Keeps the baby's illness in one parameter text and derives the rest from it. A reset draws a
 * disease and the days until it strikes, startDone makes the disease negative and writes when the
 * cure ends, and doneTrigger clears that end. Changes go through setParam, which writes all five
 * fields anew, so a caller that changes one has to pass the others on. The cure is measured
 * against universal time and therefore goes on while the game is not running.
 */
#include "care/illness_objective.h"

#include <algorithm>

#include "engine/format.h"
#include "engine/log.h"
#include "text/language_selector.h"

namespace game {

namespace {
// Field `index` (from 0) of the blank-separated parameter text; empty when the text has no such field.
std::string_view field(const std::string& text, size_t index) {
  // The result is a view into the text, not a copy, so it must be parsed before the text is
  // replaced.
  const std::vector<std::string_view> f = Objective::fields(text);
  return index < f.size() ? f[index] : std::string_view();
}
}  // namespace

void IllnessObjective::describe(engine::TypeBuilder<IllnessObjective>& b) {
  b.field("minDays", &IllnessObjective::minDays)
      .field("maxDays", &IllnessObjective::maxDays)
      .field("minDaysForSureIllness", &IllnessObjective::minDaysForSureIllness)
      .field("secondsForCure", &IllnessObjective::secondsForCure)
      .field("patologiesBaseNames", &IllnessObjective::patologiesBaseNames)
      .field("withoutIllnessBaseName", &IllnessObjective::withoutIllnessBaseName)
      .field("curedBaseName", &IllnessObjective::curedBaseName)
      .field("notInCureBaseName", &IllnessObjective::notInCureBaseName)
      .field("notWithPatologyBaseName", &IllnessObjective::notWithPatologyBaseName)
      .method("startDone", &IllnessObjective::startDone);
}

IllnessObjective::IllnessObjective() : random_(engine::Random::fromClock()) {}

// The fallback of -1 is not 0, so an unreadable text counts as inactive and not as ill today.
int IllnessObjective::daysToIllness() const { return engine::parseInt(field(_param, 0)).value_or(-1); }

int IllnessObjective::currentDisease() const { return engine::parseInt(field(_param, 1)).value_or(0); }

int64_t IllnessObjective::healtyAtTicks() const {
  // While the disease is not negative no cure runs, whatever the third field holds.
  if (currentDisease() >= 0) return -1;
  return engine::parseInt64(field(_param, 2)).value_or(-1);
}

bool IllnessObjective::termometerGiven() const { return engine::parseInt(field(_param, 3)).value_or(0) != 0; }

void IllnessObjective::setTermometerGiven(bool value) {
  // The end is read from the raw field, because healtyAtTicks would report -1 for an untreated
  // disease instead of what is stored.
  setParam(daysToIllness(), currentDisease(), engine::parseInt64(field(_param, 2)).value_or(-1), value,
           curingDisease());
}

int IllnessObjective::curingDisease() const { return engine::parseInt(field(_param, 4)).value_or(0); }

float IllnessObjective::progression() {
  const int64_t end = healtyAtTicks();
  if (daysToIllness() != 0 || done() || end < 0) return 0;
  // Whole seconds are counted, so the result reaches 1 when less than a second is left. With 1800
  // s for the cure and 450 s left it is 0.75; a clock set back gives more than 1800 s left and is
  // clamped to 0.
  const int64_t left = (end - utcTicks()) / engine::TimeSpan::kTicksPerSecond;
  return std::clamp(1 - static_cast<float>(left) / static_cast<float>(secondsForCure), 0.0f, 1.0f);
}

void IllnessObjective::setParam(int days, int disease, int64_t healtyAt, bool termometer, int curing) {
  setParameter(std::to_string(days) + " " + std::to_string(disease) + " " + std::to_string(healtyAt) + " " +
               (termometer ? "1" : "0") + " " + std::to_string(curing));
}

void IllnessObjective::startDone() {
  if (healtyAtTicks() >= 0) return;
  // The product is formed in 64 bits: 1800 s are 18,000,000,000 ticks, too many for 32. The
  // disease becomes -1 while the curing field keeps its index.
  setParam(0, -1, utcTicks() + int64_t{secondsForCure} * engine::TimeSpan::kTicksPerSecond, termometerGiven(),
           curingDisease());
  changeEngine(true);
}

bool IllnessObjective::inactive() { return daysToIllness() != 0; }

void IllnessObjective::reset(int numDays) {
  Objective::reset(numDays);
  if (numDays < 0) return;  // the clock went back: the text stays
  const int disease = random_.next(static_cast<int>(patologiesBaseNames.size()));
  int days = 0;
  if (numDays < minDaysForSureIllness) {
    // With 2 days to go and 3 passed this gives -1, and a drawn gap of 3 makes it 2. Gaps are
    // added until the count is no longer negative; landing on 0 means ill today. After a cured day
    // the count is 0, so one passed day again leads to a new gap.
    days = daysToIllness() - numDays;
    if (days < 0 && maxDays < 1) {
      // A gap that can never be positive would add days for ever.
      if (!reportedGap_)
        engine::Log::error("IllnessObjective on " + object().path() + ": maxDays is " + std::to_string(maxDays) +
                           ", a gap between illnesses needs at least 1; the baby falls ill at once");
      reportedGap_ = true;
      days = 0;
    }
    while (days < 0) days += random_.next(minDays, maxDays + 1);
  }
  // The disease is written twice: the first copy turns negative with the cure, the second still
  // names it then. The thermometer has to be used anew.
  setParam(days, disease, -1, false, disease);
}

void IllnessObjective::parameterSet() {
  if (!engine::parseInt(field(_param, 0))) return;  // unreadable: the fields stay as they were
  const int64_t end = healtyAtTicks();
  // Done is derived from the text: ill today, disease negative, and the end either cleared or
  // past.
  _done = daysToIllness() == 0 && currentDisease() < 0 && (end < 0 || utcTicks() >= end);
  if (_done && end >= 0) {
    // The cure ended while nobody watched (the room was not loaded): it is paid now.
    updatePoints = true;
    internallyActived = true;
    doneTrigger();
    updatePoints = false;
    internallyActived = false;
  }
}

void IllnessObjective::doneTrigger() {
  Objective::doneTrigger();
  // Clearing the end keeps the cure from being paid twice: parameterSet then still finds it done
  // but skips the payment.
  setParam(0, -1, -1, termometerGiven(), curingDisease());
}

std::string IllnessObjective::ToString(int index) {
  if (index != 0) {
    const int disease = currentDisease();
    // A negative disease, as during and after the cure, fails this test and gets the text for no
    // disease.
    if (disease >= 0 && static_cast<size_t>(disease) < patologiesBaseNames.size())
      return Internationalize::TranslatedString(patologiesBaseNames[static_cast<size_t>(disease)]);
    return Internationalize::TranslatedString(notWithPatologyBaseName);
  }
  if (inactive()) return Internationalize::TranslatedString(withoutIllnessBaseName);
  if (done()) return Internationalize::TranslatedString(curedBaseName);
  // The order matters: a day count other than 0 and a finished cure are dealt with before the
  // countdown. At a progression of 0.75, 1800 s leave 450 to show.
  if (healtyAtTicks() >= 0)
    return countdown(static_cast<int>((1 - progression()) * static_cast<float>(secondsForCure)));
  return Internationalize::TranslatedString(notInCureBaseName);
}

}  // namespace game
