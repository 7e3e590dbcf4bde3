#pragma once
// A demonstration component that writes what the player's fingers, keys and tilts did to the log.
#include "engine/component.h"
#include "engine/device/gestures.h"
#include "engine/registry.h"

namespace host {

class GestureLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<GestureLogger>& b);
  // Opens the on-screen keyboard at start and logs what is typed.
  bool askName = false;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void tap(const engine::Gesture& g);
  void swipeEnd(const engine::Gesture& g);
  void pinchStart(const engine::Gesture& g);
  void pinchEnd(const engine::Gesture& g);
  float pinchStartDistance_ = 0;
  engine::Vec3 lastTilt_{0, 0, -1};
  bool asking_ = false;
};

}  // namespace host
