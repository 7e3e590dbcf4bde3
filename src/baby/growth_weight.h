#pragma once
// GrowthWeight: the baby's daily weight gain, driven by a repeated growth event with its name (one period a
// day). Every counted day after the first adds a random increment to the "baby" record's weight; the
// record's "daysForWeight" counts the days already weighed, so each day is weighed once in the baby's life.
#include <string>

#include "baby/growth_event_repeated.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "scene/extended_behaviour.h"

namespace game {

class BabyData;
class BabyStatusData;
class DataField;

class GrowthWeight : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<GrowthWeight>& b);
  std::string eventName;
  float minimumIncrement = 0.01f;
  float maximumIncrement = 0.04f;
  int maximumDays = -1;  // -1: no cap on the counted days
  float powerFactor = 1;
  int startingDays = 0;
  std::string babyDataString = "baby";
  std::string babyStatusDataString = "babyStatus";
  engine::Random r = engine::Random::fromClock();

  void growthRepeatedEvent(const GrowthEventRepeated::Event& evt);

 private:
  engine::Ref<DataField> babyField_, statusField_;
};

}  // namespace game
