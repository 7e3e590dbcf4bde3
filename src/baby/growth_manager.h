#pragma once
// GrowthManager: the baby grows with its real age, the time since the status record's creation plus the
// extra days some items grant. Once started, the manager offers the events below it the old and the new age:
// first all at once (the first update of the scene), then, whenever the age has moved on by at least `step`
// seconds, one event per frame. After each pass the age and the moment of the computation are saved.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/datetime.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "scene/extended_behaviour.h"

namespace game {

class BabyStatusData;
class DataField;
class GrowthEvent;

class GrowthManager : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<GrowthManager>& b);

  std::string babyStatusDataString = "babyStatus";
  static constexpr int kStep = 60;
  int step = kStep;  // seconds of age between two growth steps; above 0
  std::vector<std::string> skipEventNames;
  int64_t fakeDays = -1;  // 0 or more: the age is fixed at that many days

  // Run time.
  int64_t time = 0;  // the age in seconds at the last computation
  std::vector<engine::Ref<GrowthEvent>> events;
  bool firstTime = true;
  bool initialized = false;

  // Starts growth once; later calls do nothing. A save store without the status record stops the start
  // with an error line.
  void initialize();
  // The baby's age in seconds now.
  int64_t age() const;
  BabyStatusData* babyStatusData() const;

 private:
  // Offers the events of a pass; a step offers one per frame (a routine), the first update all at once.
  void beginPass(int64_t& oldAge, int64_t& newAge, engine::DateTime& began);
  void endPass(int64_t newAge, engine::DateTime began);
  void offer(GrowthEvent* event, int64_t oldAge, int64_t newAge);
  engine::Routine steps();

  engine::Ref<DataField> statusField_;
};

}  // namespace game
