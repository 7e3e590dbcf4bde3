/*
 * Sorts device touches into events by phase, counts taps from those events, and sends the taps as
 * messages to objects in the 3D scene. A touch start passes through clickablePoint, which for the
 * scene casts a ray and keeps the hit, and then touched, which makes that hit the target of later
 * messages. There is no timer for the tap interval: the entry points call checkFinish before doing
 * their own work.
 */
#include "input/automata_banks.h"

#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/world.h"

namespace game {

// ---- AutomataBankBasicTouches ----

void AutomataBankBasicTouches::update() {
  // A copy: a handler may change what the device reports.
  const std::vector<engine::Touch> touches = world().service<engine::Input>().touches();
  for (const engine::Touch& t : touches) {
    TouchDelegateType* d = nullptr;
    switch (t.phase) {
      case engine::TouchPhase::Began: d = &BeginTouchDelegate; break;
      case engine::TouchPhase::Moved: d = &MoveTouchDelegate; break;
      case engine::TouchPhase::Ended: d = &EndTouchDelegate; break;
      case engine::TouchPhase::Cancelled: d = &CancelTouchDelegate; break;
      default: break;
    }
    if (d && d->count() > 0) d->raise(t);
  }
}

// ---- AutomataBankClickable ----

AutomataBankClickable::AutomataBankClickable(AutomataBankBasicTouches* basicTouches, float deltaTime, bool enable)
    : input(basicTouches), enabled(enable), delta(deltaTime) {
  // Without a bank nothing is hooked and now() stays at 0.
  if (!basicTouches) return;
  basicTouches->BeginTouchDelegate.add(this, &AutomataBankClickable::startTouch);
  basicTouches->EndTouchDelegate.add(this, &AutomataBankClickable::stopTouch);
  // The cast picks the overload that takes a touch, since cancelTouch without arguments is the
  // notification.
  basicTouches->CancelTouchDelegate.add(
      this, static_cast<void (AutomataBankClickable::*)(const engine::Touch&)>(&AutomataBankClickable::cancelTouch));
}

AutomataBankClickable::~AutomataBankClickable() {
  // The handlers go with the object, so a bank that outlives it never calls into a dead one.
  if (AutomataBankBasicTouches* bank = input.get()) {
    bank->BeginTouchDelegate.remove(this, &AutomataBankClickable::startTouch);
    bank->EndTouchDelegate.remove(this, &AutomataBankClickable::stopTouch);
    bank->CancelTouchDelegate.remove(
        this, static_cast<void (AutomataBankClickable::*)(const engine::Touch&)>(&AutomataBankClickable::cancelTouch));
  }
}

double AutomataBankClickable::now() const {
  const AutomataBankBasicTouches* bank = input.get();
  return bank ? bank->world().time() : 0;
}

void AutomataBankClickable::checkFinish() {
  // Measured from the last accepted start, and strictly: with delta 0.5 and a start at 2.0, the
  // run is still open at 2.5 and closes at 2.6.
  if (enabled && now() - lastTouch > delta) {
    finishTouch(num);
    num = 0;
  }
}

void AutomataBankClickable::enable(bool b) {
  // Runs before the flag changes because it does nothing while disabled; the other way round,
  // disabling would leave an expired run unreported.
  checkFinish();
  enabled = b;
}

bool AutomataBankClickable::skipInput(const engine::Touch&) {
  checkFinish();
  return !enabled;
}

void AutomataBankClickable::startTouch(const engine::Touch& touch) {
  // An expired run is closed first, so its finishTouch still reaches the old target before touched
  // replaces it.
  checkFinish();
  // The point is tested only while enabled, as the test itself may have effects such as sending
  // "nextHit". A refused point leaves the count and the remembered finger as they were.
  if (!enabled || !clickablePoint(touch.position)) return;
  fingerValid = true;
  lastFinger = touch.fingerId;
  if (now() - lastTouch > delta) num = 0;
  lastTouch = now();
  ++num;
  touched(touch.position, num);
}

void AutomataBankClickable::stopTouch(const engine::Touch& touch) {
  // Comes before the enabled test, so a finger accepted earlier still gets its releaseTouch after
  // the region has been disabled.
  release(touch);
  checkFinish();
  if (!enabled) return;
  endTouch(touch.position);
  num = 0;
}

// Unlike stopTouch this keeps num, so a new start within the interval continues the count.
void AutomataBankClickable::cancelTouch(const engine::Touch& touch) {
  release(touch);
  checkFinish();
  if (enabled) cancelTouch();
}

// Only the most recently accepted finger is remembered: with finger 0 and then 1 down, lifting 0
// releases nothing and lifting 1 does.
void AutomataBankClickable::release(const engine::Touch& touch) {
  if (!fingerValid || touch.fingerId != lastFinger) return;
  releaseTouch();
  fingerValid = false;
}

// ---- AutomataBankTouch3D ----

AutomataBankTouch3D::AutomataBankTouch3D(AutomataBankBasicTouches* basicTouches, engine::Camera* cam, float deltaTime,
                                         bool enable)
    : clickable(basicTouches, this, deltaTime, enable), camera(cam) {}

bool AutomataBankTouch3D::getRaycastHit(float x, float y, engine::RaycastHit& hit) const {
  const engine::Camera* cam = camera.get();
  // With no camera every point counts as a miss, so no tap is accepted.
  if (!cam) return false;
  return cam->world().service<engine::Physics>().raycast(cam->screenPointToRay({x, y}), hit);
}

AutomataBankTouch3D::Clickable::Clickable(AutomataBankBasicTouches* basicTouches, AutomataBankTouch3D* parent,
                                          float deltaTime, bool enable)
    : AutomataBankClickable(basicTouches, deltaTime, enable), p(parent) {
  if (basicTouches) basicTouches->MoveTouchDelegate.add(this, &Clickable::drag);
}

AutomataBankTouch3D::Clickable::~Clickable() {
  // The base destructor removes only the handlers it added itself, so this one has to go here.
  if (AutomataBankBasicTouches* bank = input.get()) bank->MoveTouchDelegate.remove(this, &Clickable::drag);
}

bool AutomataBankTouch3D::Clickable::clickablePoint(engine::Vec2 position) {
  engine::RaycastHit h;
  if (!p->getRaycastHit(position.x, position.y, h)) return false;
  hit = h;
  if (engine::Object* o = hit.object()) o->world().send(o, "nextHit", hit);
  return true;
}

void AutomataBankTouch3D::Clickable::sendToLast(const char* message, const engine::MessageArg& arg) {
  // Until a touch has been accepted lastHit is just a default record and there is no target.
  if (!hitb) return;
  if (engine::Object* o = lastHit.object()) o->world().send(o, message, arg);
}

void AutomataBankTouch3D::Clickable::touched(engine::Vec2 position, int times) {
  if (engine::Object* o = hit.object()) {
    const Touch3DType record(position, times);
    o->world().send(o, "touch3D", record);
  }
  lastHit = hit;
  hitb = true;
}

void AutomataBankTouch3D::Clickable::endTouch(engine::Vec2 position) { sendToLast("endTouch3D", position); }
void AutomataBankTouch3D::Clickable::cancelTouch() { sendToLast("cancelTouch3D"); }
void AutomataBankTouch3D::Clickable::finishTouch(int times) { sendToLast("finishTouch3D", times); }
void AutomataBankTouch3D::Clickable::releaseTouch() { sendToLast("releaseTouch3D"); }
void AutomataBankTouch3D::Clickable::drag(const engine::Touch& touch) {
  sendToLast("dragTouch3D", touch.deltaPosition);
}

}  // namespace game
