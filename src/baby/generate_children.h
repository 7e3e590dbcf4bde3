#pragma once
// GenerateChildren: the room controller of "stanzetta". So far it carries the game clock that every
// time-of-day rule reads (the baby's awake windows, the objectives' windows, the room's light): the local
// time of day plus the saved offset, a fixed time for the room's own light and a fast fake clock.
#include "engine/registry.h"
#include "scene/extended_behaviour.h"

namespace game {

class GenerateChildren : public ExtendedBehaviour {
 public:
  static void describe(engine::TypeBuilder<GenerateChildren>& b);

  static constexpr float kDaySeconds = 86400;

  // How the room is lit: by the mix of day and night, or by the lamp.
  enum class LightStateEnum { DayNight = 0, Light = 1 };
  struct LightState {
    float factor = 0;  // night weight: 0 at full day, 1 at full night
    LightStateEnum state = LightStateEnum::DayNight;
    bool sign = false;  // first half of the day window
  };
  // Shared with other scenes: the light computed last and whether it is night.
  static LightState staticState;
  static bool isNight;
  // Puts the shared fields back to their start values (tests).
  static void resetStatics();

  // Configured clock settings.
  bool fakeSeconds = false;     // fast fake clock on
  float baseFakeSeconds = 0;    // current time of the fake clock, seconds of the day
  float speedFakeSeconds = 0;   // game seconds per second of the fake clock
  float fixedSeconds = -1;      // 0 or more: fixed time of day for the room's own light

  // Clock offset in seconds, taken from the "baby" record when the controller is created.
  int deltaSeconds = 0;

  // The game clock in seconds of the day, in [0, 86400). Only the room's own light passes true.
  float getSeconds(bool onlyRoom = false) const;
  // Whether the game clock lies in the span from start to stop (seconds of the day). A span whose start is
  // not before its stop holds for stop < s <= start: it never runs past midnight.
  bool inTime(float start, float stop, bool onlyInRoom = false) const;
  // The span test on a given time of day.
  static bool inSpan(float seconds, float start, float stop);
  // Scale of waiting times: the fake clock's speed while it runs, else 1.
  float timeSpeed() const { return fakeSeconds ? speedFakeSeconds : 1; }

  void awake() override;
  void update() override;

 private:
  void readClockOffset();
  void advanceFakeClock();
};

}  // namespace game
