/*
 * Tests configured numbers against their bounds and, when one fails, logs it and overwrites the
 * caller's field with the fallback. The public checks share refuse for the report and the
 * replacement, so a later check of the same field normally finds the good value. Pairs are
 * replaced together.
 */
#include "engine/configured_check.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/component_log.h"
#include "engine/format.h"

namespace engine {

namespace {

template <class T>
std::string text(T v) {
  return format("{0}", v);
}

// A limit at the end of the type's range counts as no limit: least 0 with the default most reads
// "0 or more".
template <class T>
std::string bounds(T least, T most) {
  if (most == std::numeric_limits<T>::max()) return text(least) + " or more";
  if (least == std::numeric_limits<T>::lowest()) return "at most " + text(most);
  return "from " + text(least) + " to " + text(most);
}

// Reports the bad value and puts the fallback in its place; false, for the callers to return.
template <class T>
bool refuse(Component& c, std::string_view field, T& value, const std::string& expected, T fallback) {
  // The line is built before the assignment, while value still holds the bad number.
  logError(c, std::string(field) + " is " + text(value) + ", expected " + expected + "; using " + text(fallback));
  value = fallback;
  return false;
}

template <class T>
bool checkWithin(Component& c, std::string_view field, T& value, T fallback, T least, T most) {
  if (value >= least && value <= most) return true;  // false for not-a-number
  return refuse(c, field, value, bounds(least, most), fallback);
}

}  // namespace

bool checkConfigured(Component& c, std::string_view field, float& value, float fallback, float least, float most) {
  return checkWithin(c, field, value, fallback, least, most);
}

bool checkConfigured(Component& c, std::string_view field, int& value, int fallback, int least, int most) {
  return checkWithin(c, field, value, fallback, least, most);
}

bool checkPeriod(Component& c, std::string_view field, float& value, float fallback) {
  // Infinity is above 0, so it needs the second test; not-a-number fails the first.
  if (value > 0 && std::isfinite(value)) return true;
  return refuse(c, field, value, "a number above 0", fallback);
}

bool checkSpan(Component& c, std::string_view minField, float& min, float minFallback, std::string_view maxField,
               float& max, float maxFallback) {
  // A single & evaluates both sides, so a bad min does not hide a bad max: -1 and -2 give two
  // error lines.
  const bool good =
      checkConfigured(c, minField, min, minFallback, 0) & checkConfigured(c, maxField, max, maxFallback, 0);
  if (!good) {
    // Half a pair mended could still leave min above max.
    min = minFallback;
    max = maxFallback;
    return false;
  }
  if (min <= max) return true;
  // Each number is good alone here, such as 5 and 2, so neither can be singled out and both are
  // replaced.
  logError(c, std::string(minField) + " " + text(min) + " is above " + std::string(maxField) + " " + text(max) +
                  "; using " + text(minFallback) + " to " + text(maxFallback));
  min = minFallback;
  max = maxFallback;
  return false;
}

}  // namespace engine
