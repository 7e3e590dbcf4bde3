/*
 * Turns the period count of a repeated growth message into weight on the baby's record. The
 * handler works out the last day to weigh, then walks from the first unweighed day up to it. The
 * record's day counter is both the start of that walk and its result, so a message that reaches no
 * new day adds nothing.
 */
#include "baby/growth_weight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "baby/growth_records.h"
#include "engine/component_log.h"
#include "engine/log.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"

namespace game {

void GrowthWeight::describe(engine::TypeBuilder<GrowthWeight>& b) {
  b.field("eventName", &GrowthWeight::eventName)
      .field("minimumIncrement", &GrowthWeight::minimumIncrement)
      .field("maximumIncrement", &GrowthWeight::maximumIncrement)
      .field("maximumDays", &GrowthWeight::maximumDays)
      .field("powerFactor", &GrowthWeight::powerFactor)
      .field("startingDays", &GrowthWeight::startingDays)
      .field("babyDataString", &GrowthWeight::babyDataString)
      .field("babyStatusDataString", &GrowthWeight::babyStatusDataString)
      .method("growthRepeatedEvent", &GrowthWeight::growthRepeatedEvent);
}

void GrowthWeight::growthRepeatedEvent(const GrowthEventRepeated::Event& evt) {
  if (evt.name != eventName) return;
  BabyData* baby = namedRecord<BabyData>(*this, babyDataString, babyField_);
  namedRecord<BabyStatusData>(*this, babyStatusDataString, statusField_);
  if (!baby) {
    engine::logError(*this, "no record \"" + babyDataString + "\"");
    return;
  }
  // One increment for every day this message weighs.
  const double u = r.nextDouble();
  const double inc = minimumIncrement + (maximumIncrement - minimumIncrement) * u;
  // Days are absolute and `last` is included. With startingDays 0 and nothing weighed yet, times =
  // 3 visits days 0 to 3 and leaves the counter at 4; a later times = 5 resumes at day 4.
  int64_t last = startingDays + evt.times;
  // The cap is compared with the absolute day, so startingDays 10 and maximumDays 12 allow days
  // 10, 11 and 12.
  if (maximumDays != -1) last = std::min<int64_t>(last, maximumDays);
  // The count of weighed days never passes the longest age there can be.
  last = std::min<int64_t>(last, static_cast<int64_t>(startingDays) + BaseData::kMaxDays - 1);
  const bool curved = powerFactor != 1;
  // Scale of the curve: with startingDays 10 and powerFactor 2 it is 100, so day 11 gains inc *
  // (121 - 1) / 100, or 1.2 times the increment.
  double a = curved ? std::pow(static_cast<double>(startingDays), powerFactor) : 1;
  // A curve that starts at day 0 has no scale: weigh those days linearly rather than by an infinite factor.
  if (curved && a == 0) {
    engine::logError(*this, "a curved gain needs startingDays above 0");
    a = 1;
  }
  const float before = baby->weight;
  for (int64_t d = static_cast<int64_t>(startingDays) + baby->daysForWeight; d <= last; ++d) {
    // The first day ever is counted without a gain, which is why the log below prints the counter
    // minus one.
    if (baby->daysForWeight != 0) {
      double gain = curved ? inc * (std::pow(static_cast<double>(d), powerFactor) - 1) / a : inc;
      baby->weight = static_cast<float>(baby->weight + gain);
      baby->change();
    }
    ++baby->daysForWeight;
  }
  // Needed outside the loop as well: the first day raises the counter without reaching the call
  // inside.
  baby->change();
  if (baby->weight != before) {
    char text[64];
    std::snprintf(text, sizeof text, "growth: weight %.2f kg (day %d)", baby->weight, baby->daysForWeight - 1);
    engine::Log::info(text);
  }
}

}  // namespace game
