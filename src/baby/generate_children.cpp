#include "baby/generate_children.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "state/baby_data.h"

namespace game {

GenerateChildren::LightState GenerateChildren::staticState;
bool GenerateChildren::isNight = false;

namespace {
// A time of day folded into [0, 86400), also for negative values; a float that rounds up to a whole day
// reads as midnight.
float wrapDay(double seconds) {
  double s = std::fmod(seconds, GenerateChildren::kDaySeconds);
  if (s < 0) s += GenerateChildren::kDaySeconds;
  float f = static_cast<float>(s);
  return f >= GenerateChildren::kDaySeconds ? 0.f : f;
}
}  // namespace

void GenerateChildren::describe(engine::TypeBuilder<GenerateChildren>& b) {
  b.field("fakeSeconds", &GenerateChildren::fakeSeconds)
      .field("baseFakeSeconds", &GenerateChildren::baseFakeSeconds)
      .field("speedFakeSeconds", &GenerateChildren::speedFakeSeconds)
      .field("fixedSeconds", &GenerateChildren::fixedSeconds);
}

void GenerateChildren::resetStatics() {
  staticState = LightState{};
  isNight = false;
}

void GenerateChildren::awake() { readClockOffset(); }

void GenerateChildren::update() { advanceFakeClock(); }

// Read once: a later change of the record's offset takes effect when the room is next loaded.
void GenerateChildren::readClockOffset() {
  try {
    if (BabyData* baby = DataType<BabyData>()) deltaSeconds = baby->deltaSeconds;
  } catch (const std::exception& e) {
    engine::Log::error("GenerateChildren on " + object().name() + ": no clock offset, the game clock follows the "
                       "local time (" + e.what() + ")");
  }
}

void GenerateChildren::advanceFakeClock() {
  double s = baseFakeSeconds;
  if (fakeSeconds) s += static_cast<double>(speedFakeSeconds) * world().deltaTime();
  baseFakeSeconds = wrapDay(s);
}

float GenerateChildren::getSeconds(bool onlyRoom) const {
  if (fixedSeconds >= 0 && onlyRoom) return fixedSeconds;
  if (fakeSeconds) return wrapDay(baseFakeSeconds);
  double local = world().clock().localNow().timeOfDay().totalSeconds();
  return wrapDay(local + deltaSeconds);
}

bool GenerateChildren::inSpan(float s, float start, float stop) {
  if (start < stop) return start <= s && s < stop;
  return s <= start && s > stop;
}

bool GenerateChildren::inTime(float start, float stop, bool onlyInRoom) const {
  return inSpan(getSeconds(onlyInRoom), start, stop);
}

}  // namespace game
