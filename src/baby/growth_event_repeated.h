#pragma once
// GrowthEventRepeated: a growth event that fires once per period of age. It sends "growthRepeatedEvent"
// with the period index of the new age and of the old one, in the first update of each scene and whenever
// the period index changes.
#include <cstdint>
#include <string>
#include <vector>

#include "baby/growth_event.h"
#include "engine/message.h"

namespace game {

class GrowthEventRepeated : public GrowthEvent {
 public:
  using Base = GrowthEvent;
  // The payload of "growthRepeatedEvent".
  struct Event : engine::MessagePayload {
    std::string name;
    int64_t times = 0;     // the period index of the new age
    int64_t oldTimes = 0;  // the period index of the old age
  };

  static void describe(engine::TypeBuilder<GrowthEventRepeated>& b);

  std::vector<engine::Ref<engine::Object>> targets;
  std::vector<engine::Ref<engine::Object>> broadcastTargets;
  // The period in seconds: 0 (the period index stays 0) or kMinExecuteEvery and more. A shorter one would
  // have the receivers, the daily weight among them, catch up once per period of the baby's whole age.
  static constexpr int kExecuteEvery = 28800, kMinExecuteEvery = 3600;
  int executeEvery = kExecuteEvery;
  int64_t lastTimes = -1;  // the period index last sent

  void tryEvent(int64_t oldTime, int64_t time) override;
};

}  // namespace game
