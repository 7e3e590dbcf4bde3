#pragma once
// Checks of configured numbers that a timer, a loop or an allocation depends on, made where the number is
// read. A number out of its bounds (not-a-number included) would make a timer fire every frame or recurse,
// a loop spin or an allocation run away; it is reported with the component's type, its object and the
// field, and the field takes its default, so the report comes once and the game goes on. Each returns
// whether the number was good.
#include <limits>
#include <string_view>

#include "engine/component.h"

namespace engine {

// least <= value <= most.
bool checkConfigured(Component& c, std::string_view field, float& value, float fallback, float least,
                     float most = std::numeric_limits<float>::max());
bool checkConfigured(Component& c, std::string_view field, int& value, int fallback, int least,
                     int most = std::numeric_limits<int>::max());
// value > 0: a period.
bool checkPeriod(Component& c, std::string_view field, float& value, float fallback);
// A range min..max of seconds or a chance: 0 <= min <= max; when either is bad both take their defaults.
bool checkSpan(Component& c, std::string_view minField, float& min, float minFallback, std::string_view maxField,
               float& max, float maxFallback);

}  // namespace engine
