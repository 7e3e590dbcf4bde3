#pragma once
// Objectives that count the runs of a growth mini-game or of the pram walk today: ObjectiveCrawling (crawl
// game and first steps; its text is the run count, then "," and a bit set of won sub-games when that is not
// 0), ObjectiveCar and ObjectiveWalker (the same, for the toy car and the baby walker) and ObjectiveBuggy (the
// pram walk; its text is the run count). Each run calls tryDone(); numberOfRunsToCompleteObjective runs make
// the objective done, and the run that reaches the limit pays the completion.
#include <string>

#include "care/objective.h"

namespace game {

// What the run counts share.
class RunCountObjective : public Objective {
 public:
  using Base = Objective;
  static void describe(engine::TypeBuilder<RunCountObjective>& b);

  std::string objectsDataString = "objects";
  int numberOfRunsToCompleteObjective = 2;
  float partialRecurrencePoints = 0;  // share of the engine's parentPoints paid for a run

  int timesInTheDay = 0;

  void reset(int numDays) override;
  // The shown count: the runs, at most the limit.
  std::string shownCount() const;

 protected:
  // One run: counted; the run that reaches the limit completes the objective (before the count is written,
  // since reading the text marks the objective done); then the text, the partial share when `paid`, a save.
  void countRun(bool payPartial);
  virtual std::string runText() const { return std::to_string(timesInTheDay); }
  virtual void clearExtra() {}
};

class ObjectiveCrawling : public RunCountObjective {
 public:
  using Base = RunCountObjective;
  static void describe(engine::TypeBuilder<ObjectiveCrawling>& b);

  std::string baseStringWhenNotElapsed, baseStringWhenElapsed;
  int extraParam = 0;  // bit n: sub-game n of the first steps won today

  // One run; from the completing run on, every run pays the partial share.
  void tryDone() override { countRun(timesInTheDay + 1 >= numberOfRunsToCompleteObjective); }
  bool IsNotCompleted() const { return timesInTheDay < numberOfRunsToCompleteObjective; }
  void parameterSet() override;
  // 1: the text before or after the activation age; 0: the days left ("" once active); else the shown count.
  std::string ToString(int index) override;

 protected:
  std::string runText() const override;
  void clearExtra() override { extraParam = 0; }
};

class ObjectiveCar : public ObjectiveCrawling {
 public:
  using Base = ObjectiveCrawling;
  static void describe(engine::TypeBuilder<ObjectiveCar>& b) {}
};

class ObjectiveWalker : public ObjectiveCrawling {
 public:
  using Base = ObjectiveCrawling;
  static void describe(engine::TypeBuilder<ObjectiveWalker>& b) {}
};

class ObjectiveBuggy : public RunCountObjective {
 public:
  using Base = RunCountObjective;
  static void describe(engine::TypeBuilder<ObjectiveBuggy>& b) {}

  // One walk; every walk pays the partial share.
  void tryDone() override { countRun(true); }
  void parameterSet() override;
  // Books the walk's result once: its points, coins and gifts, and one walk.
  void endInitialization() override;
  std::string ToString() override { return shownCount(); }
};

}  // namespace game
