#pragma once
// The observing mode behind an icon of the icon panel. While the icon's action runs ("DragAction" until
// "ExitDragAction"), two gestures compete in the panel's multitouch arbiter: one finger drags `rotate` about
// the world origin along a virtual sphere, held within azimuth and elevation limits seen from the camera, and
// two fingers spreading or pinching change the camera's field of view.
#include <memory>
#include <optional>

#include "controls/icon.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/automata_bank_multitouch.h"

namespace engine {
class Camera;
}

namespace game {

class IconPannel;

class Observe : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Observe>& b);

  // The one-finger drag.
  class PinchMultitouchEvent : public MultitouchEvent {
   public:
    explicit PinchMultitouchEvent(Observe* owner) : MultitouchEvent(true, 0), observe(owner) {}
    Observe* observe;
    int touchNumber = 0;               // the finger followed
    bool correctTouchNumber = true;    // nothing has disqualified the touch since all fingers were last up
    engine::Vec3 startingVector{0};    // the sphere point under the finger when the drag began
    engine::Vec3 startingPosition{0};  // where `rotate` was then
    // Where the camera stood then: the drag's rays are cast from there, so a camera that is itself the moved
    // object does not chase its own rays.
    engine::Vec3 startingEye{0};
    engine::Quat startingEyeRotation = engine::maths::identity();

    void listenEvent(std::optional<int> n) override;
    void listenEventActive(std::optional<int> finger) override;
    // The point of the virtual sphere under a screen point (the far one of the ray's two), or none.
    std::optional<engine::Vec3> getSpherePoint(engine::Vec2 v) const;

    // f mod m in [0, m).
    static float modulus(float f, float m);
    // a <= v <= b; for a > b the range wraps past 0: v < b or v > a.
    static bool inRange(float v, float a, float b);
    // The end of the range a..b (on a circle of length m) that v is nearer to.
    static float nearValue(float v, float a, float b, float m);

   private:
    std::optional<engine::Vec3> spherePoint(const engine::Ray& ray) const;
    void turnTo(engine::Vec3 p);
  };

  // The two-finger pinch.
  class ZoomMultitouchEvent : public MultitouchEvent {
   public:
    explicit ZoomMultitouchEvent(Observe* owner) : MultitouchEvent(true, 0), observe(owner) {}
    Observe* observe;
    bool correctTouch = true;
    AutomataBankMultitouch::InfoTouch infos[2];  // the two fingers, in the arbiter's order
    float startingFOV = 0;
    engine::Vec2 pi1{0}, pi2{0};  // the finger positions at the start
    engine::Vec2 vi{0};           // pi2 - pi1
    float di = 0;                 // |vi|

    void listenEvent(std::optional<int> n) override;
    void listenEventActive(std::optional<int> finger) override;
  };

  // Configured.
  engine::Ref<engine::Camera> inputCamera;  // casts the touch rays; its field of view is zoomed
  engine::Ref<engine::Object> center;       // the centre of the virtual sphere
  float radius = 1;
  engine::Ref<engine::Object> rotate;  // the object moved around
  float powerPinch = 1;                // factor on the angle of the drag rotation
  float minPhi = 0, maxPhi = 0;        // azimuth, degrees
  float minTheta = 0, maxTheta = 0;    // elevation, degrees
  float minFOV = 0, maxFOV = 0;        // degrees
  float powerZoom = 1;                 // base of the zoom curve

  // Run time.
  bool initialized = false;  // the two gestures exist and are registered
  std::unique_ptr<ZoomMultitouchEvent> zoom;
  std::unique_ptr<PinchMultitouchEvent> pinch;

  // The icon's action starts: the first time, the gestures are made and registered with the icon panel's
  // arbiter (zoom first); every time, both are enabled.
  void DragAction(const Icon::Action& action);
  // The icon's action ends: both gestures are switched off (they stay registered).
  void ExitDragAction(DraggableIcon* icon);

  void onDestroy() override;

 private:
  engine::Ref<IconPannel> pannel_;  // whose arbiter holds the gestures
};

}  // namespace game
