#pragma once
// ObjectiveHug: hug time collected through the day. The phone-tilt hug and the covered nap feed it seconds;
// it pays parent points in steps as the time grows (without saving) and finishes, with a save, once
// totalPoints are collected. The parameter text is the points collected so far.
#include "care/objective.h"

namespace game {

class ObjectiveHug : public Objective {
 public:
  using Base = Objective;
  static void describe(engine::TypeBuilder<ObjectiveHug>& b);

  float totalTime = 300;    // seconds of hugging the countdown shows
  float totalPoints = 200;  // points collected at which the objective is done

  float currentTime = 0;  // seconds hugged
  int currentValue = 0;   // points collected

  // Adds hug seconds while current, not done and not failed.
  void addTime(float time);
  void reset(int numDays) override;
  void parameterSet() override;
  // The countdown "M:SS" of the hugging left.
  std::string ToString() override;
  // A completion through done: the payment, then the text of a finished hug.
  void doneTrigger() override;
};

}  // namespace game
