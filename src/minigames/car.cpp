/*
 * Runs a toy car game in which the player steers a physics car with two levers and collects coins
 * that appear one at a time. Car::init() has CarAction make the car from its template; startGame()
 * then calls setup(true), which borrows the room's camera, seats the baby and lays out the track,
 * and stopGame() calls setup(false) to put the room back. In between, the animate() routine times
 * the run while showCoin() and hideCoin() schedule each other until the last coin is gone. CarPad
 * turns a finger's drag into a value from 0 to 1, which CarInGame::drive() reads to push and turn
 * the body. The car reports coins and hits to CarAction, and the help slides pause both.
 */
#include "minigames/car.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "baby/character_base.h"
#include "care/objective_crawling.h"
#include "care/text_monitor.h"
#include "controls/push_button.h"
#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/component_log.h"
#include "engine/device/gestures.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "input/input_stack.h"
#include "minigames/coin_generator.h"
#include "objects/drop_area.h"
#include "objects/play_animation.h"
#include "scene/swap_scene.h"
#include "sequences/help_action.h"
#include "sequences/help_slides.h"
#include "state/data.h"
#include "state/objects_data.h"

namespace game {

namespace {

// The object put under `parent` with a zero local pose and unit scale.
void placeUnder(engine::Object& o, engine::Object* parent) {
  // The parent is set first because the local values below are read against it. The object then
  // lands exactly on the parent's pose, whatever pose and scale its template had.
  o.setParent(parent, false);
  o.transform().setLocalPosition(engine::Vec3(0));
  o.transform().setLocalRotation(engine::maths::identity());
  o.transform().setLocalScale(engine::Vec3(1));
}

// Gives null without an animation, without a default clip, or when no state plays that clip, so
// callers test the result before using it.
engine::AnimationState* defaultState(engine::Animation* a) {
  if (!a || !a->defaultClip()) return nullptr;
  for (engine::AnimationState* s : a->states())
    if (s->clip == a->defaultClip()) return s;
  return nullptr;
}

// Zero counts as positive, so the result is -1 or 1 and gives a direction without scaling
// anything.
float signOf(float v) { return v < 0 ? -1.0f : 1.0f; }

// A list in the order of one random key each.
template <class T>
std::vector<T> shuffled(const std::vector<T>& items, engine::Random& r) {
  // One key is drawn per item in list order, then the indices are sorted by key; equal keys keep
  // their list order. Items A, B, C with keys 7, 2, 5 come out as B, C, A. The list passed in is
  // left as it was.
  std::vector<std::pair<int, size_t>> keyed;
  for (size_t i = 0; i < items.size(); ++i) keyed.emplace_back(r.next(), i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> out;
  for (auto& k : keyed) out.push_back(items[k.second]);
  return out;
}

}  // namespace

// ---- The levers ----

void CarPad::describe(engine::TypeBuilder<CarPad>& b) {
  b.field("viewCamera", &CarPad::viewCamera)
      .field("dragCollider", &CarPad::dragCollider)
      .field("center", &CarPad::center)
      .field("animationPad", &CarPad::animationPad)
      .field("orientation", &CarPad::orientation)
      .field("invertAxis", &CarPad::invertAxis)
      .field("invertOutput", &CarPad::invertOutput)
      .field("returnParamPerSecond", &CarPad::returnParamPerSecond)
      .field("area", &CarPad::area)
      .field("value", &CarPad::value)
      .field("blockSwipe", &CarPad::blockSwipe);
}

engine::AnimationState* CarPad::padState() { return defaultState(animationPad.get()); }

// currentPosition keeps the clip's own position, which springBack() works on, while value is what
// the car reads. At p = 0.8 an inverted lever stands at 0.8 and gives 0.2. The pose is sampled at
// once because calibrate() reads the pivot and the knob right after calling this.
void CarPad::setPosition(float p) {
  currentPosition = p;
  if (engine::AnimationState* s = padState()) {
    s->setNormalizedTime(p);
    animationPad->sample();
  }
  // Inverted, the ends swap and the middle stays the rest value 0.5 the car reads as "no input".
  value = invertOutput ? 1 - p : p;
}

// Without a camera or a knob this gives the zero point each time, so calibrate() measures no knob
// travel and ends in its error branch.
engine::Vec2 CarPad::knobScreenPoint() {
  engine::Camera* cam = viewCamera ? viewCamera.get() : engine::Camera::main(world());
  engine::Collider* knob = dragCollider.get();
  if (!cam || !knob) return engine::Vec2(0);
  const engine::Vec3 s = cam->worldToScreenPoint(knob->transform().position());
  return {s.x, s.y};
}

void CarPad::calibrate() {
  engine::Animation* a = animationPad.get();
  if (engine::AnimationState* s = padState()) {
    a->play(s->name, engine::PlayMode::StopAll);
    // At speed 0 the clip does not run on by itself; its time is the one setPosition() writes.
    s->speed = 0;
  }
  setPosition(0);
  const engine::Quat r0 = center ? center->transform().rotation() : engine::maths::identity();
  const engine::Vec2 s0 = knobScreenPoint();
  setPosition(0.5f);
  const engine::Quat r1 = center ? center->transform().rotation() : engine::maths::identity();
  basePoint = knobScreenPoint();
  const float theta = glm::angle(glm::normalize(glm::inverse(r0) * r1));
  const float d = std::abs(along(s0 - basePoint));
  if (theta <= 1e-6f || d <= 1e-6f) {
    // A lever whose clip neither turns the pivot nor moves the knob on the screen cannot be followed.
    engine::logError(*this,
                     "the lever's clip does not swing it (no turn of center, or no knob movement on screen); "
                     "the lever stays in the middle");
    // With both factors 0, setFromOffset() works out 0 * 0 + 0.5 for any offset. Returning here
    // also avoids dividing by a zero theta or d.
    scaleFactor = inverseAngle = 0;
    return;
  }
  scaleFactor = std::sin(theta) / d;
  inverseAngle = 1 / theta;
}

// Takes the knob's distance from its middle place on the screen. The sine is clamped because a
// finger can travel farther than the lever's arc reaches, and asin outside -1 to 1 is not a
// number. With the factors 0.0048 and 2, an offset of 20 pixels gives a sine of 0.096, an angle of
// about 0.096 rad and a position of about 0.69; an offset of 0 gives 0.5.
void CarPad::setFromOffset(engine::Vec2 offset) {
  const float phi = std::asin(std::clamp(scaleFactor * along(offset), -1.0f, 1.0f));
  setPosition(std::clamp(phi * inverseAngle + 0.5f, 0.0f, 1.0f));
}

// Old handlers are removed before new ones are added, so listen(true) twice still leaves one set,
// and listening_ makes a second listen(false) harmless when onDestroy() follows onDisable(). A
// cancelled gesture goes to onSwipeEnd() too, so it lets go of the lever like a lifted finger.
void CarPad::listen(bool on) {
  auto& lib = world().service<engine::TouchGestures>();
  if (listening_) {
    lib.onSwipeStart.remove(this, &CarPad::onSwipeStart);
    lib.onSwipe.remove(this, &CarPad::onSwipe);
    lib.onSwipeEnd.remove(this, &CarPad::onSwipeEnd);
    lib.onCancel.remove(this, &CarPad::onSwipeEnd);
    listening_ = false;
  }
  if (!on) return;
  lib.onSwipeStart.add(this, &CarPad::onSwipeStart);
  lib.onSwipe.add(this, &CarPad::onSwipe);
  lib.onSwipeEnd.add(this, &CarPad::onSwipeEnd);
  lib.onCancel.add(this, &CarPad::onSwipeEnd);
  listening_ = true;
}

void CarPad::onEnable() {
  // The measurement is in screen points, so it holds for the camera and screen as they are now; it
  // is repeated at each enable.
  calibrate();
  setPosition(0.5f);
  canSwipe = true;
  swipeIndex = -1;
  listen(true);
}

void CarPad::onDisable() {
  canSwipe = false;
  swipeIndex = -1;
  listen(false);
}

void CarPad::onDestroy() { listen(false); }

void CarPad::onSwipeStart(const engine::Gesture& g) {
  if (!canSwipe) return;
  if (blockSwipe) {
    setPosition(0.5f);
    return;
  }
  // The first finger that starts inside area owns the lever until it ends, and other fingers are
  // ignored meanwhile. Each lever keeps its own swipeIndex, so two fingers can work two levers at
  // once.
  if (swipeIndex != -1) return;
  if (!area || !area->drop(g.startPosition)) return;
  swipeIndex = g.fingerIndex;
  // The knob's present place is taken, not its middle, so a lever caught while springing back goes
  // on from where it is. The return routine is then stopped, or it would pull against the finger.
  startingPoint = knobScreenPoint();
  stopRoutine("return");
  gestureStartPosition = g.position;
}

void CarPad::onSwipe(const engine::Gesture& g) {
  // A move that arrives during a block drops the finger. The same drag does not take the lever up
  // again after the block; that needs a new swipe start.
  if (!canSwipe || blockSwipe) {
    swipeIndex = -1;
    return;
  }
  if (swipeIndex == -1 || g.fingerIndex != swipeIndex) return;
  // The offset from the middle is where the knob was caught plus how far the finger has moved
  // since. With the middle at x = 200, a knob caught at 220 and a finger moved 10 to the right, it
  // is 30.
  engine::Vec2 o = startingPoint + (g.position - gestureStartPosition) - basePoint;
  if (invertAxis) o = -o;
  setFromOffset(o);
}

void CarPad::onSwipeEnd(const engine::Gesture& g) {
  if (canSwipe && !blockSwipe && swipeIndex != -1) {
    // Another finger ending changes nothing.
    if (g.fingerIndex != swipeIndex) return;
    swipeIndex = -1;
    // An inactive object gets no return routine; onEnable() puts the lever in the middle when it
    // comes back.
    if (object().activeInHierarchy()) startRoutine("return", springBack());
    return;
  }
  swipeIndex = -1;
}

// Moves the lever to the middle at a steady rate. The min and max stop each step at exactly 0.5;
// without them the lever could step over it and the loop's exact comparison might not end. At 2
// per second and frames of 0.02 s the step is 0.04, so 0.57 goes to 0.53 and then to 0.5.
engine::Routine CarPad::springBack() {
  while (currentPosition != 0.5f) {
    co_yield nullptr;
    const float step = returnParamPerSecond * static_cast<float>(world().deltaTime());
    const float p =
        currentPosition < 0.5f ? std::min(0.5f, currentPosition + step) : std::max(0.5f, currentPosition - step);
    setPosition(p);
  }
}

// ---- The car ----

void CarInGame::describe(engine::TypeBuilder<CarInGame>& b) {
  b.field("destroyIt", &CarInGame::destroyIt)
      .field("babyPosition", &CarInGame::babyPosition)
      .field("cameraPosition", &CarInGame::cameraPosition)
      .field("coinSound", &CarInGame::coinSound)
      .field("hitSound", &CarInGame::hitSound)
      .field("carSound", &CarInGame::carSound)
      .field("minVolume", &CarInGame::minVolume)
      .field("maxVolume", &CarInGame::maxVolume)
      .field("minPitch", &CarInGame::minPitch)
      .field("maxPitch", &CarInGame::maxPitch)
      .field("pitchCurve", &CarInGame::pitchCurve)
      .field("volumeCurve", &CarInGame::volumeCurve)
      .field("maxForce", &CarInGame::maxForce)
      .field("maxSpeed", &CarInGame::maxSpeed)
      .field("maxAngle", &CarInGame::maxAngle)
      .field("wheelRadiusMultiplier", &CarInGame::wheelRadiusMultiplier)
      .field("wheels", &CarInGame::wheels)
      .field("anteriorWheelsRotation", &CarInGame::anteriorWheelsRotation)
      .field("forwardReference", &CarInGame::forwardReference)
      .field("wheelReference", &CarInGame::wheelReference)
      .field("wheelCenter", &CarInGame::wheelCenter)
      .field("wheelRadiusRef", &CarInGame::wheelRadiusRef)
      .field("minHitSpeed", &CarInGame::minHitSpeed)
      .field("rigidBody", &CarInGame::rigidBody)
      .field("angularSpeedMultiplier", &CarInGame::angularSpeedMultiplier)
      .field("angularDrag", &CarInGame::angularDrag)
      .field("drag", &CarInGame::drag)
      .field("centerOfMass", &CarInGame::centerOfMass)
      .method("slides", &CarInGame::slides);
}

void CarInGame::setCoins(int value) {
  coins_ = std::max(0, value);
  if (TextMonitor* m = monitor.get()) m->extraPoints = coins_;
}

// With the car as the slides' receiver, one call here stops the driving and, passed on to the
// controller, also blocks the levers and holds the coin clock.
void CarInGame::slides(bool currently) {
  paused = currently;
  if (CarAction* a = carAction.get()) a->slides(currently);
}

void CarInGame::awake() {
  // A trigger box is preferred, inactive ones included, and any other box serves if there is none.
  // setup(true) uses this box to keep the car from colliding with what is under the baby's seat.
  for (engine::BoxCollider* c : object().getComponentsInChildren<engine::BoxCollider>(true))
    if (c->isTrigger) {
      collider = c;
      break;
    }
  if (!collider) collider = object().getComponentInChildren<engine::BoxCollider>(true);
  if (engine::Rigidbody* body = rigidBody.get()) {
    body->angularDrag = angularDrag;
    body->drag = drag;
  } else {
    engine::logError(*this, "rigidBody: none set; the car cannot be driven");
  }
  if (!forwardReference || !wheelReference)
    engine::logError(*this, "forwardReference, wheelReference: both must be set; the car cannot be driven");
}

void CarInGame::onEnable() {
  paused = false;
  // The radius is the world distance from the wheel's centre to a reference point, times the
  // multiplier. If either object is missing it is 0, and drive() then leaves the wheels unturned.
  wheelRadius = wheelCenter && wheelRadiusRef
                    ? glm::length(wheelRadiusRef->transform().position() - wheelCenter->transform().position()) *
                          wheelRadiusMultiplier
                    : 0;
  speed = engine::Vec3(0);
}

void CarInGame::update() {
  CarAction* action = carAction.get();
  if (paused || !action || action->paused) return;
  if (!action->inited) {
    if (engine::AudioSource* s = carSound.get()) s->volume = 0;
    return;
  }
  drive();
}

// Example with maxForce 10, full throttle and wheelReference 30 degrees off the car's forward: f
// is 10, its part along the wheels a is 8.66, and the part of that along the car p is 7.5, which
// pushes the body. The sideways rest a - p is 4.33 long and becomes the turning torque. In reverse
// the lengths are the same, but the throttle's sign turns the torque round, so the car swings the
// other way.
void CarInGame::drive() {
  engine::Rigidbody* body = rigidBody.get();
  CarAction* action = carAction.get();
  if (!body || !forwardReference || !wheelReference) return;
  const float dt = static_cast<float>(world().deltaTime());
  // 1. The centre of mass where the scene puts it.
  if (centerOfMass)
    body->centerOfMass = body->transform().inverseTransformDirection(centerOfMass->transform().position() -
                                                                     body->transform().position());
  // 2. The levers.
  const float throttle = action->verticalPad ? (action->verticalPad->value - 0.5f) * 2 : 0;
  // Lever values 0, 0.5 and 1 become -1, 0 and 1. A missing lever counts as one at rest.
  const float steer = action->horizontalPad ? (action->horizontalPad->value - 0.5f) * 2 : 0;
  // 3. The front wheels steer.
  for (auto& w : anteriorWheelsRotation)
    if (engine::Object* o = w.get()) o->transform().setLocalEulerAngles({0, maxAngle * steer, 0});
  // 4. The push, and its part along the steered wheels.
  const engine::Vec3 forward = glm::normalize(forwardReference->transform().forward());
  const engine::Vec3 f = forward * maxForce * throttle;
  const engine::Vec3 w = glm::normalize(wheelReference->transform().forward());
  const engine::Vec3 a = w * glm::dot(f, w);
  // 5. The displacement the wheels show.
  speed = a * dt;
  // The cap limits what the wheels show and not the push, which is made from a further down.
  if (glm::length(speed) > maxSpeed) speed = glm::normalize(speed) * maxSpeed;
  // 6. The body is pushed along its own forward direction.
  const engine::Vec3 p = forward * glm::dot(a, forward);
  body->addForce(p);
  // 7. The engine's sound follows the throttle.
  if (engine::AudioSource* s = carSound.get()) {
    // This is the throttle squared, since forward has length 1: half throttle gives 0.25, and
    // reverse sounds the same as forward. A maxForce of 0 would divide by zero, so it gives 0.
    const float q = maxForce != 0 ? glm::dot(f, f) / (maxForce * maxForce) : 0;
    s->pitch = Easer::Ease(pitchCurve, minPitch, maxPitch, q);
    s->volume = Easer::Ease(volumeCurve, minVolume, maxVolume, q);
  }
  // 8. The turn: the push the wheels take sideways, the way the car is steered and driven.
  body->addTorque({0, glm::length(a - p) * angularSpeedMultiplier * signOf(throttle) * signOf(maxAngle * steer), 0});
  // 9. The wheels spin with the displacement along the car.
  if (wheelRadius > 0) {
    const float turn = glm::length(forward * glm::dot(speed, forward)) * dt / wheelRadius * 2 * 3.1415927f;
    for (auto& wheel : wheels)
      if (engine::Object* o = wheel.get()) o->transform().rotate({1, 0, 0}, turn);
  }
}

void CarInGame::onTriggerEnter(engine::Collider& other) {
  // A coin taken in this step is already gone for the car's other collider.
  if (!engine::Ref<engine::Object>(&other.object())) return;
  if (!other.enabled() || !other.object().activeInHierarchy()) return;
  Coin* coin = nullptr;
  for (Coin* c : other.object().getComponentsInChildren<Coin>(false))
    if (c->enabled()) {
      coin = c;
      break;
    }
  // The car's solid body and its trigger both report the same coin: it counts once.
  if (!coin || lastCoin_.get() == coin) return;
  // The next coin is a new instance made by showCoin(), so remembering this one does not block it.
  lastCoin_ = coin;
  if (engine::AudioSource* s = coinSound.get()) s->play();
  setCoins(coins_ + 1);
  // The car keeps the count; the controller takes the coin off the track and sets the time for the
  // next one, or completes the run after the last.
  if (CarAction* a = carAction.get()) a->getCoin();
}

void CarInGame::onTriggerExit(engine::Collider&) {}

void CarInGame::onCollisionEnter(const engine::Collision& collision) {
  CarAction* action = carAction.get();
  if (!action || !action->inited) return;
  // Both sides are squared, which spares a square root: a minHitSpeed of 2 is compared as 4.
  // Contacts before the run has begun were already left out above.
  if (glm::dot(collision.relativeVelocity, collision.relativeVelocity) < minHitSpeed * minHitSpeed) return;
  if (engine::AudioSource* s = hitSound.get()) s->play();
  action->setupHitAnimation();
}

// ---- The controller ----

void CarAction::describe(engine::TypeBuilder<CarAction>& b) {
  b.field("objective", &CarAction::objective)
      .field("objectsDataString", &CarAction::objectsDataString)
      .field("camera", &CarAction::camera)
      .field("fov", &CarAction::fov)
      .field("startPoint", &CarAction::startPoint)
      .field("defaultCameraPosition", &CarAction::defaultCameraPosition)
      .field("coinMonitor", &CarAction::coinMonitor)
      .field("totalCoins", &CarAction::totalCoins)
      .field("pushableGUIs", &CarAction::pushableGUIs)
      .field("slidesObject", &CarAction::slidesObject)
      .field("initialWait", &CarAction::initialWait)
      .field("waitAtEnd", &CarAction::waitAtEnd)
      .field("horizontalPad", &CarAction::horizontalPad)
      .field("verticalPad", &CarAction::verticalPad)
      .field("obstaclePlaces", &CarAction::obstaclePlaces)
      .field("obstacles", &CarAction::obstacles)
      .field("waitForCoins", &CarAction::waitForCoins)
      .field("timeForOneCoin", &CarAction::timeForOneCoin)
      .field("timeBetweenCoins", &CarAction::timeBetweenCoins)
      .field("coinPlaces", &CarAction::coinPlaces)
      .field("coin", &CarAction::coin)
      .field("inited", &CarAction::inited)
      .field("currentCoin", &CarAction::currentCoin)
      .method("startPlayAnimation", &CarAction::startPlayAnimation)
      .method("endPlayAnimation", &CarAction::endPlayAnimation)
      .method("slides", &CarAction::slides)
      .method("getCoin", &CarAction::getCoin)
      .method("setupHitAnimation", &CarAction::setupHitAnimation)
      .method("showCoin", &CarAction::showCoin)
      .method("hideCoin", &CarAction::hideCoin)
      .routine("animate", &CarAction::animate)
      .routine("goBackLater", &CarAction::goBackLater);
}

void CarAction::awake() {
  MinigameController::awake();
  if (!objective) engine::logError(*this, "objective: none set; the runs are not counted");
  if (!startPoint) engine::logError(*this, "startPoint: none set; the car stays where its template puts it");
  if (!camera) engine::logError(*this, "camera: none set; the view does not ride with the car");
  if (!coin) engine::logError(*this, "coin: no coin template; no coin is shown");
  if (!horizontalPad || !verticalPad) engine::logError(*this, "horizontalPad, verticalPad: both levers must be set");
  // A negative totalCoins is raised to 0 before the cast; otherwise it would turn into a huge
  // unsigned number.
  if (coinPlaces.size() < static_cast<size_t>(std::max(0, totalCoins)))
    engine::logError(*this, "coinPlaces: " + std::to_string(coinPlaces.size()) + " spots for " +
                                std::to_string(totalCoins) + " coins; a run shows only as many coins as spots");
  if (obstacles.size() > obstaclePlaces.size())
    engine::logError(*this, "obstacles: " + std::to_string(obstacles.size()) + " names for " +
                                std::to_string(obstaclePlaces.size()) + " places; the names beyond stay out");
}

ObjectsData* CarAction::objectsData() {
  Data* store = SwapScene::GetData();
  return store ? store->getData<ObjectsData>(objectsDataString) : nullptr;
}

void CarAction::setup(const engine::TemplateResource& carTemplate) {
  // A car placed again before the last one was left: the old one goes, or it would stay on the track.
  if (CarInGame* old = currentCar.get()) world().destroy(old->root());
  // currentCar stays null if the template cannot be made or holds no CarInGame. setup(true) then
  // logs that and goes on without a car.
  currentCar = nullptr;
  inited = false;
  engine::Object* made = world().instantiate(carTemplate);
  if (!made) return;
  CarInGame* car = made->getComponentInChildren<CarInGame>(true);
  if (!car) {
    engine::logError(*this, "the car template \"" + carTemplate.name() + "\" has no CarInGame");
    world().destroy(made);
    return;
  }
  currentCar = car;
  // The car reads the levers and reports coins and hits through this link; without it update()
  // does nothing.
  car->carAction = this;
  // The car waits off the track, and is driven only once the run's initial wait is over.
  car->setEnabled(false);
  car->root()->setActive(false);
}

// ---- Entry and exit ----

void CarAction::startPlayAnimation(bool reverse) {
  // Either direction stops the run's clock, but only the reverse one starts leaving here. The way
  // in begins in endPlayAnimation(), which calls startGame().
  stopRoutine("animate");
  if (!reverse) return;
  // A pending self-close must not replay the exit after the player has left by the back button.
  stopRoutine("goBackLater");
  replaceCurrent(stopGame());
}

void CarAction::endPlayAnimation(bool reverse) {
  if (!reverse) replaceCurrent(startGame());
}

engine::Routine CarAction::startGame() {
  stopRoutine("goBackLater");
  // Must be false before animate() starts, or its waiting loop would pass at once and count a run
  // nobody drove.
  completedObjective = false;
  removePacifiers();
  co_yield startFade(true, false);

  expandBars(false);
  setup(true);
  // Comes after setup(true), which makes the controller the receiver. The car takes over here so
  // that a pause reaches both; without a car the controller stays the receiver.
  if (HelpSlides* s = slidesObject.get())
    if (CarInGame* car = currentCar.get()) s->receiver = &car->object();
  if (CharacterBase* cb = characterBase()) {
    CharacterBase::State st = cb->state();
    st.car = true;
    st.carHit = false;
    cb->setState(st);
    cb->setupAnimationNow(false);
  }
  // The flag is set before the slides open, so they open by themselves once and later runs skip
  // this. The receiver is already in place, and animate() starts afterwards: if the slides have
  // paused the game by then, scheduleCoin() holds the first coin.
  if (ObjectsData* od = objectsData(); od && !od->helpCarDone) {
    od->helpCarDone = true;
    od->change();
    if (HelpSlides* s = slidesObject.get()) s->ButtonClicked();
  }
  stopRoutine("animate");
  startRoutine("animate", animate());
  co_yield startFade(false, false);
}

engine::Routine CarAction::stopGame() {
  co_yield startFade(true, false);

  stopRoutine("animate");
  seatBaby(backTarget.get());
  if (CharacterBase* cb = characterBase()) {
    CharacterBase::State st = cb->state();
    st.car = false;
    cb->setState(st);
    cb->setupAnimationNow(false);
  }
  if (InputStack* s = inputStack()) s->enableInputs();
  setup(false);
  // Cleared after setup(false), which reads it to decide whether the coins are paid.
  completedObjective = false;
  if (HelpSlides* s = slidesObject.get()) s->receiver = nullptr;
  co_yield startFade(false, false);
}

// ---- The game set up and taken down ----

void CarAction::setup(bool show) {
  // What the first half hides, moves or switches off in the room, the second half puts back, so a
  // change to one usually needs its counterpart in the other. car may be null in both halves.
  InputStack* stack = inputStack();
  CarInGame* car = currentCar.get();
  if (show) {
    for (auto& o : hideObjects)
      if (engine::Object* h = o.get()) h->setActive(false);
    for (auto& o : showObjects)
      if (engine::Object* s = o.get()) s->setActive(true);
    for (auto& g : pushableGUIs)
      if (PushableGUI* gui = g.get()) {
        gui->nextShowTime = 0, gui->nextShowCount = 2;
        gui->setEnabled(false);
      }
    narrowInputs(false);

    // The car on the track, the baby in it.
    if (!car) engine::logError(*this, "no car to drive: the toy was not set up with a car template");
    if (car) {
      engine::Object* root = car->root();
      root->setActive(true);
      if (startPoint) placeUnder(*root, startPoint.get());
      if (engine::Rigidbody* body = car->rigidBody.get()) {
        body->velocity = engine::Vec3(0);
        body->angularVelocity = engine::Vec3(0);
      }
      // Without a seat object the car itself is the seat. The car's own box can then be among the
      // colliders found below, which is why it is skipped.
      babyPosition = car->babyPosition ? car->babyPosition.get() : &car->object();
      if (engine::BoxCollider* own = car->collider.get())
        for (engine::Collider* c : babyPosition->getComponentsInChildren<engine::Collider>(true))
          if (c != own) world().service<engine::Physics>().ignoreCollision(*own, *c);
      // The baby is posed on the seat and not parented to it; lateUpdate() repeats this while
      // babyPosition is set.
      if (engine::Object* baby = child.get()) {
        baby->transform().setPosition(babyPosition->transform().position());
        baby->transform().setRotation(babyPosition->transform().rotation());
      }
    }
    // The camera rides with the car.
    if (engine::Camera* cam = camera.get()) {
      // Parent, view angle and local pose are stored before the camera is moved, because
      // setup(false) restores exactly these values.
      oldParent = cam->object().parent();
      oldFov = cam->fieldOfView;
      oldPosition_ = cam->transform().localPosition();
      oldRotation_ = cam->transform().localRotation();
      engine::Object* place = car && car->cameraPosition ? car->cameraPosition.get() : defaultCameraPosition.get();
      if (place) {
        cam->object().setParent(place, false);
        cam->transform().setLocalPosition(engine::Vec3(0));
        cam->transform().setLocalRotation(engine::maths::identity());
      }
      cam->fieldOfView = fov;
    }
    // The counter: coins collected out of the run's coins.
    if (car) {
      // The monitor is linked before the count is reset, so that the 0 reaches it.
      car->monitor = coinMonitor;
      car->setCoins(0);
    }
    if (TextMonitor* m = coinMonitor.get()) {
      m->extraPoints = 0;
      m->alternativeTotal = totalCoins;
      m->alternativeMode = true;
      m->refreshFast();
    }
    // Obstacles at the first places, in a random order.
    const std::vector<std::string> names = shuffled(obstacles, r);
    // The names are already shuffled, so with 5 names and 3 places three random obstacles appear.
    // With fewer names than places, the later places stay empty. A place that is null uses up the
    // name at its index.
    for (size_t i = 0; i < names.size() && i < obstaclePlaces.size(); ++i) {
      engine::Object* place = obstaclePlaces[i].get();
      if (!place) continue;
      auto t = world().resources().load<engine::TemplateResource>(names[i]);
      if (!t) {
        engine::logError(*this, "obstacles: no obstacle template \"" + names[i] + "\"; that place stays empty");
        continue;
      }
      if (engine::Object* o = world().instantiate(*t)) placeUnder(*o, place);
    }
    // The coin spots of the run.
    coinPositions = shuffled(coinPlaces, r);
    // Cutting the shuffled list leaves a random choice of spots, and no entry of coinPlaces is
    // used twice in a run.
    if (coinPositions.size() > static_cast<size_t>(std::max(0, totalCoins)))
      coinPositions.resize(static_cast<size_t>(std::max(0, totalCoins)));
    currentCoin = 0;
    clearCoin();
    cancelCoin();
    paused = false;
    if (slidesObject) slidesObject->receiver = &object();
    // -1 means not set. slides() tells by startSlidesTime whether a pause is already open.
    timeShowCoin = timeHideCoin = startSlidesTime = -1;
    if (stack) stack->rescan(false);
    if (HelpAction* h = helpAction.get()) {
      h->actived = false;
      if (HelpSlides* s = slidesObject.get()) {
        s->actived = true;
        s->stop();
      }
    }
    return;
  }

  for (auto& o : hideObjects)
    if (engine::Object* h = o.get()) h->setActive(true);
  for (auto& o : showObjects)
    if (engine::Object* s = o.get()) s->setActive(false);
  expandBars(true);
  for (auto& g : pushableGUIs)
    if (PushableGUI* gui = g.get()) gui->setEnabled(true);
  if (engine::Camera* cam = camera.get()) {
    // Back where it stood in the room: the room's camera need not sit at its parent's origin.
    cam->object().setParent(oldParent.get(), false);
    cam->fieldOfView = oldFov;
    // The stored pose is local to the old parent, so it is written after the camera is back under
    // it.
    cam->transform().setLocalPosition(oldPosition_);
    cam->transform().setLocalRotation(oldRotation_);
  }
  // The camera may have been riding under this root, so it had to be moved out first; destroying
  // the car would have taken it along.
  if (car) world().destroy(car->root());
  currentCar = nullptr;
  inited = false;
  seatBaby(backTarget.get());
  babyPosition = nullptr;
  if (TextMonitor* m = coinMonitor.get()) {
    m->alternativeMode = false;
    // Only a complete run pays: the coins of a run left earlier are dropped.
    if (completedObjective) m->finalize();
    // The coins are zeroed after finalize(), which needs them still in place.
    m->extraPoints = 0;
    m->refreshFast();
  }
  for (auto& p : obstaclePlaces)
    if (engine::Object* place = p.get())
      for (engine::Object* o : place->children()) world().destroy(o);
  cancelCoin();
  cancelInvoke();
  clearCoin();
  paused = false;
  if (slidesObject) slidesObject->receiver = nullptr;
  if (stack) stack->rescan(false);
  if (HelpAction* h = helpAction.get()) {
    h->actived = true;
    if (HelpSlides* s = slidesObject.get()) {
      s->stop();
      s->actived = false;
    }
  }
}

// ---- The run ----

engine::Routine CarAction::animate() {
  // The coin clock and the start of driving run side by side from here. With waitForCoins 5 and
  // initialWait 3, the first coin appears 2 seconds after the car can move.
  scheduleCoin("showCoin", waitForCoins);
  co_yield engine::WaitSeconds{initialWait};
  inited = true;
  if (CarInGame* car = currentCar.get()) car->setEnabled(true);
  while (!completedObjective) co_yield nullptr;
  // A run counts once its last coin is gone, whether it was taken or timed out.
  if (ObjectiveCar* o = objective.get()) o->tryDone();
  // waitAtEnd passes twice, here and again in goBackLater(), so a value of 2 gives 4 seconds
  // before the room returns. Slides still open after the first wait hold the exit until they
  // close.
  co_yield engine::WaitSeconds{waitAtEnd};
  while (paused || (currentCar && currentCar->paused)) co_yield nullptr;
  startRoutine("goBackLater", goBackLater());
}

engine::Routine CarAction::goBackLater() {
  co_yield engine::WaitSeconds{waitAtEnd};
  goBackToRoom();
}

// ---- The coin clock ----

void CarAction::scheduleCoin(const char* name, double delay) {
  // At most one coin call is pending. After this, either pendingDue_ holds the time it is due or,
  // during a pause, pausedRemaining_ holds the delay left; the other is -1.
  cancelCoin();
  pendingCoin_ = name;
  if (paused) {
    // Held: the call is made on resume with the time it has now.
    pausedRemaining_ = delay;
    return;
  }
  pendingDue_ = world().time() + delay;
  const std::string which = name;
  invoke(which, delay, [this, which] {
    // Cleared before the call, because showCoin() and hideCoin() usually schedule the next one;
    // clearing afterwards would wipe its name.
    pendingCoin_.clear();
    if (which == "showCoin") showCoin();
    else hideCoin();
  });
}

void CarAction::cancelCoin() {
  if (!pendingCoin_.empty()) cancelInvoke(pendingCoin_);
  pendingCoin_.clear();
  pendingDue_ = pausedRemaining_ = -1;
}

void CarAction::clearCoin() {
  if (engine::Object* c = currentCoinTransform.get()) world().destroy(c);
  currentCoinTransform = nullptr;
}

void CarAction::showCoin() {
  timeHideCoin = -1;
  clearCoin();
  if (currentCoin >= totalCoins) return;
  // With fewer spots than coins, the turns without a spot still count and take their full time,
  // but show nothing.
  engine::Object* spot =
      static_cast<size_t>(currentCoin) < coinPositions.size() ? coinPositions[currentCoin].get() : nullptr;
  if (coin && spot) {
    if (engine::Object* c = world().instantiate(*coin)) {
      placeUnder(*c, spot);
      currentCoinTransform = c;
    }
  }
  // From here on currentCoin is the number of coins shown so far, no longer the index of this one;
  // hideCoin() relies on that.
  ++currentCoin;
  timeShowCoin = world().time();
  scheduleCoin("hideCoin", timeForOneCoin);
}

// Reached when a coin's time runs out and from getCoin(). With totalCoins 3, currentCoin is 1 and
// then 2 after the first two coins, so another is scheduled; after the third it is 3 and the run
// is complete, which ends the loop in animate().
void CarAction::hideCoin() {
  timeShowCoin = -1;
  clearCoin();
  if (currentCoin != totalCoins && currentCoin < totalCoins) {
    timeHideCoin = world().time();
    scheduleCoin("showCoin", timeBetweenCoins);
  } else {
    cancelCoin();
    completedObjective = true;
  }
}

// Does nothing when no coin is out, so a late report cannot skip a turn. Otherwise the coin's
// timeout is dropped and hideCoin() runs now, so the gap to the next coin counts from the moment
// of taking.
void CarAction::getCoin() {
  if (!currentCoinTransform) return;
  cancelCoin();
  hideCoin();
}

// The flag stays set here; startGame() puts it back to false for the next run.
void CarAction::setupHitAnimation() {
  if (CharacterBase* cb = characterBase()) {
    CharacterBase::State st = cb->state();
    st.carHit = true;
    cb->setState(st);
  }
}

void CarAction::slides(bool currently) {
  for (auto* pad : {horizontalPad.get(), verticalPad.get()})
    if (pad) pad->blockSwipe = currently;
  const double now = world().time();
  if (currently) {
    paused = true;
    // A second pause while one is open keeps the first start time and the time left already
    // stored.
    if (startSlidesTime < 0) {
      startSlidesTime = now;
      // The coin clock holds: the pending call keeps the time it has left.
      if (!pendingCoin_.empty() && pendingDue_ >= 0) {
        // A coin due at 12 and paused at 10 has 2 seconds left; resumed at 30, it is due at 32. An
        // overdue call gets 0 and not a negative delay.
        pausedRemaining_ = std::max(0.0, pendingDue_ - now);
        cancelInvoke(pendingCoin_);
        pendingDue_ = -1;
      }
    }
    return;
  }
  // Must come before scheduleCoin() below, which would otherwise hold the call again instead of
  // starting it.
  paused = false;
  if (startSlidesTime < 0) return;
  const double p = now - startSlidesTime;
  // The recorded times move on by the length of the pause, so the pause does not count as time
  // passed.
  if (timeShowCoin >= 0) timeShowCoin += p;
  if (timeHideCoin >= 0) timeHideCoin += p;
  startSlidesTime = -1;
  if (!pendingCoin_.empty() && pausedRemaining_ >= 0) {
    // Both values are copied because scheduleCoin() begins with cancelCoin(), which clears the
    // name and sets the time left to -1.
    const std::string name = pendingCoin_;
    const double left = pausedRemaining_;
    scheduleCoin(name.c_str(), left);
  }
}

// Copies the seat's pose after the frame's updates, so the baby follows where the car has moved.
// Once setup(false) has cleared babyPosition, the baby is left alone.
void CarAction::lateUpdate() {
  engine::Object* seat = babyPosition.get();
  engine::Object* baby = child.get();
  if (!seat || !baby) return;
  baby->transform().setPosition(seat->transform().position());
  baby->transform().setRotation(seat->transform().rotation());
}

// ---- The toy ----

void Car::describe(engine::TypeBuilder<Car>& b) {
  b.field("playAnimation", &Car::playAnimation).field("carAction", &Car::carAction).field("car", &Car::car);
}

void Car::init(SlotPositioningGames* /*slot*/) {
  CarAction* action = carAction.get();
  if (!action) {
    engine::logError(*this, "carAction: none set; the car cannot be placed");
    return;
  }
  auto carTemplate = world().resources().load<engine::TemplateResource>(car);
  if (!carTemplate) {
    engine::logError(*this, "car: no car template \"" + car + "\"; the car is not placed");
    return;
  }
  // The car is made before act(), so that currentCar is there when startGame() calls setup(true).
  // If the template is missing, neither happens and the game is not entered.
  action->setup(*carTemplate);
  if (PlayAnimation* p = playAnimation.get()) p->act();
}

}  // namespace game
