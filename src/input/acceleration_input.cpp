/*
 * Passes the accelerometer reading, negated, to the active targets each frame, and hands the
 * canvas compatibility switch to the gesture service.
 */
#include "input/acceleration_input.h"

#include "engine/device/gestures.h"
#include "engine/device/input.h"
#include "engine/world.h"

namespace game {

void AccelerationInput::update() {
  auto& in = world().service<engine::Input>();
  const engine::Vec3 reading = in.acceleration();
  // An exactly zero vector counts as no reading, so targets are not called with it.
  if (!in.accelerometerAvailable || reading == engine::Vec3(0)) return;
  targets.forEachActive([&](IAccelerationInput& t) { t.acceleration(-reading); });
}

void UICompatibility::describe(engine::TypeBuilder<UICompatibility>& b) {
  b.method("SetCompatibility", &UICompatibility::SetCompatibility);
}

void UICompatibility::SetCompatibility(bool value) {
  world().service<engine::TouchGestures>().setCompatibleWithCanvas(value);
}

}  // namespace game
