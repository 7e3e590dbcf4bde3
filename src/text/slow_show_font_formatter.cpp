/*
 * Shows a text entry by entry by emitting it again and again with a growing stop index.
 * globalFilter restarts the reveal routine, which emits up to the next entry, waits for that
 * entry's speed and moves on. The speeds stack links the two sides: openCloseFilteredTag fills it
 * during an emission and popSpeed reads its top afterwards, so reveal resets it before each setup.
 */
#include "text/slow_show_font_formatter.h"

#include <cmath>

#include "engine/format.h"
#include "engine/world.h"
#include "sequences/skip_font_animation.h"

namespace game {
namespace {

constexpr const char* kReveal = "reveal";
// Frame times are sums of deltas: an entry due within this much of now counts as due.
constexpr double kTimeSlack = 1e-6;

}  // namespace

void SlowShowFontFormatter::describe(engine::TypeBuilder<SlowShowFontFormatter>& b) {
  b.field("defaultSpeed", &SlowShowFontFormatter::defaultSpeed)
      .field("anim", &SlowShowFontFormatter::anim)
      .field("setArrowTime", &SlowShowFontFormatter::setArrowTime)
      .field("arrowTime", &SlowShowFontFormatter::arrowTime)
      .routine("reveal", &SlowShowFontFormatter::reveal);
}

std::string SlowShowFontFormatter::arrow() {
  if (!setArrowTime) return FontFormatter::arrow();
  return engine::format("<speed={0}>{1}</speed>", arrowTime, FontFormatter::arrow());
}

void SlowShowFontFormatter::openCloseFilteredTag(const Tag& tag, bool open, bool outline, bool ending,
                                                 std::string& out) {
  if (tag.name != "speed") return FontFormatter::openCloseFilteredTag(tag, open, outline, ending, out);
  if (open) {
    std::optional<float> s = engine::parseFloat(tag.attributes);
    float inherited = speeds.empty() ? defaultSpeed : speeds.back();
    // Something is pushed even when the speed cannot be read, because the closing tag pops one
    // value whatever its opening held. Negative speeds count as 0.
    speeds.push_back(s && std::isfinite(*s) ? std::max(*s, 0.0f) : inherited);
  } else if (!ending && !speeds.empty()) {
    // Closings that end an emission leave the stack alone, so its top is still the speed around
    // the last entry emitted.
    speeds.pop_back();
  }
}

float SlowShowFontFormatter::popSpeed() {
  if (speeds.empty()) return defaultSpeed;
  float s = speeds.back();
  speeds.pop_back();
  return s;
}

void SlowShowFontFormatter::globalFilter() {
  FontBreakFormatter::globalFilter();
  // Two reveals at once would both move the stop index and refill speeds.
  stopRoutine(kReveal);
  if (object().activeInHierarchy()) startRoutine(std::string(kReveal), reveal());
}

void SlowShowFontFormatter::showAll() {
  stopRoutine(kReveal);
  setStopString(-1);
  if (SkipFontAnimation* a = anim.get()) a->finished = true;
}

void SlowShowFontFormatter::onEnable() {
  FontBreakFormatter::onEnable();
  setRawText(rawText());
}

engine::Routine SlowShowFontFormatter::reveal() {
  speeds.assign(1, defaultSpeed);
  setStartString(0);
  setStopString(0);
  co_yield nullptr;
  const auto count = [this] { return static_cast<int>(chars.size()); };
  setStopString(1);
  setup();
  double correction = 0;
  double speed = popSpeed();
  while (count() >= stop) {
    const double t = world().time();
    // The entry just measured is held back while its time runs.
    setStopString(stop - 1);
    co_yield engine::WaitSeconds{speed - correction};
    setStopString(stop + 1);
    correction += world().time() - t;
    // With speed 0.1 and 0.25 s elapsed, correction falls to 0.15 and then 0.05: two entries
    // appear and the next wait is 0.05 s.
    while (speed <= correction + kTimeSlack && count() >= stop) {
      correction -= speed;
      speeds.assign(1, defaultSpeed);
      setStopString(stop + 1);
      setup();
      speed = popSpeed();
    }
  }
  showAll();
}

}  // namespace game
