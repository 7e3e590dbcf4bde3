#pragma once
// The illness objective: now and then the baby falls ill, and the day's objective is the cure. Its whole
// state is its parameter text, five decimal fields separated by blanks: days to the next illness (0: ill
// today), the current disease (negative once the cure has started), the moment the cure ends (100-ns ticks,
// -1: none running), whether the thermometer was used, and the disease being cured. The readers parse the
// text on every call, so they always follow the latest text the objectives engine restored or wrote.
#include <cstdint>
#include <string>

#include "care/objective.h"

namespace game {

class IllnessObjective : public Objective {
 public:
  using Base = Objective;
  static void describe(engine::TypeBuilder<IllnessObjective>& b);

  std::string parameter;  // the day's parameter text

  // Game days until the next illness; -1 when the text cannot be read.
  int daysToIllness() const;
  // The disease the baby has; 0 when the text cannot be read.
  int currentDisease() const;
  // The end of the running cure while the disease is negative; -1 otherwise or when the text cannot be read.
  int64_t healtyAtTicks() const;
};

}  // namespace game
