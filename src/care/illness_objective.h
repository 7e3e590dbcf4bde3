#pragma once
// The illness objective: now and then the baby falls ill, and the day's objective is the cure. Its whole
// state is its parameter text, five decimal fields separated by blanks: days to the next illness (0: ill
// today), the current disease (negative once the cure has started), the moment the cure ends (100-ns ticks,
// universal time; -1: none running), whether the thermometer was used, and the disease being cured. The
// readers parse the text on every call, so they always follow the latest text the objectives engine restored
// or wrote. The text must survive from day to day: the objective is to be `continuous`.
#include <cstdint>
#include <string>
#include <vector>

#include "care/objective.h"
#include "engine/random.h"

namespace game {

class IllnessObjective : public Objective {
 public:
  using Base = Objective;
  static void describe(engine::TypeBuilder<IllnessObjective>& b);
  IllnessObjective();

  int minDays = 0, maxDays = 0;                  // range (both included) of the gap in days between illnesses
  int minDaysForSureIllness = 0;                 // this many game days between two draws make the baby ill at once
  int secondsForCure = 1800;                     // length of the cure after the medicine
  std::vector<std::string> patologiesBaseNames;  // keys of the diseases' names, by index
  std::string withoutIllnessBaseName, curedBaseName, notInCureBaseName, notWithPatologyBaseName;

  // Game days until the next illness; -1 when the text cannot be read.
  int daysToIllness() const;
  // The disease the baby has; 0 when the text cannot be read.
  int currentDisease() const;
  // The end of the running cure while the disease is negative; -1 otherwise or when the text cannot be read.
  int64_t healtyAtTicks() const;
  // The thermometer has been used on this illness; writing keeps the other four fields.
  bool termometerGiven() const;
  void setTermometerGiven(bool value);
  // The disease being cured; 0 when the text cannot be read.
  int curingDisease() const;
  // 0..1 through the running cure; 0 while not ill today, done, or no cure runs.
  float progression();

  void setParam(int days, int disease, int64_t healtyAt, bool termometer, int curing);
  // The medicine has been given: starts the cure unless one is running, and saves.
  void startDone();

  bool inactive() override;
  void reset(int numDays) override;
  void parameterSet() override;
  void doneTrigger() override;
  // 0: the state text (healthy, cured, the cure's countdown, or ill and untreated); else the disease's name.
  std::string ToString(int index) override;

 private:
  engine::Random random_;
  bool reportedGap_ = false;
};

}  // namespace game
