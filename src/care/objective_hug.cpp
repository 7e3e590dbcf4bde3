#include "care/objective_hug.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "care/objective_manager.h"
#include "engine/format.h"

namespace game {

void ObjectiveHug::describe(engine::TypeBuilder<ObjectiveHug>& b) {
  b.field("totalTime", &ObjectiveHug::totalTime)
      .field("totalPoints", &ObjectiveHug::totalPoints)
      .method("addTime", &ObjectiveHug::addTime);
}

void ObjectiveHug::addTime(float time) {
  ObjectiveManager* m = engine();
  if (!m || !current() || done() || failed()) return;
  currentTime += time;
  const int value = static_cast<int>(partialPoints * (currentTime / totalTime * static_cast<float>(m->parentPoints)));
  if (value == currentValue) return;
  m->addPoints(*this, value - currentValue, false, coins, true, false);
  currentValue = value;
  // Reading the text back derives the time from the whole points; the time hugged so far is kept, so that
  // no fraction of a point is lost at each step.
  const float hugged = currentTime;
  setParameter(std::to_string(value));
  currentTime = hugged;
  const bool finished = totalPoints <= static_cast<float>(value);
  _done = finished;
  if (finished) m->addPoints(*this, 0, endObjective, coins, true, true);
  m->change(finished);
}

void ObjectiveHug::reset(int numDays) {
  if (initialized) {
    currentTime = 0;
    currentValue = 0;
    setParameter("0");
  }
  Objective::reset(numDays);
}

void ObjectiveHug::parameterSet() {
  std::optional<int16_t> value = engine::parseInt16(_param);
  if (!value) return;
  ObjectiveManager* m = engine();
  currentValue = *value;
  const float perPoint = m ? static_cast<float>(m->parentPoints) * partialPoints : 0;
  currentTime = perPoint != 0 ? totalTime * static_cast<float>(*value) / perPoint : 0;
  _done = totalPoints <= static_cast<float>(*value);
}

std::string ObjectiveHug::ToString() {
  const int s = static_cast<int>(totalTime - currentTime);
  return engine::format("{0}:{1:D2}", s / 60, s % 60);
}

void ObjectiveHug::doneTrigger() {
  Objective::doneTrigger();
  // The text is the points collected: a finished hug writes the points that finish it, so that it reads back
  // as done (a plain "1" would read as one point, and the hug could be completed and paid again).
  const float finish = std::ceil(std::max(totalPoints, static_cast<float>(currentValue)));
  const int points =
      finish > std::numeric_limits<int16_t>::max() ? std::numeric_limits<int16_t>::max() : static_cast<int>(finish);
  setParameter(std::to_string(points));
}

}  // namespace game
