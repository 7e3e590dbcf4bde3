/*
 * Decides when a task of the baby's day applies, and pays for it once when it is completed. The
 * state is worked out on demand from the baby's age, the day's window, activation and the done
 * mark, so there is no stored "current" value to keep up to date. Completions enter through
 * setDone(), which checks that they are allowed, marks the objective, lets trigger() hand points
 * and coins to the engine, and then has the engine save. Most steps are virtual and call each
 * other, so an override of one changes the answers of those built on it.
 */
#include "care/objective.h"

#include "care/objective_group.h"
#include "care/objective_manager.h"
#include "care/objective_shower.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"
#include "scene/swap_scene.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "text/internationalization_named_parameter.h"

namespace game {

void Objective::describe(engine::TypeBuilder<Objective>& b) {
  b.field("manager", &Objective::manager)
      .field("shower", &Objective::shower)
      .field("objectiveName", &Objective::objectiveName)
      .field("baseObjective", &Objective::baseObjective)
      .field("startTime", &Objective::startTime)
      .field("stopTime", &Objective::stopTime)
      .field("partialPoints", &Objective::partialPoints)
      .field("endObjective", &Objective::endObjective)
      .field("endWithGroup", &Objective::endWithGroup)
      .field("actionString", &Objective::actionString)
      .field("group", &Objective::group)
      .field("alwaysActive", &Objective::alwaysActive)
      .field("allDay", &Objective::allDay)
      .field("unselectable", &Objective::unselectable)
      .field("neverFail", &Objective::neverFail)
      .field("triggerDoneIfNotCurrent", &Objective::triggerDoneIfNotCurrent)
      .field("coins", &Objective::coins)
      .field("withShouldBeCurrentInSync", &Objective::withShouldBeCurrentInSync)
      .field("withDoneInShouldBeCurrentInSync", &Objective::withDoneInShouldBeCurrentInSync)
      .field("withTimeInSync", &Objective::withTimeInSync)
      .field("continuous", &Objective::continuous)
      .field("skipPoints", &Objective::skipPoints)
      .field("showOnlyAtEnd", &Objective::showOnlyAtEnd)
      .field("missingDaysFormatter", &Objective::missingDaysFormatter)
      .field("babyStatusDataString", &Objective::babyStatusDataString)
      .field("activeAfterDays", &Objective::activeAfterDays)
      .field("stroke", &Objective::stroke)
      .field("renderers", &Objective::renderers)
      .field("texts", &Objective::texts)
      .field("textsPro", &Objective::textsPro)
      // The parameter text as it stands (the load and the day's draw write it through setParameter).
      .field("_param", &Objective::_param)
      .method("tryDone", &Objective::tryDone)
      .method("pubblicateMissingDay", &Objective::pubblicateMissingDay);
}

// Splits without copying, so the views are valid only as long as the text behind them. "3  7" with
// two spaces gives "3" and "7": the second space is found at position 0, which adds no field. A
// text of separators alone gives an empty list.
std::vector<std::string_view> Objective::fields(std::string_view text, char separator) {
  std::vector<std::string_view> list;
  while (!text.empty()) {
    size_t end = text.find(separator);
    if (end != 0) list.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return list;
}

// 3725 seconds give 1 hour, 62 - 60 = 2 minutes and 5 seconds, so "1:02:05". Hours are not wrapped
// at 24.
std::string Objective::countdown(int seconds) {
  const int hours = seconds / 3600;
  return engine::format("{0:0}:{1:00}:{2:00}", hours, seconds / 60 - hours * 60, seconds % 60);
}

int64_t Objective::utcTicks() const { return world().clock().utcNow().ticks; }

const std::string& Objective::name() const { return objectiveName.empty() ? object().name() : objectiveName; }

ObjectiveManager* Objective::engine() {
  // A manager that is found is kept for later calls, while a failed search is repeated at the next
  // one.
  if (!manager) manager = object().getComponentInParent<ObjectiveManager>(true);
  return manager.get();
}

BabyStatusData* Objective::babyStatusData() {
  ObjectiveManager* m = engine();
  Data* store = m ? m->store() : SwapScene::GetData();
  return store ? store->getData<BabyStatusData>(babyStatusDataString) : nullptr;
}

// Integer division drops the part day: a baby created 36 hours ago with 2 extra days is 1 + 2 = 3
// days old. Without a status record the age is 0, so an objective with a positive activeAfterDays
// stays inactive.
int64_t Objective::elapsedDays() {
  BabyStatusData* status = babyStatusData();
  if (!status) return 0;
  const engine::TimeSpan age = world().clock().localNow() - status->creationTime;
  return age.ticks / engine::TimeSpan::kTicksPerDay + status->extraDays;
}

void Objective::pubblicateMissingDay() {
  // The objective's name fills {0}, which gives each objective its own parameter. With
  // activeAfterDays 5 at age 3, the published value is "2".
  InternationalizationNamedParameter::setupValue(engine::formatText(missingDaysFormatter, {name()}),
                                                 std::to_string(missingDays()));
}

bool Objective::inWindow() {
  ObjectiveManager* m = engine();
  // Without an engine there is no game clock to ask, so the objective is outside its window and,
  // by tooLate(), not late either.
  return m && m->inTime(startTime, stopTime);
}

bool Objective::tooLate() {
  ObjectiveManager* m = engine();
  return m && m->tooLate(stopTime);
}

void Objective::changeEngine(bool save) {
  if (ObjectiveManager* m = engine()) m->change(save);
}

void Objective::tryDone() {
  if (!inactive()) setDone(true);
}

// A fixed objective counts as active without having been drawn, but still needs init() and the
// right age. internallyActived bypasses these conditions.
bool Objective::actived() { return ((baseObjective || _actived) && initialized && !inactive()) || internallyActived; }

void Objective::setActived(bool value) {
  _actived = value || baseObjective;
  setEnabled(_actived);
}

bool Objective::done() {
  // The kind may update itself before the mark is read, so this getter can have side effects.
  // setDone() also arrives here through current(), so an override of testGoDone() that calls
  // setDone() has to guard against going round in circles.
  testGoDone();
  return _done;
}

void Objective::setDone(bool value) {
  ObjectiveManager* m = engine();
  // A done objective is no longer current, so outside the day set-up a repeated completion, or an
  // attempt to clear the mark, is turned away here unless triggerDoneIfNotCurrent is set.
  if (!current() && !triggerDoneIfNotCurrent && !(m && m->doneSetup)) return;
  updatePoints = true;
  const bool was = _done;
  // Marked before the payment, so what doneTrigger() reads already sees the objective as
  // completed. Only the step from false to true pays.
  _done = value;
  if (!was && value) doneTrigger();
  updatePoints = false;
  if (m) m->change(true);
}

// Being late counts only while the objective is not done. In the remaining cases the engine has
// the last word, so even a done or all-day objective can read as failed.
bool Objective::failed() {
  if (neverFail || !initialized) return false;
  if (!done() && !allDay && tooLate()) return true;
  ObjectiveManager* m = engine();
  return m && m->isObjectiveAlreadyFailed(*this);
}

bool Objective::current() { return shouldBeCurrent() && canBeCurrent(); }

// The cheap tests come first, and done(), which may run the kind's own check, is asked only when
// the caller excludes finished objectives.
bool Objective::shouldBeCurrentTest(bool excludeDone) {
  if (!initialized) return false;
  if (!baseObjective && !actived()) return false;
  if (!alwaysActive && !inWindow()) return false;
  if (excludeDone && done()) return false;
  return !inactive();
}

bool Objective::shouldBeCurrent() { return shouldBeCurrentTest(true); }

// The setting is passed on as excludeDone: when it is true, a completed objective drops out of the
// synchronisation.
bool Objective::shouldBeCurrentInSync() { return shouldBeCurrentTest(withDoneInShouldBeCurrentInSync); }

// For current() the window has already been tested; withTimeInSync makes a difference when
// currentForSync() skips that test because withShouldBeCurrentInSync is off.
bool Objective::canBeCurrent() {
  if (inactive()) return false;
  if (!withTimeInSync || alwaysActive) return true;
  return inWindow();
}

bool Objective::currentForSync() {
  if (withShouldBeCurrentInSync && !shouldBeCurrentInSync()) return false;
  return canBeCurrent();
}

void Objective::setParameter(const std::string& text) {
  _param = text;
  // Parsed before the save, because parameter() is virtual and a kind may build the stored text
  // from the fields set here.
  parameterSet();
  if (initialized) changeEngine(true);
}

bool Objective::inactive() { return elapsedDays() < activeAfterDays; }

void Objective::payPartialShare(float share, const char* what) {
  ObjectiveManager* m = engine();
  if (share == 0 || !m) return;
  // The cast drops the fraction: a share of 0.25 of 50 parent points pays 12.
  const int points = static_cast<int>(share * static_cast<float>(m->parentPoints));
  engine::Log::info("objectives: " + object().name() + " " + what + " counted, +" + std::to_string(points) +
                    " parent points");
  // The first false stands where trigger() passes its end flag, so this payment leaves the
  // objective open.
  m->addPoints(*this, points, false, coins, true, true);
}

// Clears only the done mark; activation and the parameter text are left alone. init() is virtual,
// so the kind's own set-up runs again, and the day count is not used here.
void Objective::reset(int) {
  _done = false;
  init();
}

void Objective::trigger(bool) {
  ObjectiveGroup* g = group.get();
  // Clearing the setting also protects the lines below, which use `g` without a test whenever
  // endWithGroup is true.
  if (!g) endWithGroup = false;
  // updatePoints is true only inside setDone(), so a call from elsewhere pays nothing.
  if (!actived() || !updatePoints) return;
  ObjectiveManager* m = engine();
  if (!m) return;
  const int points = static_cast<int>(partialPoints * static_cast<float>(m->parentPoints));
  // A member with endObjective off finishes only once its whole group is done. While it counts
  // with a group, the group's coins are paid in place of its own.
  const bool end = endObjective || (endWithGroup && g->done());
  const int paid = endWithGroup ? g->coins : coins;
  m->addPoints(*this, points, end, paid, !skipPoints, true);
}

}  // namespace game
