/*
 * Runs a game in which a baby rides a walker along a path while the player drags obstacles aside.
 * Walker::init has WalkerAction make the walker; startGame then picks a path, fills it with
 * obstacles and coins and starts animate, which switches the walker on. WalkerInGame advances
 * state.position between 0 and 1, samples the path clip there and answers contacts, a bump holding
 * the walk until it is over. At the ending position animate records the win, and stopGame pays the
 * coins and clears the path. A walker serves one run, because takeDownObjects destroys it.
 */
#include "minigames/walker.h"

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
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "minigames/coin_generator.h"
#include "objects/object_viewer.h"
#include "objects/play_animation.h"
#include "scene/fix_rotation.h"
#include "sequences/help_action.h"
#include "sequences/help_slides.h"

namespace game {

namespace {

// Puts the object exactly on the parent's origin and orientation. The local scale is not set here.
void zeroPose(engine::Object& o, engine::Object* parent) {
  o.setParent(parent, false);
  o.transform().setLocalPosition(engine::Vec3(0));
  o.transform().setLocalRotation(engine::maths::identity());
}

// Finds the state by its clip, not by its name. The result is null for a missing animation, a
// missing default clip or a clip without a state, and callers then leave the animation alone.
engine::AnimationState* defaultState(engine::Animation* a) {
  if (!a || !a->defaultClip()) return nullptr;
  for (engine::AnimationState* s : a->states())
    if (s->clip == a->defaultClip()) return s;
  return nullptr;
}

engine::Camera* cameraOr(engine::Camera* c, engine::World& w) { return c ? c : engine::Camera::main(w); }

// Drops the depth. Without a camera the point is 0, 0.
engine::Vec2 screenPoint(engine::Camera* cam, engine::Vec3 world) {
  if (!cam) return engine::Vec2(0);
  const engine::Vec3 s = cam->worldToScreenPoint(world);
  return {s.x, s.y};
}

}  // namespace

// ---- Obstacles ----

void DraggableObject::describe(engine::TypeBuilder<DraggableObject>& b) {
  b.field("getManager", &DraggableObject::getManager)
      .field("target", &DraggableObject::target)
      .field("collider", &DraggableObject::collider)
      .field("manager", &DraggableObject::manager);
}

// With getManager off nothing is looked up here; DraggableObjectManager::add fills in both
// references for the obstacles it makes. References already set are kept.
void DraggableObject::awake() {
  if (!getManager) return;
  if (!manager) manager = object().getComponentInParent<DraggableObjectManager>(true);
  if (!collider) collider = object().getComponentInChildren<engine::BoxCollider>(true);
}

void DraggableObject::drag(const FollowingGesture::DragInfo& info) {
  DraggableObjectManager* m = manager.get();
  if (!m || info.ping) return;
  // Remembers where on the object it was grabbed, so it does not jump to the finger. An object at
  // 100, 100 grabbed at 110, 95 gives a correction of 10, -5; a finger at 210, 95 then aims the
  // object at 200, 100.
  if (info.start) correction = info.startPos - screenPoint(cameraOr(m->camera.get(), world()), transform().position());
  // Passing itself as the excluded object also switches on the walker test in testPosition.
  m->move(this, info.endPos - correction, this);
}

void DraggableObjectManager::describe(engine::TypeBuilder<DraggableObjectManager>& b) {
  b.field("boxCollider", &DraggableObjectManager::boxCollider)
      .field("camera", &DraggableObjectManager::camera)
      .field("extraBoxes", &DraggableObjectManager::extraBoxes)
      .field("segments", &DraggableObjectManager::segments);
}

void DraggableObjectManager::awake() {
  if (!camera) camera = engine::Camera::main(world());
  objects.clear();
  if (!boxCollider) engine::logError(*this, "boxCollider: no floor set; the obstacles cannot be dragged");
}

// Makes one obstacle at the pose of its spot and returns the input objects found in it, which
// setupObjects adds to the list it hands to the input stack. A template without a DraggableObject
// is still placed and its inputs returned, but it is not listed for overlap tests.
std::vector<engine::Ref<InputObject>> DraggableObjectManager::add(const engine::TemplateResource& t,
                                                                  engine::Object* reference) {
  std::vector<engine::Ref<InputObject>> inputs;
  if (!reference) return inputs;
  engine::Object* made =
      world().instantiate(t, reference->transform().position(), reference->transform().rotation(), nullptr);
  if (!made) return inputs;
  if (DraggableObject* d = made->getComponentInChildren<DraggableObject>(true)) {
    d->object().setParent(reference, true);
    // Set here because an obstacle with getManager off would otherwise have no manager, and drag
    // would do nothing.
    d->manager = this;
    if (!d->collider) d->collider = d->object().getComponentInChildren<engine::BoxCollider>(true);
    objects.push_back(d);
  } else {
    engine::logError(*this, "the obstacle template \"" + t.name() + "\" has no DraggableObject; it cannot be dragged");
  }
  for (InputObject* i : made->getComponentsInChildren<InputObject>(true)) inputs.push_back(i);
  return inputs;
}

// True means the place is taken. Footprints are compared flat, against the other obstacles, the
// extra boxes and the walker. An object without a box collider counts as free everywhere.
bool DraggableObjectManager::testPosition(DraggableObject* obj, DraggableObject* exclude) {
  engine::BoxCollider* own = obj ? obj->collider.get() : nullptr;
  if (!own) return false;
  const Utilities::RotableRect mine = Utilities::Utilities::flat(*own);
  for (auto& r : objects) {
    DraggableObject* other = r.get();
    if (!other || other == obj || other == exclude || !other->collider) continue;
    if (Utilities::Utilities::intersectingRects(mine, Utilities::Utilities::flat(*other->collider))) return true;
  }
  for (auto& r : extraBoxes)
    if (engine::BoxCollider* box = r.get())
      if (Utilities::Utilities::intersectingRects(mine, Utilities::Utilities::flat(*box))) return true;
  // The walker counts only when exclude is given. It is tested twice, at its collider's present
  // place and at the footprint last recorded, because a bump moves the walker without recording a
  // new one; the spot it will come back to stays blocked.
  if (WalkerInGame* w = walker.get(); w && exclude) {
    if (engine::BoxCollider* wc = w->collider.get())
      if (Utilities::Utilities::intersectingRects(mine, Utilities::Utilities::flat(*wc))) return true;
    if (Utilities::Utilities::intersectingRects(mine, w->flatCollider)) return true;
  }
  return false;
}

// Tries the wanted screen point first and then points ever nearer to the start, and stops at the
// first one that lies on the floor and is free. An obstacle dragged against another thus ends up
// close to it instead of staying put.
void DraggableObjectManager::move(DraggableObject* obj, engine::Vec2 position, DraggableObject* exclude) {
  engine::BoxCollider* floor = boxCollider.get();
  engine::Camera* cam = cameraOr(camera.get(), world());
  if (!obj || !floor || !cam) return;
  engine::Transform& t = obj->transform();
  const engine::Vec2 s0 = screenPoint(cam, t.position());
  const engine::Vec3 w0 = t.position();
  // With 4 segments the tries lie 0, 1/4, 2/4 and 3/4 of the way back to the start. At least one
  // try is made, whatever is configured.
  const int n = std::max(1, segments);
  for (int i = 0; i < n; ++i) {
    const engine::Vec2 s = position + (s0 - position) * (static_cast<float>(i) / static_cast<float>(n));
    engine::RaycastHit hit;
    // Only the floor's own collider is hit, so other objects under the finger do not matter. A ray
    // that misses the floor moves on to the next try.
    if (!floor->raycast(cam->screenPointToRay(s), engine::Physics::kInfinity, hit)) continue;
    // The object has to be moved before the test, since testPosition reads the footprint from its
    // collider.
    t.setPosition(hit.point);
    if (!testPosition(obj, exclude)) return;
  }
  // Every try failed, and the last one may have left the object in a taken place.
  t.setPosition(w0);
}

// An obstacle with a target is removed by destroying the target; one without is destroyed itself.
void DraggableObjectManager::deleteAll() {
  for (auto& r : objects)
    if (DraggableObject* d = r.get()) world().destroy(d->target ? d->target.get() : &d->object());
  objects.clear();
  for (DraggableObject* d : object().getComponentsInChildren<DraggableObject>(true)) objects.push_back(d);
}

// ---- The walker ----

void WalkerInGame::describe(engine::TypeBuilder<WalkerInGame>& b) {
  b.field("anim", &WalkerInGame::anim)
      .field("oscillation", &WalkerInGame::oscillation)
      .field("babyPosition", &WalkerInGame::babyPosition)
      .field("cameraPosition", &WalkerInGame::cameraPosition)
      .field("monitor", &WalkerInGame::monitor)
      .field("oscillateMultiplier", &WalkerInGame::oscillateMultiplier)
      .field("acceleration", &WalkerInGame::acceleration)
      .field("normalSpeed", &WalkerInGame::normalSpeed)
      .field("higherSpeed", &WalkerInGame::higherSpeed)
      .field("firstWaitOnHit", &WalkerInGame::firstWaitOnHit)
      .field("secondWaitOnHit", &WalkerInGame::secondWaitOnHit)
      .field("backOnHitTime", &WalkerInGame::backOnHitTime)
      .field("backVector", &WalkerInGame::backVector)
      .field("backEaseType", &WalkerInGame::backEaseType)
      .field("numOfRandomSpeedUps", &WalkerInGame::numOfRandomSpeedUps)
      .field("speedUpLengthMin", &WalkerInGame::speedUpLengthMin)
      .field("speedUpLengthMax", &WalkerInGame::speedUpLengthMax)
      .field("minimumDistanceBetweenSpeedUps", &WalkerInGame::minimumDistanceBetweenSpeedUps)
      .field("initialSpeedUpArea", &WalkerInGame::initialSpeedUpArea)
      .field("finalSpeedUpArea", &WalkerInGame::finalSpeedUpArea)
      .field("ending", &WalkerInGame::ending)
      .field("destroyIt", &WalkerInGame::destroyIt)
      .field("baseElement", &WalkerInGame::baseElement)
      .field("fixRotation", &WalkerInGame::fixRotation)
      .field("cameraEnd", &WalkerInGame::cameraEnd)
      .field("cameraAnimationLength", &WalkerInGame::cameraAnimationLength)
      .field("cameraEase", &WalkerInGame::cameraEase)
      .field("cameraEndTime", &WalkerInGame::cameraEndTime)
      .field("coinSound", &WalkerInGame::coinSound)
      .field("hitSound", &WalkerInGame::hitSound)
      .field("collisions", &WalkerInGame::collisions)
      .field("inHit", &WalkerInGame::inHit)
      .method("slides", &WalkerInGame::slides)
      .method("endCamera", &WalkerInGame::endCamera);
}

// The floor at 0 means a hit without coins costs nothing. The monitor gets the same number, so
// changing coins_ directly would leave it behind.
void WalkerInGame::setCoins(int value) {
  coins_ = std::max(0, value);
  if (TextMonitor* m = monitor.get()) m->extraPoints = coins_;
}

void WalkerInGame::awake() {
  collider = object().getComponentInChildren<engine::BoxCollider>(true);
  if (!collider) engine::logError(*this, "no box collider below the walker; it meets no coin and no obstacle");
}

// Both ends of a burst count as inside. A burst starting at 0.3 with length 0.1 covers positions
// 0.3 to 0.4 of the path.
bool WalkerInGame::inSpeedUp(float t) const {
  for (size_t i = 0; i < speedUpStarts.size() && i < speedUpLenghts.size(); ++i)
    if (speedUpStarts[i] <= t && t <= speedUpStarts[i] + speedUpLenghts[i]) return true;
  return false;
}

// Draws lengths and starts as shares of the whole path, the unit of state.position. All lengths
// come first, because the room for each start subtracts the lengths of the bursts still to be
// placed.
void WalkerInGame::drawSpeedUps(engine::Random& rnd) {
  const int n = std::max(0, numOfRandomSpeedUps);
  speedUpLenghts.assign(static_cast<size_t>(n), 0);
  speedUpStarts.assign(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i)
    speedUpLenghts[i] = speedUpLengthMin + (speedUpLengthMax - speedUpLengthMin) * rnd.nextFloat();
  float previous = initialSpeedUpArea;
  for (int i = 0; i < n; ++i) {
    float rest = 0;
    for (int j = i + 1; j < n; ++j) rest += speedUpLenghts[j];
    const float room =
        1 - previous - (rest + minimumDistanceBetweenSpeedUps * static_cast<float>(n - 1 - i) + finalSpeedUpArea);
    previous = previous + minimumDistanceBetweenSpeedUps + room * rnd.nextFloat();
    speedUpStarts[i] = previous;
  }
}

// Called after each walking frame but not during a bump, so flatCollider then keeps the place on
// the path where the walker was hit.
void WalkerInGame::recordFootprint() {
  if (engine::BoxCollider* c = collider.get()) flatCollider = Utilities::Utilities::flat(*c);
}

// Starts a run from scratch. animate switches the walker on after setupObjects has placed it, so
// the positions stored here are those on the chosen path.
void WalkerInGame::onEnable() {
  engine::Random rnd = engine::Random::fromClock();
  drawSpeedUps(rnd);
  state = oldState = State{};
  // This may cut off a bump halfway. Its last lines, which clear inHit and take back its own
  // collision, then never run, so both are done below.
  stopAllRoutines();
  setCoins(0);
  startPosition = transform().position();
  // The flags remembered from before may equal the first new ones; forcing makes sure the
  // character receives them anyway.
  forceChanging = true;
  if (inHit) {
    inHit = false;
    --collisions;
  }
  // A walker started while the help slides are open waits for them to close.
  paused = false;
  if (WalkerAction* a = walkerAction.get())
    if (a->slides) paused = a->slides->showed;
  // The first two walking frames are not taken as the pace; the third is the first one stored in
  // realSpeed and realSpace.
  frames = 2;
  if (engine::AnimationState* s = defaultState(oscillation.get())) {
    oscillation->play(s->name, engine::PlayMode::StopAll);
    // At speed 0 the clip does not run by itself, and rockingStep moves it on by the distance
    // covered.
    s->speed = 0;
  }
  startPos = transform().localPosition();
  recordFootprint();
}

void WalkerInGame::slides(bool currently) {
  engine::logInfo(*this, std::string("slides ") + (currently ? "true" : "false"));
  // Stops update and the moving parts of a bump. The timed waits in the bump are not tied to it.
  paused = currently;
}

// Passes the movement flags on to the baby's character, but only when one of them changed or a
// change is forced, so it can be called every frame.
void WalkerInGame::changeState(bool hit, bool accelerating, bool decelerating, bool moving, bool back, bool run) {
  const bool same = hit == oldHit && accelerating == oldAccelerating && decelerating == oldDecelerating &&
                    moving == oldMoving && back == oldBack && run == oldRun;
  if (same && !forceChanging) return;
  forceChanging = false;
  oldHit = hit, oldAccelerating = accelerating, oldDecelerating = decelerating, oldMoving = moving, oldBack = back,
  oldRun = run;
  WalkerAction* a = walkerAction.get();
  CharacterBase* cb = a ? a->characterBase() : nullptr;
  if (!cb) return;
  CharacterBase::State s = cb->state();
  // Once WalkerAction has marked the run as ended, the walker may still move but no longer changes
  // the character's pose.
  if (s.walkerEnded) return;
  s.walkerMove = moving;
  s.walkerForward = !back;
  s.walkerAccelerate = accelerating;
  s.walkerDecelerate = decelerating;
  s.walkerRun = run;
  s.walkerHit = hit;
  s.walkerEnded = false;
  cb->setState(s);
}

// Ties the rocking to the ground covered, not to time. Moving 0.02 units with a multiplier of 5
// advances the clip by 0.1 of its length, and a walker that stands still does not rock.
void WalkerInGame::rockingStep() {
  const engine::Vec3 now = transform().position();
  const float d = glm::length(now - startPosition);
  startPosition = now;
  if (engine::AnimationState* s = defaultState(oscillation.get())) {
    s->setNormalizedTime(s->normalizedTime() + d * oscillateMultiplier);
    oscillation->sample();
  }
}

// Moves state.position on by one frame and brings the speed towards the target for the stretch it
// is on. Position is a share of the path and speed a share per second; nothing in the scene moves
// until commit.
void WalkerInGame::step(float dt) {
  oldState = state;
  const bool run = inSpeedUp(state.position);
  const float target = run ? higherSpeed : normalSpeed;
  // While speeding up, the average speed of the frame is used. From rest, with acceleration 0.1
  // and a frame of 0.02 s, the position grows by 0.00002 and the speed becomes 0.002.
  if (target <= state.speed) state.position += state.speed * dt;
  else state.position += dt * (state.speed + acceleration * dt / 2);
  // Walking exactly at the target speed also reports accelerating. The min and max below keep the
  // speed from passing the target.
  if (target >= state.speed) {
    changeState(false, true, false, true, false, run);
    state.speed = std::min(target, state.speed + acceleration * dt);
  } else {
    changeState(false, false, true, true, false, run);
    state.speed = std::max(target, state.speed - acceleration * dt);
  }
  state.position = std::clamp(state.position, 0.0f, 1.0f);
}

// Shows the new position in the scene by sampling the path clip at it, then measures how far the
// walker really moved.
void WalkerInGame::commit() {
  const engine::Vec3 p0 = transform().position();
  rockingStep();
  if (engine::AnimationState* s = defaultState(anim.get())) {
    s->setNormalizedTime(state.position);
    anim->sample();
  }
  // Puts the walker's own local position back after sampling, before the distance is measured.
  transform().setLocalPosition(startPos);
  // A frame without progress keeps the old measurement, so the share of the path that bump divides
  // by is not overwritten with 0.
  if (state.position > oldState.position) {
    currentRealSpeed = glm::length(transform().position() - p0);
    currentRealSpace = state.position - oldState.position;
  }
  recordFootprint();
}

void WalkerInGame::update() {
  // Obstacles still touching, a bump in progress or open slides each hold the walk by themselves.
  if (collisions > 0 || inHit || paused) return;
  step(static_cast<float>(world().deltaTime()));
  commit();
  if (frames == 0) {
    realSpeed = currentRealSpeed;
    realSpace = currentRealSpace;
  } else {
    --frames;
  }
}

// Handles both entering and staying. Staying matters for an obstacle not cleared in time: once one
// bump is over, the next stay event starts another.
void WalkerInGame::contact(engine::Collider& other, bool entering) {
  if (Coin* c = other.object().getComponent<Coin>(); c && c->enabled() && other.object().activeInHierarchy()) {
    if (engine::AudioSource* s = coinSound.get()) s->play();
    setCoins(coins_ + 1);
    // Hiding the coin keeps later stay events from counting it twice. The object itself goes in
    // takeDownObjects.
    other.object().setActive(false);
    return;
  }
  if (!other.object().getComponentInParent<DraggableObject>(true)) return;
  // Only entering raises the count, because staying repeats and onTriggerExit lowers it once.
  if (entering) ++collisions;
  // A walker not yet switched on counts the obstacle but does not start a bump.
  if (!inHit && isActiveAndEnabled()) startRoutine("bump", bump());
}

void WalkerInGame::onTriggerEnter(engine::Collider& other) { contact(other, true); }
void WalkerInGame::onTriggerStay(engine::Collider& other) { contact(other, false); }
void WalkerInGame::onTriggerExit(engine::Collider& other) {
  // Never below 0: an obstacle that was already touching when the walker started leaves without having entered.
  if (other.object().getComponentInParent<DraggableObject>(true)) collisions = std::max(0, collisions - 1);
}

// Plays a hit in timed stages: the shock, backing off along backVector, standing, and coming
// forward again. Only baseElement is shifted; state.position stays where the hit happened, so the
// walk resumes from the same point of the path.
engine::Routine WalkerInGame::bump() {
  // 1. The hit: a coin lost, the baby startled.
  inHit = true;
  if (engine::AudioSource* s = hitSound.get()) s->play();
  frames = 2;
  // The bump holds a collision of its own, taken back in its last line or by onEnable if it is cut
  // off.
  ++collisions;
  setCoins(coins_ - 1);
  changeState(true, false, false, false, false, false);
  co_yield engine::WaitSeconds{firstWaitOnHit};
  // 2. Backing off.
  changeState(false, false, false, true, true, false);
  engine::Transform* base = baseElement ? &baseElement->transform() : nullptr;
  const engine::Vec3 from = base ? base->localPosition() : engine::Vec3(0);
  float e = 0;
  while (e < backOnHitTime) {
    co_yield nullptr;
    // While paused the frames pass without adding time, so the movement resumes where it stopped.
    if (paused) continue;
    e += static_cast<float>(world().deltaTime());
    if (base)
      base->setLocalPosition(Easer::EaseVector3(backEaseType, from, from + backVector,
                                                backOnHitTime > 0 ? std::min(1.0f, e / backOnHitTime) : 1.0f));
    rockingStep();
  }
  // 3. Standing.
  changeState(false, false, false, false, false, false);
  co_yield engine::WaitSeconds{secondWaitOnHit};
  // 4. Coming on again, at the pace of the walk as last measured.
  const bool run = inSpeedUp(state.position);
  changeState(false, false, false, true, false, run);
  // The way back is measured as a share from 0 to 1 of backVector, so path speeds have to be
  // converted by m. If 0.001 of the path moved the walker 0.05 units and backVector is 2 units
  // long, m is 25, and a normal speed of 0.02 becomes 0.5 of the way per second.
  const float back = glm::length(backVector);
  // Before two walking frames were measured there is no pace: the walk's own normal speed stands in.
  float m = realSpace > 0 && back > 0 ? realSpeed / (back * realSpace) : 0;
  if (!(m > 0) || !std::isfinite(m)) m = 1;
  const float v = (run ? higherSpeed : normalSpeed) * m;
  const float a = m * acceleration;
  // Here u is the speed and q the share of the way covered, both from 0, advanced by the same
  // formulas as in step.
  float u = 0, q = 0;
  while (q < 1) {
    co_yield nullptr;
    if (paused) continue;
    const float dt = static_cast<float>(world().deltaTime());
    if (v <= u) q += u * dt;
    else q += dt * (u + a * dt / 2);
    changeState(true, true, false, true, false, run);
    u = std::min(v, u + a * dt);
    q = std::clamp(q, 0.0f, 1.0f);
    if (base) base->setLocalPosition(glm::mix(from + backVector, from, q));
    rockingStep();
  }
  // 5. Back on the path.
  state.speed = u / m;
  if (base) base->setLocalPosition(from);
  inHit = false;
  oldState.position = state.position - realSpace;
  --collisions;
}

void WalkerInGame::endCamera() {
  if (isActiveAndEnabled()) startRoutine("endCamera", endCameraRoutine());
}

// Glides the camera from its present pose to cameraEnd. The goal is read anew each frame, so a
// moving cameraEnd is followed.
engine::Routine WalkerInGame::endCameraRoutine() {
  engine::Object* cam = cameraPosition.get();
  engine::Object* end = cameraEnd.get();
  if (!cam || !end) co_return;
  const engine::Vec3 p0 = cam->transform().position();
  const engine::Quat r0 = cam->transform().rotation();
  if (FixRotation* f = fixRotation.get()) f->setEnabled(false);
  float e = 0;
  while (e < cameraAnimationLength) {
    co_yield nullptr;
    e += static_cast<float>(world().deltaTime());
    const float t = cameraAnimationLength > 0 ? std::min(1.0f, e / cameraAnimationLength) : 1.0f;
    cam->transform().setPosition(Easer::EaseVector3(cameraEase, p0, end->transform().position(), t));
    cam->transform().setRotation(Easer::EaseQuaternion(cameraEase, r0, end->transform().rotation(), t));
  }
  // Sets the exact final pose. With a cameraAnimationLength of 0 the loop is skipped and this line
  // alone moves the camera.
  cam->transform().setPosition(end->transform().position());
  cam->transform().setRotation(end->transform().rotation());
  co_yield engine::WaitSeconds{cameraEndTime};
}

// ---- The controller ----

void WalkerAction::describe(engine::TypeBuilder<WalkerAction>& b) {
  b.field("objective", &WalkerAction::objective)
      .field("targets", &WalkerAction::targets)
      .field("initialWait", &WalkerAction::initialWait)
      .field("waitAtEnd", &WalkerAction::waitAtEnd)
      .field("waitEnding", &WalkerAction::waitEnding)
      .field("slides", &WalkerAction::slides)
      .field("book", &WalkerAction::book)
      .field("paths", &WalkerAction::paths)
      .field("coinsForPaths", &WalkerAction::coinsForPaths)
      .field("obstaclesForPaths", &WalkerAction::obstaclesForPaths)
      .field("obstacles", &WalkerAction::obstacles)
      .field("obstacleNumbers", &WalkerAction::obstacleNumbers)
      .field("coin", &WalkerAction::coin)
      .field("draggableObjectManager", &WalkerAction::draggableObjectManager)
      .field("path", &WalkerAction::path)
      .field("coinMonitor", &WalkerAction::coinMonitor)
      .field("camera", &WalkerAction::camera)
      .field("fov", &WalkerAction::fov)
      .field("pushableGUIs", &WalkerAction::pushableGUIs)
      .method("startPlayAnimation", &WalkerAction::startPlayAnimation)
      .method("endPlayAnimation", &WalkerAction::endPlayAnimation)
      .routine("animate", &WalkerAction::animate)
      .routine("goBackLater", &WalkerAction::goBackLater);
}

// Reports gaps in the setup once and carries on. The coin and obstacle lists run parallel to
// paths: the same index is used in all three.
void WalkerAction::awake() {
  MinigameController::awake();
  if (!objective) engine::logError(*this, "objective: none set; the runs are not counted");
  if (paths.empty()) engine::logError(*this, "paths: none set; the walker has nowhere to go");
  if (coinsForPaths.size() < paths.size() || obstaclesForPaths.size() < paths.size())
    engine::logError(*this, "coinsForPaths, obstaclesForPaths: one of each is needed for every path");
  if (!draggableObjectManager) engine::logError(*this, "draggableObjectManager: none set; no obstacle is placed");
  if (!path) engine::logError(*this, "path: no path clip set; the walker does not move");
  if (!coin) engine::logError(*this, "coin: no coin template; no coin is placed");
}

// Makes the walker for the next run and replaces one left from before. On failure currentWalker
// stays null, which the later steps check for.
void WalkerAction::setup(const engine::TemplateResource& walkerTemplate) {
  if (WalkerInGame* old = currentWalker.get()) world().destroy(old->root());
  currentWalker = nullptr;
  engine::Object* made = world().instantiate(walkerTemplate);
  if (!made) return;
  WalkerInGame* w = made->getComponentInChildren<WalkerInGame>(true);
  if (!w) {
    engine::logError(*this, "the walker template \"" + walkerTemplate.name() + "\" has no WalkerInGame");
    world().destroy(made);
    return;
  }
  currentWalker = w;
  w->walkerAction = this;
  // The walker waits off the path, and walks only once the run's initial wait is over.
  w->setEnabled(false);
  w->root()->setActive(false);
}

// Entering and leaving are not symmetrical. On the way in the game starts only when the animation
// has ended, in endPlayAnimation; on the way out stopGame starts together with the reversed
// animation.
void WalkerAction::startPlayAnimation(bool reverse) {
  stopRoutine("animate");
  if (!reverse) return;
  // The player is already leaving, so the delayed return after a win must not fire as well.
  stopRoutine("goBackLater");
  replaceCurrent(stopGame());
}

void WalkerAction::endPlayAnimation(bool reverse) {
  if (!reverse) replaceCurrent(startGame());
}

// Writes a neutral pose to the character, with every movement flag cleared. While ended is true,
// WalkerInGame::changeState leaves the character alone; setup sets it whenever the walker is put
// away.
void WalkerAction::changeState(bool show, bool ended) {
  CharacterBase* cb = characterBase();
  if (!cb) return;
  CharacterBase::State s = cb->state();
  s.walker = show;
  s.walkerMove = false;
  s.walkerForward = true;
  s.walkerAccelerate = s.walkerDecelerate = s.walkerRun = s.walkerHit = false;
  s.walkerEnded = ended;
  cb->setState(s);
  cb->setupAnimationNow(false);
}

// Rearranges the scene between the two fades. It needs the walker that setup made from its
// template beforehand.
engine::Routine WalkerAction::startGame() {
  // A return still pending from an earlier win would otherwise end the new run.
  stopRoutine("goBackLater");
  completedObjective = false;
  removePacifiers();
  co_yield startFade(true, false);

  if (!targets.empty()) seatBaby(targets[static_cast<size_t>(r.next(0, static_cast<int>(targets.size())))].get());
  expandBars(false);
  setup(true);
  if (HelpSlides* s = slides.get())
    if (WalkerInGame* w = currentWalker.get()) s->receiver = &w->object();
  stopRoutine("animate");
  startRoutine("animate", animate());
  co_yield startFade(false, false);
}

// Undoes startGame between two fades, and serves both a won run and one left early;
// completedObjective tells them apart.
engine::Routine WalkerAction::stopGame() {
  co_yield startFade(true, false);

  stopRoutine("animate");
  seatBaby(backTarget.get());
  if (CharacterBase* cb = characterBase()) {
    CharacterBase::State s = cb->state();
    s.dressing = false;
    cb->goAwake(false, s);
    cb->setupAnimationNow(false);
  }
  expandBars(true);
  if (InputStack* s = inputStack()) s->enableInputs();
  const bool won = completedObjective;
  if (won) {
    if (ObjectViewer* v = book.get()) v->skipNextDisabling = true;
    openBookAfterWin();  // clears the flag; the pay below still reads the win
    completedObjective = won;
  }
  // Has to follow the restored flag above and precede its reset below, because takeDownObjects
  // pays only while the flag is set.
  setup(false);
  completedObjective = false;
  if (HelpSlides* s = slides.get()) s->receiver = nullptr;
  co_yield startFade(false, false);
}

// Switches between room and game in both directions with one flag. Room objects, pushable GUIs and
// the help action are on when the game is off; the game's objects and slides are the reverse.
void WalkerAction::setup(bool show) {
  for (auto& o : hideObjects)
    if (engine::Object* h = o.get()) h->setActive(!show);
  for (auto& o : showObjects)
    if (engine::Object* s = o.get()) s->setActive(show);
  changeState(show, !show);
  for (auto& g : pushableGUIs)
    if (PushableGUI* gui = g.get()) {
      if (show) gui->nextShowTime = 0, gui->nextShowCount = 2;
      gui->setEnabled(!show);
    }
  if (show) setupObjects();
  else takeDownObjects();
  if (HelpAction* h = helpAction.get()) h->actived = !show;
  if (HelpSlides* s = slides.get()) {
    s->actived = show;
    s->stop();
  }
}

// Builds the run in an order that matters: obstacles before the inputs are disabled, coins before
// the counter gets its total, and the walker on the path before baby and camera are attached to
// it.
void WalkerAction::setupObjects() {
  WalkerInGame* walker = currentWalker.get();
  if (!walker) engine::logError(*this, "no walker to ride: the toy was not set up with a walker template");
  if (paths.empty()) return;
  const size_t p = static_cast<size_t>(r.next(0, static_cast<int>(paths.size())));
  engine::Object* pathObject = paths[p].get();
  engine::Object* obstacleSpots = p < obstaclesForPaths.size() ? obstaclesForPaths[p].get() : nullptr;
  engine::Object* coinSpots = p < coinsForPaths.size() ? coinsForPaths[p].get() : nullptr;

  // The draw of obstacles, one spot each.
  std::vector<std::string> draw;
  for (size_t i = 0; i < obstacles.size() && i < obstacleNumbers.size(); ++i)
    for (int k = 0; k < obstacleNumbers[i]; ++k) draw.push_back(obstacles[i]);
  // Shuffles by swapping each place with a random one from itself to the end. Two of A and one of
  // B give A, A, B before the shuffle. Obstacles beyond the number of spots are dropped, so the
  // shuffle also decides which ones appear.
  for (size_t i = 0; i + 1 < draw.size(); ++i)
    std::swap(draw[i], draw[i + static_cast<size_t>(r.next(0, static_cast<int>(draw.size() - i)))]);
  std::vector<engine::Ref<InputObject>> served;
  DraggableObjectManager* manager = draggableObjectManager.get();
  if (obstacleSpots) {
    const std::vector<engine::Object*> spots = obstacleSpots->children();
    if (draw.size() < spots.size())
      engine::logError(*this, "obstacles: " + std::to_string(draw.size()) + " drawn for " +
                                  std::to_string(spots.size()) + " spots on the path; the spots beyond stay empty");
    for (size_t k = 0; k < spots.size() && k < draw.size() && manager; ++k) {
      auto t = world().resources().load<engine::TemplateResource>(draw[k]);
      if (!t) {
        engine::logError(*this, "obstacles: no obstacle template \"" + draw[k] + "\"; that spot stays empty");
        continue;
      }
      for (auto& in : manager->add(*t, spots[k])) served.push_back(in);
    }
  }
  if (manager) manager->walker = walker;
  for (auto& in : inputs) served.push_back(in);
  // The list must be complete by now: it holds the new obstacles' inputs and the controller's own.
  if (InputStack* s = inputStack()) s->disableInputs(served, true, false);

  // A coin at every coin spot.
  allocatedCoins.clear();
  if (coinSpots && coin)
    for (engine::Object* spot : coinSpots->children())
      if (engine::Object* c =
              world().instantiate(*coin, spot->transform().position(), spot->transform().rotation(), nullptr)) {
        c->setParent(spot, true);
        allocatedCoins.push_back(c);
      }

  // The walker on the path, the baby in it.
  if (engine::Animation* a = path.get())
    if (engine::AnimationState* s = defaultState(a)) {
      a->play(s->name, engine::PlayMode::StopAll);
      // At speed 0 the clip stands at its start until commit sets its time from state.position.
      s->speed = 0;
      s->time = 0;
      a->sample();
    }
  if (walker) {
    walker->anim = path;
    engine::Object* root = walker->root();
    // Only the object becomes active. The component stays disabled until animate switches it on,
    // so the walker is visible but does not walk during the initial wait.
    root->setActive(true);
    zeroPose(*root, pathObject);
    if (engine::Object* baby = child.get())
      zeroPose(*baby, walker->babyPosition ? walker->babyPosition.get() : &walker->object());
  }
  // The camera rides with the walker.
  if (engine::Camera* cam = camera.get()) {
    // Saved before zeroPose overwrites it; takeDownObjects needs the parent, field of view and
    // local pose to put the camera back.
    oldParent = cam->object().parent();
    oldFov = cam->fieldOfView;
    oldPosition_ = cam->transform().localPosition();
    oldRotation_ = cam->transform().localRotation();
    zeroPose(cam->object(), walker && walker->cameraPosition ? walker->cameraPosition.get()
                            : walker                         ? &walker->object()
                                                             : oldParent.get());
    cam->fieldOfView = fov;
  }
  // The counter: coins collected out of the path's coins.
  if (walker) {
    walker->monitor = coinMonitor;
    walker->setCoins(0);
  }
  if (TextMonitor* m = coinMonitor.get()) {
    m->extraPoints = 0;
    // The total is the number of coins actually made, so a spot whose coin failed does not count.
    m->alternativeTotal = static_cast<int>(allocatedCoins.size());
    m->alternativeMode = true;
    m->refreshFast();
  }
  if (InputStack* s = inputStack()) s->rescan(false);
}

// Clears the path. The camera is moved out first, because it may hang below the walker and would
// be destroyed with it.
void WalkerAction::takeDownObjects() {
  if (engine::Camera* cam = camera.get()) {
    // Back where it stood in the room: the room's camera need not sit at its parent's origin.
    cam->object().setParent(oldParent.get(), false);
    // Local values mean something only under the old parent, so the parent is restored first.
    cam->transform().setLocalPosition(oldPosition_);
    cam->transform().setLocalRotation(oldRotation_);
    cam->fieldOfView = oldFov;
  }
  if (DraggableObjectManager* m = draggableObjectManager.get()) {
    m->deleteAll();
    // The walker is about to be destroyed, so later overlap tests must not use it.
    m->walker = nullptr;
  }
  for (auto& c : allocatedCoins)
    if (engine::Object* o = c.get()) world().destroy(o);
  allocatedCoins.clear();
  // The baby leaves the walker before the walker goes.
  seatBaby(backTarget.get());
  if (WalkerInGame* w = currentWalker.get()) world().destroy(w->root());
  currentWalker = nullptr;
  if (TextMonitor* m = coinMonitor.get()) {
    m->alternativeMode = false;
    // Only a run that reached the end pays: the coins of a run left earlier are dropped.
    if (completedObjective) m->finalize();
    // Comes after finalize, so the collected coins are still there when a won run is paid.
    m->extraPoints = 0;
    m->refreshFast();
  }
  if (InputStack* s = inputStack()) s->rescan(false);
}

// Follows a run from the initial wait to the win. currentWalker is checked again after each wait,
// since the run can be taken down in between.
engine::Routine WalkerAction::animate() {
  co_yield engine::WaitSeconds{initialWait};
  WalkerInGame* w = currentWalker.get();
  if (!w) co_return;
  w->setEnabled(true);
  while (currentWalker && currentWalker->state.position < currentWalker->ending) co_yield nullptr;
  if (!currentWalker) co_return;
  // The walker stays shown but counts as ended, which stops its own updates from changing the
  // baby's pose.
  changeState(true, true);
  currentWalker->endCamera();
  co_yield engine::WaitSeconds{waitEnding};
  while (currentWalker && currentWalker->paused) co_yield nullptr;
  if (ObjectiveWalker* o = objective.get()) o->tryDone();
  // Set before the delayed return, so a player who leaves during that wait still gets the win in
  // stopGame.
  completedObjective = true;
  startRoutine("goBackLater", goBackLater());
}

engine::Routine WalkerAction::goBackLater() {
  co_yield engine::WaitSeconds{waitAtEnd};
  goBackToRoom();
}

// ---- The toy ----

void Walker::describe(engine::TypeBuilder<Walker>& b) {
  b.field("playAnimation", &Walker::playAnimation)
      .field("walkerAction", &Walker::walkerAction)
      .field("walker", &Walker::walker);
}

// The walker is made before the animation is started, because startGame expects it to exist. Any
// missing piece is logged and the animation is not played.
void Walker::init(SlotPositioningGames* /*slot*/) {
  WalkerAction* action = walkerAction.get();
  if (!action) {
    engine::logError(*this, "walkerAction: none set; the walker cannot be placed");
    return;
  }
  auto walkerTemplate = world().resources().load<engine::TemplateResource>(walker);
  if (!walkerTemplate) {
    engine::logError(*this, "walker: no walker template \"" + walker + "\"; the walker is not placed");
    return;
  }
  action->setup(*walkerTemplate);
  if (PlayAnimation* p = playAnimation.get()) p->act();
}

}  // namespace game
