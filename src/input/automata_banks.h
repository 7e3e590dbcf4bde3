#pragma once
// The event banks that automata states listen to. A bank turns one kind of input into delegates (engine
// events) that states hook while they are current; a delegate is raised only when someone is hooked.
//   AutomataBankBasicEvents   (component) updateDelegate every frame, lateUpdateDelegate in the late update.
//   AutomataBankBasicTouches  (component) one delegate per touch phase, for every device touch of the frame.
//   AutomataBankClickable     (plain)     taps on a region counted within a multi-tap interval.
//   AutomataBankMessagePassing (plain)    a meeting point: one object raises a delegate, the current states listen.
//   AutomataBankTouch3D       (plain)     a clickable over the 3D scene: messages to the touched collider.
#include <any>

#include "engine/component.h"
#include "engine/device/input.h"
#include "engine/event.h"
#include "engine/maths.h"
#include "engine/message.h"
#include "engine/physics/physics.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace engine {
class Camera;
}

namespace game {

class AutomataBankBasicEvents : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AutomataBankBasicEvents>&) {}
  engine::Event<> updateDelegate;
  engine::Event<> lateUpdateDelegate;

  void update() override {
    if (updateDelegate.count() > 0) updateDelegate.raise();
  }
  void lateUpdate() override {
    if (lateUpdateDelegate.count() > 0) lateUpdateDelegate.raise();
  }
};

class AutomataBankBasicTouches : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<AutomataBankBasicTouches>&) {}
  using TouchDelegateType = engine::Event<const engine::Touch&>;
  TouchDelegateType BeginTouchDelegate;
  TouchDelegateType EndTouchDelegate;
  TouchDelegateType CancelTouchDelegate;
  TouchDelegateType MoveTouchDelegate;

  // The device's touches in its order, by phase; stationary touches raise nothing.
  void update() override;
};

// One clickable region fed by a raw-touch bank. Taps that start within `delta` seconds of each other (before
// a finger is lifted) count up; the run is reported closed (finishTouch) at the first input or call after the
// interval has run out. Its handlers stay hooked for the object's life; `enabled` gates what they report.
class AutomataBankClickable {
 public:
  AutomataBankClickable(AutomataBankBasicTouches* basicTouches, float deltaTime, bool enable);
  virtual ~AutomataBankClickable();
  AutomataBankClickable(const AutomataBankClickable&) = delete;
  AutomataBankClickable& operator=(const AutomataBankClickable&) = delete;

  engine::Ref<AutomataBankBasicTouches> input;
  bool enabled;
  float delta;           // the multi-tap interval, seconds
  double lastTouch = 0;  // frame time of the last accepted touch start
  int num = 0;           // taps in the current run
  bool fingerValid = false;
  int lastFinger = 0;

  void enable(bool b);
  void disable() { enable(false); }
  bool skipInput(const engine::Touch& touch);
  void checkFinish();
  void startTouch(const engine::Touch& touch);
  void stopTouch(const engine::Touch& touch);
  void cancelTouch(const engine::Touch& touch);
  void release(const engine::Touch& touch);

  // Notifications.
  virtual bool clickablePoint(engine::Vec2 position) = 0;
  virtual void touched(engine::Vec2 position, int times) {}
  virtual void endTouch(engine::Vec2 position) {}
  virtual void cancelTouch() {}
  virtual void finishTouch(int times) {}
  virtual void releaseTouch() {}

 protected:
  double now() const;
};

// Raises nothing itself: whoever holds the bank raises one of its delegates with one, two or three untyped
// objects, and the states hooked to it at that moment receive them.
class AutomataBankMessagePassing {
 public:
  using GenericMessageDelegateType1 = engine::Event<const std::any&>;
  using GenericMessageDelegateType2 = engine::Event<const std::any&, const std::any&>;
  using GenericMessageDelegateType3 = engine::Event<const std::any&, const std::any&, const std::any&>;
  explicit AutomataBankMessagePassing(std::any t = {}) : type(std::move(t)) {}
  AutomataBankMessagePassing(const AutomataBankMessagePassing&) = delete;
  AutomataBankMessagePassing& operator=(const AutomataBankMessagePassing&) = delete;

  std::any type;  // a tag for whoever uses the bank
  GenericMessageDelegateType1 GenericMessageDelegate1;
  GenericMessageDelegateType2 GenericMessageDelegate2;
  GenericMessageDelegateType3 GenericMessageDelegate3;
};

// Taps on the 3D scene through a camera: the collider under a touch start gets "touch3D" (a Touch3DType);
// the last touched one gets "dragTouch3D" (the finger's movement this frame, pixels) for every finger move,
// "releaseTouch3D", "endTouch3D" (the end position), "cancelTouch3D" and "finishTouch3D" (the tap count).
// A ray that hits gets "nextHit" (the hit record). No receiver is required.
class AutomataBankTouch3D {
 public:
  // Sent as a message record: receivers take it by reference.
  struct Touch3DType : engine::MessagePayload {
    Touch3DType() = default;
    Touch3DType(engine::Vec2 p, int t) : position(p), times(t) {}
    engine::Vec2 position{0};  // screen pixels of the touch start
    int times = 0;             // the tap count
  };
  class Clickable : public AutomataBankClickable {
   public:
    Clickable(AutomataBankBasicTouches* basicTouches, AutomataBankTouch3D* parent, float deltaTime, bool enable);
    ~Clickable() override;
    AutomataBankTouch3D* p;
    engine::RaycastHit hit;      // of the last touch start that hit something
    engine::RaycastHit lastHit;  // of the last accepted touch: the target of every later message
    bool hitb = false;           // some touch has been accepted

    bool clickablePoint(engine::Vec2 position) override;
    void touched(engine::Vec2 position, int times) override;
    void endTouch(engine::Vec2 position) override;
    void cancelTouch() override;
    void finishTouch(int times) override;
    void releaseTouch() override;
    void drag(const engine::Touch& touch);

   private:
    void sendToLast(const char* message, const engine::MessageArg& arg = {});
  };

  AutomataBankTouch3D(AutomataBankBasicTouches* basicTouches, engine::Camera* cam, float deltaTime, bool enable);
  Clickable clickable;
  engine::Ref<engine::Camera> camera;

  // A ray from the camera through the screen point into the physics scene (any length, the default layers).
  bool getRaycastHit(float x, float y, engine::RaycastHit& hit) const;
};

}  // namespace game
