/*
 * Draws a time of day for a crying spell or for each diaper of a chain, and keeps it beside the
 * done flag in the parameter text. reset() draws the time and writes it with flag 0, and
 * parameterSet() takes the state back from the text. Diapers are linked through nextDiaper: a
 * reset runs down the chain, and a link loses its turn once the game clock has passed its
 * successor's start time.
 */
#include "care/objective_cry.h"

#include "care/diaper_check.h"
#include "care/objective_manager.h"
#include "engine/format.h"
#include "state/data.h"
#include "state/game_data.h"

namespace game {

namespace {
// The done flag and the drawn time of a "flag time" text; each stays unset when its field cannot be read.
struct FlagAndTime {
  std::optional<int> flag, time;
};
FlagAndTime readFlagAndTime(const std::string& text) {
  const std::vector<std::string_view> f = Objective::fields(text);
  FlagAndTime r;
  if (f.size() > 1) r.time = engine::parseInt(f[1]);
  if (!f.empty()) r.flag = engine::parseInt(f[0]);
  return r;
}
}  // namespace

void ObjectiveCry::describe(engine::TypeBuilder<ObjectiveCry>& b) {
  b.field("startInitTime", &ObjectiveCry::startInitTime)
      .field("stopInitTime", &ObjectiveCry::stopInitTime)
      .field("duration", &ObjectiveCry::duration)
      .method("calm", &ObjectiveCry::calm);
}

ObjectiveCry::ObjectiveCry() : random_(engine::Random::fromClock()) {}

void ObjectiveCry::calm(float) {
  if (current() && !done() && !failed()) setDone(true);
}

void ObjectiveCry::reset(int numDays) {
  Objective::reset(numDays);
  currentTime = random_.next(startInitTime, stopInitTime);
  setParameter("0 " + std::to_string(currentTime));
}

void ObjectiveCry::parameterSet() {
  const FlagAndTime r = readFlagAndTime(_param);
  // The time is required: a text of "1" alone changes nothing, not even the flag.
  if (!r.time) return;
  currentTime = *r.time;
  if (r.flag) _done = *r.flag > 0;
  startTime = currentTime;
  // A cry time of 36000 with a duration of 600 gives the window 36000 to 36600.
  stopTime = currentTime + duration;
}

void ObjectiveCry::doneTrigger() {
  Objective::doneTrigger();
  // Written after the base class has handled the completion; flag 1 makes the text read back as
  // done, and the drawn time is given up for 0.
  setParameter("1 0");
}

void ObjectiveDiaper::describe(engine::TypeBuilder<ObjectiveDiaper>& b) {
  b.field("startInitTime", &ObjectiveDiaper::startInitTime)
      .field("stopInitTime", &ObjectiveDiaper::stopInitTime)
      .field("duration", &ObjectiveDiaper::duration)
      .field("nextDiaper", &ObjectiveDiaper::nextDiaper)
      .field("diaperCheck", &ObjectiveDiaper::diaperCheck)
      .field("diaperConfigurator", &ObjectiveDiaper::diaperConfigurator)
      .method("setupDiaper", &ObjectiveDiaper::setupDiaper);
}

ObjectiveDiaper::ObjectiveDiaper() : random_(engine::Random::fromClock()) {}

bool ObjectiveDiaper::nextStarted() {
  ObjectiveDiaper* next = nextDiaper.get();
  ObjectiveManager* m = engine();
  return next && m && m->tooLate(next->startTime);
}

bool ObjectiveDiaper::current() { return Objective::current() && !nextStarted(); }

bool ObjectiveDiaper::failed() {
  if (Objective::failed()) return true;
  // A diaper changed in its turn has not failed, whatever the time.
  return initialized && !neverFail && !done() && nextStarted();
}

bool ObjectiveDiaper::inTime() {
  if (failed()) return false;
  ObjectiveManager* m = engine();
  if (!m || !m->tooLate(currentTime)) return false;  // still clean
  // A later link that is done, failed or already dirty has taken over from this one. The question
  // recurses down the chain, so nextDiaper must not lead back to an earlier link.
  if (ObjectiveDiaper* next = nextDiaper.get())
    if (next->done() || next->failed() || next->inTime()) return false;
  return current();
}

void ObjectiveDiaper::setupDiaper() {
  DiaperCheck* check = diaperCheck.get();
  // Set before the recursion below, so that a later link sharing the same check overwrites it and
  // the deepest link reached is the one that answers.
  if (check) check->objective = this;
  ObjectiveDiaper* next = nextDiaper.get();
  // The last link answers even when it is not current, as there is nothing to pass the turn to. A
  // link with a successor that is neither current nor failed leaves the dirty flag alone.
  if (current() || !next) {
    if (check) check->dirty = !done();
  } else if (failed()) {
    next->setupDiaper();
  }
  setEnabled(false);
  if (DiaperConfigurator* configurator = diaperConfigurator.get()) configurator->act();
}

void ObjectiveDiaper::reset(int numDays) {
  Objective::reset(numDays);
  currentTime = random_.next(startInitTime, stopInitTime);
  setParameter("0 " + std::to_string(currentTime));
  if (ObjectiveDiaper* next = nextDiaper.get()) {
    // Has to precede the next link's reset, which draws from this value: a dirty time of 30000 and
    // a duration of 7200 make 37200 the earliest time for the next diaper.
    next->startInitTime = currentTime + duration;
    next->reset(numDays);
  }
}

void ObjectiveDiaper::parameterSet() {
  const FlagAndTime r = readFlagAndTime(_param);
  if (!r.time) return;
  currentTime = *r.time;
  if (r.flag) _done = *r.flag != 0;
}

void ObjectiveDiaper::doneTrigger() {
  Objective::doneTrigger();
  setParameter("1 0");
  ObjectiveManager* m = engine();
  Data* store = m ? m->store() : nullptr;
  if (GameData* game = store ? store->dataType<GameData>() : nullptr) {
    game->diaperHelpDone = true;
    game->change();
  }
}

}  // namespace game
