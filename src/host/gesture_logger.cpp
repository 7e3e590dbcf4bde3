/*
 * Logs raw input from two sources. Taps, swipes and pinches arrive as events from the gesture
 * service, subscribed to only while the component is enabled; the back key, the tilt and the
 * on-screen keyboard are polled in update. The keyboard is watched only after start has opened it.
 */
#include "host/gesture_logger.h"

#include "engine/device/input.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"

namespace host {

using engine::format;

void GestureLogger::describe(engine::TypeBuilder<GestureLogger>& b) { b.field("askName", &GestureLogger::askName); }

void GestureLogger::onEnable() {
  auto& g = world().service<engine::TouchGestures>();
  g.onSimpleTap.add(this, &GestureLogger::tap);
  g.onSwipeEnd.add(this, &GestureLogger::swipeEnd);
  g.onTouchStart2Fingers.add(this, &GestureLogger::pinchStart);
  g.onPinchEnd.add(this, &GestureLogger::pinchEnd);
}

// Mirrors onEnable handler by handler. One added there and not removed here would stay subscribed
// after disabling, and enabling again would add it a second time.
void GestureLogger::onDisable() {
  auto& g = world().service<engine::TouchGestures>();
  g.onSimpleTap.remove(this, &GestureLogger::tap);
  g.onSwipeEnd.remove(this, &GestureLogger::swipeEnd);
  g.onTouchStart2Fingers.remove(this, &GestureLogger::pinchStart);
  g.onPinchEnd.remove(this, &GestureLogger::pinchEnd);
}

void GestureLogger::start() {
  // Without askName, asking_ stays false and update never looks at the keyboard.
  if (!askName) return;
  world().service<engine::Input>().keyboard.open("", engine::TouchScreenKeyboard::Type::Default, false);
  asking_ = true;
  engine::Log::info("keyboard: open, asking for a name");
}

void GestureLogger::update() {
  auto& in = world().service<engine::Input>();
  if (in.getKeyDown(engine::KeyCode::Escape)) engine::Log::info("back key");
  // Compared with the last logged reading, which starts at (0, 0, -1), so a device that begins at
  // exactly that reading logs nothing until it moves.
  if (in.acceleration() != lastTilt_) {
    lastTilt_ = in.acceleration();
    engine::Log::info(format("tilt ({0:F2}, {1:F2}, {2:F2})", lastTilt_.x, lastTilt_.y, lastTilt_.z));
  }
  // The first inactive frame after opening ends the wait. Clearing asking_ makes the result a
  // single line, and the status tells a confirmed text from a closed keyboard.
  if (asking_ && !in.keyboard.active()) {
    asking_ = false;
    if (in.keyboard.status() == engine::TouchScreenKeyboard::Status::Done)
      engine::Log::info("keyboard: typed \"" + in.keyboard.text + "\"");
    else engine::Log::info("keyboard: closed without a name");
  }
}

void GestureLogger::tap(const engine::Gesture& g) {
  engine::Log::info(format("tap at ({0:F0}, {1:F0})", g.position.x, g.position.y));
}

void GestureLogger::swipeEnd(const engine::Gesture& g) {
  engine::Log::info(
      format("swipe {0}: {1:F0} px in {2:F2} s", engine::swipeDirectionName(g.swipe), g.swipeLength, g.actionTime));
}

// Nothing is logged yet: the distance is kept because the end event is read only for its own
// distance, and the line shows both.
void GestureLogger::pinchStart(const engine::Gesture& g) { pinchStartDistance_ = g.twoFingerDistance; }

void GestureLogger::pinchEnd(const engine::Gesture& g) {
  engine::Log::info(format("pinch: {0:F0} px to {1:F0} px, twist {2:F0} degrees", pinchStartDistance_,
                           g.twoFingerDistance, g.twistAngle));
}

}  // namespace host
