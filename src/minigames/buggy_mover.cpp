/*
 * Moves a pram along a road that is an animation clip and ends the walk with a scene change. The
 * place is a pair: x from 0 to 1 across the road, y the distance along it. getTransformation()
 * samples the clip at y / length and blends two joints into a world pose. After awake() has set up
 * the clip, walk() calls drive() on each unpaused frame to steer, advance, place the pram and test
 * the boxes of the current section. A frontal contact hands over to hitSequence() until the pram
 * has been set back. Hits lower the two counters, whose rest goes into the static end.
 */
#include "minigames/buggy_mover.h"

#include <algorithm>
#include <cmath>

#include "baby/character_base.h"
#include "baby/generate_children.h"
#include "care/text_monitor.h"
#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/component_log.h"
#include "engine/device/input.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/world.h"
#include "scene/back_stack.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/game_data.h"

namespace game {

namespace m = engine::maths;

// Static, so the result outlives the component and can be read after the scene has changed. It is
// emptied in awake() and filled when walk() reaches its end, so a walk left early leaves it empty.
std::optional<BuggyMover::EndResult> BuggyMover::end;

// The method names given here are the ones invoke() and cancelInvoke() use below, such as
// "stopPause" and "changeCryingFalse", so a rename has to be made in both places.
void BuggyMover::describe(engine::TypeBuilder<BuggyMover>& b) {
  b.field("rails", &BuggyMover::rails)
      .field("joints", &BuggyMover::joints)
      .field("baseRadius", &BuggyMover::baseRadius)
      .field("baseColliders", &BuggyMover::baseColliders)
      .field("baseNeutralColliders", &BuggyMover::baseNeutralColliders)
      .field("baseMoveableColliders", &BuggyMover::baseMoveableColliders)
      .field("buggy", &BuggyMover::buggy)
      .field("regularWheel", &BuggyMover::regularWheel)
      .field("inverseWheel", &BuggyMover::inverseWheel)
      .field("rotoTranslations", &BuggyMover::rotoTranslations)
      .field("rotoTranslationRay", &BuggyMover::rotoTranslationRay)
      .field("length", &BuggyMover::length)
      .field("constantHeight", &BuggyMover::constantHeight)
      .field("lowPassAcceleratorsFactor", &BuggyMover::lowPassAcceleratorsFactor)
      .field("lowPassRotationFactor", &BuggyMover::lowPassRotationFactor)
      .field("lowPassDeltaRotationFactor", &BuggyMover::lowPassDeltaRotationFactor)
      .field("normalVerticalDirection", &BuggyMover::normalVerticalDirection)
      .field("speed", &BuggyMover::speed)
      .field("angle", &BuggyMover::angle)
      .field("deltaAngle", &BuggyMover::deltaAngle)
      .field("wheelRotationFactor", &BuggyMover::wheelRotationFactor)
      .field("maximumWheelRotation", &BuggyMover::maximumWheelRotation)
      .field("numberOfSections", &BuggyMover::numberOfSections)
      .field("lateralCorrection", &BuggyMover::lateralCorrection)
      .field("maximumStepInCollision", &BuggyMover::maximumStepInCollision)
      .field("hitBackWait", &BuggyMover::hitBackWait)
      .field("hitValue", &BuggyMover::hitValue)
      .field("hitBackTime", &BuggyMover::hitBackTime)
      .field("hitWait", &BuggyMover::hitWait)
      .field("easerTypeForHits", &BuggyMover::easerTypeForHits)
      .field("dayLights", &BuggyMover::dayLights)
      .field("nightLights", &BuggyMover::nightLights)
      .field("maxDayIntensities", &BuggyMover::maxDayIntensities)
      .field("minDayIntensities", &BuggyMover::minDayIntensities)
      .field("stopPauseTime", &BuggyMover::stopPauseTime)
      .field("initialWaitTime", &BuggyMover::initialWaitTime)
      .field("lateralHitTollerance", &BuggyMover::lateralHitTollerance)
      .field("minimumSpeedForLateralHit", &BuggyMover::minimumSpeedForLateralHit)
      .field("endAt", &BuggyMover::endAt)
      .field("lateralHitPoints", &BuggyMover::lateralHitPoints)
      .field("lateralHitCoins", &BuggyMover::lateralHitCoins)
      .field("frontalHitPoints", &BuggyMover::frontalHitPoints)
      .field("frontalHitCoins", &BuggyMover::frontalHitCoins)
      .field("coins", &BuggyMover::coins)
      .field("points", &BuggyMover::points)
      .field("speedChangeSpeed", &BuggyMover::speedChangeSpeed)
      .field("sceneName", &BuggyMover::sceneName)
      .field("backgroundAudio", &BuggyMover::backgroundAudio)
      .field("hitAudio", &BuggyMover::hitAudio)
      .field("lateralHitAudio", &BuggyMover::lateralHitAudio)
      .field("backgroundAudioTime", &BuggyMover::backgroundAudioTime)
      .field("baby", &BuggyMover::baby)
      .field("cryingTime", &BuggyMover::cryingTime)
      .field("buggyAnimation", &BuggyMover::buggyAnimation)
      .field("night", &BuggyMover::night)
      .field("lightFactor", &BuggyMover::lightFactor)
      .field("objectsDataString", &BuggyMover::objectsDataString)
      .field("gameDataString", &BuggyMover::gameDataString)
      .field("collideLaterally", &BuggyMover::collideLaterally)
      .field("broadcastGroup", &BuggyMover::broadcastGroup)
      .method("stopPause", &BuggyMover::stopPause)
      .method("pause", &BuggyMover::setPause)
      .method("swapScene", &BuggyMover::swapScene)
      .method("changeCryingFalse", &BuggyMover::changeCryingFalse)
      .method("playBackground", &BuggyMover::playBackground);
}

// Pausing takes effect at once, resuming only after stopPauseTime. A pending resume is cancelled
// first, otherwise it could end a pause that began after it; a repeated resume restarts the wait.
void BuggyMover::setPause(bool value) {
  cancelInvoke("stopPause");
  if (value) paused = true;
  else invoke(std::string_view("stopPause"), stopPauseTime);
}

engine::Vec3 BuggyMover::deltaCollision() const { return currentNormalizedTransform.rotation * deltaCollisionNormal; }

// ---- The road ----

float BuggyMover::roadTime(float y) const {
  // The place past the end of the road stays at the road's end (the walk ends a little beyond it).
  return length > 0 ? m::clamp01(y / length) : 0.0f;
}

// Moves the joints themselves: they stay where the last sample put them, so sample again before
// reading a joint for another place on the road.
void BuggyMover::sampleRoad(float t) {
  if (!state) return;
  state->setNormalizedTime(t);
  if (engine::Animation* clip = rails.get()) clip->sample();
}

// Counts the stops below t. With stops 0.2, 0.4 and 0.6, t = 0.5 has passed two and gives section
// 2; t = 0.4 exactly still belongs to section 1.
int BuggyMover::sectionOf(float t) const {
  int below = 0;
  for (float stop : stopsOfSections)
    if (stop < t) ++below;
  // Keeps the result a usable index, 0 even when no sections are configured.
  return std::min(below, std::max(numberOfSections - 1, 0));
}

// Spreads x over the joints: with 5 joints, x = 0.6 gives c = 2.4, so the pose lies 0.4 of the way
// from joint 2 to joint 3. With recalculate it also refreshes the line across the road and the
// place that the collision tests read. With fewer than two joints, or one of the pair gone, it
// returns a default pose and leaves those two as they were.
BuggyMover::TransformState BuggyMover::getTransformation(engine::Vec2 position, bool recalculate) {
  TransformState placement;
  const int n = static_cast<int>(joints.size());
  if (n < 2) return placement;
  const float c = position.x > 0 ? m::clamp(position.x * (n - 1), 0.0f, static_cast<float>(n - 1)) : 0.0f;
  const float t = roadTime(position.y);
  sampleRoad(t);
  currentSection = sectionOf(t);
  // At a whole c both indices name the same joint and f is 0, so x = 1 does not reach past the
  // last joint.
  const int a = static_cast<int>(std::floor(c)), b = static_cast<int>(std::ceil(c));
  const float f = m::clamp01(c - a);
  engine::Object* ja = joints[a].get();
  engine::Object* jb = joints[b].get();
  if (!ja || !jb) return placement;
  placement.position = m::lerp(ja->transform().position(), jb->transform().position(), f);
  placement.rotation = m::slerp(ja->transform().rotation(), jb->transform().rotation(), f);
  if (recalculate) {
    engine::Object* first = joints.front().get();
    engine::Object* last = joints.back().get();
    if (first && last) {
      const engine::Vec3 from = first->transform().position(), to = last->transform().position();
      currentRails.distance = glm::length(to - from);
      currentRails.ray = engine::Ray(from, currentRails.distance > 0 ? to - from : engine::Vec3(1, 0, 0));
    }
    // Collisions are tested at a constant height, while the returned pose keeps the height of the
    // road.
    currentNormalizedTransform.position = {placement.position.x, constantHeight, placement.position.z};
    currentNormalizedTransform.rotation = placement.rotation;
  }
  return placement;
}

// ---- Creation ----

void BuggyMover::awake() {
  // The radius is measured through the transform, so the scale of the sphere's object is included.
  if (engine::SphereCollider* sphere = baseRadius.get()) {
    deltaCollisionNormal = sphere->transform().transformPoint(sphere->center);
    radius = glm::length(sphere->transform().transformVector(engine::Vec3(0, sphere->radius, 0)));
  }
  end.reset();
  if (engine::Object* w = regularWheel.get()) regularWheelRotation = w->transform().localRotation();
  if (engine::Object* w = inverseWheel.get()) inverseWheelRotation = w->transform().localRotation();
  if (engine::Animation* clip = rails.get()) {
    // The clip has to play for its state to be sampled, but at speed 0 it does not advance by
    // itself; sampleRoad() alone sets its time.
    clip->play();
    std::vector<engine::AnimationState*> states = clip->states();
    state = states.empty() ? nullptr : states.front();
    if (state) state->speed = 0;
  } else {
    engine::logError(*this, "no road clip (rails): the pram cannot be placed");
  }
  if (joints.size() < 2) engine::logError(*this, "the road needs at least two joints");
  stopsOfSections.clear();
  // Four sections give the stops 0.2, 0.4 and 0.6, so the last section is the longest, from 0.6 to
  // 1. gatherColliders() divides the road by the same rule, and the two must stay alike or the
  // pram would be tested against the boxes of another stretch.
  for (int k = 0; k + 1 < numberOfSections; ++k)
    stopsOfSections.push_back(static_cast<float>(k + 1) / static_cast<float>(numberOfSections + 1));
  currentTime = world().time();
  currentPosition = {0.5f, 0};
  currentDirection = {0, 1};
  // The pram is put on the road before the wheel positions are recorded, so that the jump to the
  // start is not counted as rolling in the first moveBuggy().
  const TransformState placement = getTransformation(currentPosition, true);
  transform().setPosition(placement.position);
  transform().setRotation(placement.rotation);
  rotoTranslationPositions.clear();
  for (const auto& wheel : rotoTranslations)
    rotoTranslationPositions.push_back(wheel ? wheel->transform().position() : engine::Vec3(0));
  // The distance from the marker to the first wheel serves as the wheel diameter in moveBuggy();
  // left at zero or below, it switches the rolling off.
  if (!rotoTranslations.empty() && rotoTranslations[0] && rotoTranslationRay)
    ray = glm::length(rotoTranslationRay->transform().position() - rotoTranslations[0]->transform().position());
  if (SwapScene* root = SwapScene::GetScene())
    if (BackStack* back = root->backStack()) back->backWithBack = true;
  setLights();
}

void BuggyMover::setLights() {
  // Without a scene manager the component's own night and lightFactor are written to the shared
  // state; with one, the values already there are used.
  if (!MySceneManager::getManager()) {
    GenerateChildren::isNight = night;
    GenerateChildren::staticState.factor = lightFactor;
  }
  const bool isNight = GenerateChildren::isNight;
  const float factor = GenerateChildren::staticState.factor;
  for (size_t i = 0; i < dayLights.size(); ++i) {
    engine::Light* light = dayLights[i].get();
    if (!light) continue;
    light->object().setActive(!isNight);
    // A factor of 0 gives the maximum and 1 the minimum: from 1.2 down to 0.4, a factor of 0.25
    // gives 1.0. A light without an entry in both lists keeps its intensity.
    if (!isNight && i < maxDayIntensities.size() && i < minDayIntensities.size())
      light->intensity = m::lerp(maxDayIntensities[i], minDayIntensities[i], factor);
  }
  for (const auto& ref : nightLights)
    if (engine::Light* light = ref.get()) light->object().setActive(isNight);
}

void BuggyMover::start() { startRoutine("walk", walk()); }

// ---- The walk ----

engine::Routine BuggyMover::walk() {
  co_yield nullptr;
  if (engine::Object* b = baby.get()) characterBase = b->getComponentInChildren<CharacterBase>(true);
  if (CharacterBase* child = characterBase.get()) {
    child->canChangeCryAutomatically = false;
    child->setEnabled(true);
    child->changeState([](CharacterBase::State& s) { s.outdoor = true; });
  }
  co_yield nullptr;
  gatherColliders();
  currentTime = world().time();
  if (backgroundAudio) invoke(std::string_view("playBackground"), backgroundAudioTime);
  co_yield engine::WaitSeconds{initialWaitTime};
  startRoutine("speed", changeSpeed(true, false));
  while (true) {
    // While paused drive() is not called, so the place and currentTime both stand still.
    if (paused) {
      co_yield nullptr;
      continue;
    }
    // endAt is a share of length and may exceed 1: 1.02 of a length of 100 ends the walk at 102,
    // with the joints held at the road's end.
    if (currentPosition.y >= endAt * length) {
      // drive() no longer runs here, so the slowdown moves the pram itself. The result is stored
      // before swapScene(), which stops all routines, this one included.
      co_yield changeSpeed(false, true);
      end = EndResult{points ? points->extraPoints : 0, coins ? coins->extraPoints : 0, 0};
      swapScene();
      co_return;
    }
    // The hit runs to its end before the next drive(), so tilting has no effect meanwhile.
    if (drive()) co_yield hitSequence();
    co_yield nullptr;
  }
}

// Makes one frame's move and returns true on a frontal contact, which the caller must answer with
// hitSequence().
bool BuggyMover::drive() {
  engine::Vec3 tilt = world().service<engine::Input>().acceleration();
  // Only the direction of the tilt counts, not its strength. A zero reading has no direction and
  // steers straight ahead.
  const float along = glm::length(tilt) > 0 ? glm::normalize(tilt).x : 0.0f;
  // Smooths the tilt once a frame: with a factor of 0.1 and a steady 0.5, the value goes 0, 0.05,
  // 0.095 and so on.
  oldAcceleration = m::lerpUnclamped(oldAcceleration, along, lowPassAcceleratorsFactor);
  // Normalizing keeps the speed the same in a turn, so steering takes from the way forward: 0.3
  // sideways with 0.4 forward becomes (0.6, 0.8). A larger normalVerticalDirection steers more
  // gently, and it must not be zero, or a level device would leave no direction.
  currentDirection = glm::normalize(engine::Vec2(oldAcceleration, normalVerticalDirection));
  const float previousX = currentPosition.x;
  // The walk's clock grows by frame times instead of following the world's, so time spent in a
  // pause or a hit does not come back as one long jump.
  const double t = currentTime + world().deltaTime();
  currentPosition = advancePosition(t);
  currentTime = t;
  moveBuggy(false);
  if (collided()) return true;
  // Side contact: the lateral move of this frame is taken back while a scraped box still touches the pram.
  auto touching = [&] {
    for (int i : lateralColliders)
      if (engine::BoxCollider* box = colliders[i].get(); box && touches(*box)) return true;
    return false;
  };
  // From 0.50 to 0.57 with a step of 0.03, x goes back to 0.54, then 0.51, then exactly to 0.50
  // while contact lasts. The step must be above zero for the loop to end.
  while (!lateralColliders.empty() && touching()) {
    const float difference = currentPosition.x - previousX;
    if (std::abs(difference) <= maximumStepInCollision) {
      currentPosition.x = previousX;
      break;
    }
    currentPosition.x -= difference > 0 ? maximumStepInCollision : -maximumStepInCollision;
    if (collided()) return true;
  }
  return false;
}

// Returns the next place without storing it; the caller sets currentPosition and currentTime. It
// does update the side flags and charge the counters, so it is not a plain calculation.
engine::Vec2 BuggyMover::advancePosition(double t) {
  const float d = static_cast<float>(t - currentTime);
  engine::Vec2 next = currentPosition + currentDirection * currentSpeed * d;
  const float x = next.x;
  // Each flag is released once x has left its edge, so leaning on an edge costs once. With a
  // tolerance of 0.05, 0.97 sets the right flag and 0.93 releases it.
  if (x > 0 && x < 1 - lateralHitTollerance) currentRightHit = false;
  if (x > lateralHitTollerance && x < 1) currentLeftHit = false;
  // Sideways speed in road widths per second: 0.01 in a frame of 0.02 s is 0.5. A slow drift to
  // the edge costs nothing but still sets the flag, so pushing harder while there is free too.
  const bool fast = d > 0 && std::abs(x - currentPosition.x) / d >= minimumSpeedForLateralHit;
  bool hit = false;
  if (x >= 1 - lateralHitTollerance) {
    hit = !currentRightHit && fast;
    currentRightHit = true;
  } else if (x <= lateralHitTollerance) {
    hit = !currentLeftHit && fast;
    currentLeftHit = true;
  }
  if (hit && collideLaterally) {
    take(points.get(), lateralHitPoints);
    take(coins.get(), lateralHitCoins);
    if (engine::AudioSource* audio = lateralHitAudio.get()) audio->play();
  }
  // Only x is clamped; y may pass length, which an endAt above 1 relies on.
  return {m::clamp01(x), next.y};
}

void BuggyMover::take(TextMonitor* counter, int cost) {
  // A counter stops at zero: 3 less a cost of 5 leaves 0. A missing counter is skipped.
  if (counter) counter->extraPoints = std::max(counter->extraPoints - cost, 0);
}

// ---- Obstacles ----

void BuggyMover::gatherColliders() {
  auto boxesBelow = [](const std::vector<engine::Ref<engine::Object>>& roots, bool skipMarked) {
    std::vector<engine::Ref<engine::BoxCollider>> boxes;
    for (const auto& root : roots)
      if (engine::Object* o = root.get())
        for (engine::BoxCollider* box : o->getComponentsInChildren<engine::BoxCollider>(true))
          if (!skipMarked || !box->object().getComponent<SkipCollider>()) boxes.push_back(box);
    return boxes;
  };
  colliders = boxesBelow(baseColliders, true);
  neutralColliders = boxesBelow(baseNeutralColliders, false);
  // This list only marks boxes as moving. Such a box must also lie below baseColliders to be
  // tested at all.
  moveableColliders = boxesBelow(baseMoveableColliders, true);
  const int sections = std::max(numberOfSections, 1);
  // The lists are sized before the joints are checked, so collided() finds empty sections rather
  // than none when a joint is missing.
  collidersInSection.assign(sections, {});
  neutralCollidersInSection.assign(sections, {});
  engine::Object* first = joints.empty() ? nullptr : joints.front().get();
  engine::Object* last = joints.empty() ? nullptr : joints.back().get();
  if (!first || !last) return;
  auto moving = [&](engine::BoxCollider* box) {
    return std::any_of(moveableColliders.begin(), moveableColliders.end(),
                       [&](const auto& ref) { return ref.get() == box; });
  };
  for (int k = 0; k < sections; ++k) {
    // Samples the outer joints at both ends of the section and takes the box around these four
    // points, widened by the pram's radius. A collider reaching over a border is listed in both
    // sections.
    const float u = k == 0 ? 0.0f : static_cast<float>(k) / (sections + 1);
    const float o = k == sections - 1 ? 1.0f : static_cast<float>(k + 1) / (sections + 1);
    sampleRoad(u);
    engine::Bounds area = engine::Bounds::fromMinMax(first->transform().position(), first->transform().position());
    area.encapsulate(last->transform().position());
    sampleRoad(o);
    area.encapsulate(first->transform().position());
    area.encapsulate(last->transform().position());
    area.expand(radius);
    // A moving box goes into every section, because its bounds now say nothing about where it will
    // be later.
    for (size_t i = 0; i < colliders.size(); ++i)
      if (engine::BoxCollider* box = colliders[i].get(); box && (moving(box) || box->bounds().intersects(area)))
        collidersInSection[k].push_back(static_cast<int>(i));
    for (size_t i = 0; i < neutralColliders.size(); ++i)
      if (engine::BoxCollider* box = neutralColliders[i].get(); box && box->bounds().intersects(area))
        neutralCollidersInSection[k].push_back(static_cast<int>(i));
  }
}

bool BuggyMover::touches(const engine::BoxCollider& box) const {
  const engine::Vec3 centre = currentNormalizedTransform.position + deltaCollision();
  // Squared distances spare a root; a box exactly at the radius counts as touched.
  return box.bounds().sqrDistance(centre) <= radius * radius;
}

// Tells a side contact from a frontal one. The line joins the outer joints across the road at the
// pram's place, shifted by lateralCorrection; a box it meets lies beside the pram, one it misses
// lies ahead or behind.
bool BuggyMover::sideLineCrosses(const engine::BoxCollider& box) const {
  engine::Vec3 shift(0);
  if (engine::Object* first = joints.empty() ? nullptr : joints.front().get()) {
    const engine::Vec3 left = -first->transform().right();
    if (glm::length(left) > 0) shift = glm::normalize(left) * lateralCorrection;
  }
  const engine::Ray line(currentRails.ray.origin + shift, currentRails.ray.direction);
  float distance = 0;
  // The ray itself has no end, so hits beyond the far joint are ruled out by the road's width.
  return box.bounds().intersectRay(line, distance) && distance <= currentRails.distance;
}

// Tests the boxes of the current section at the place last set by moveBuggy(). Neutral boxes are
// only notified; the others also notify broadcastGroup and are sorted into frontal, which gives
// true, and lateral, whose list is rebuilt on each call.
bool BuggyMover::collided() {
  const int k = std::clamp(currentSection, 0, static_cast<int>(collidersInSection.size()) - 1);
  if (collidersInSection.empty()) return false;
  for (int i : neutralCollidersInSection[k])
    if (engine::BoxCollider* box = neutralColliders[i].get(); box && touches(*box))
      world().broadcast(&box->object(), "collided", currentPosition);
  lateralColliders.clear();
  bool frontal = false;
  for (int i : collidersInSection[k]) {
    engine::BoxCollider* box = colliders[i].get();
    if (!box || !touches(*box)) continue;
    world().broadcast(&box->object(), "collided", currentPosition);
    if (engine::Object* group = broadcastGroup.get()) world().broadcast(group, "globalHit", currentPosition);
    // A scraped box is disabled, and a disabled box counts as lateral from then on, so passing
    // along it cannot turn into a frontal hit. hitSequence() enables those in the list again.
    if (box->enabled() && !sideLineCrosses(*box)) {
      frontal = true;
    } else {
      lateralColliders.push_back(i);
      box->setEnabled(false);
    }
  }
  return frontal;
}

// ---- Hits and speed ----

engine::Routine BuggyMover::hitSequence() {
  take(points.get(), frontalHitPoints);
  take(coins.get(), frontalHitCoins);
  if (CharacterBase* child = characterBase.get()) {
    child->changeState([](CharacterBase::State& s) { s.crying = s.outdoorCrying = true; });
    invoke(std::string_view("changeCryingFalse"), cryingTime);
  }
  if (engine::Animation* shake = buggyAnimation.get()) shake->play();
  if (engine::AudioSource* audio = hitAudio.get()) audio->play();
  co_yield engine::WaitSeconds{hitBackWait};
  // The pram is set back along the road, clear of what it hit: from y = 12 with hitValue 3 it
  // eases to 9, with x unchanged.
  const engine::Vec2 from = currentPosition, to = from - engine::Vec2(0, hitValue);
  double clockStart = world().time();
  while (true) {
    co_yield nullptr;
    if (paused) {
      // The start moves on with each paused frame, so the easing resumes where it stopped.
      clockStart += world().deltaTime();
      continue;
    }
    // Without a duration the whole way back is made in one frame.
    const float t = hitBackTime > 0 ? static_cast<float>((world().time() - clockStart) / hitBackTime) : 1.0f;
    currentDirection = {0, 1};
    currentPosition = Easer::EaseVector2(easerTypeForHits, from, to, t);
    moveBuggy(true);
    // Ends on time or on distance, so an easing that overshoots stops as soon as the full way back
    // is made.
    if (t >= 1 || from.y - currentPosition.y >= hitValue) break;
  }
  co_yield engine::WaitSeconds{hitWait};
  for (int i : lateralColliders)
    if (engine::BoxCollider* box = colliders[i].get()) box->setEnabled(true);
  lateralColliders.clear();
  co_yield nullptr;
  // The pram starts again from rest, and the cleared side flags let the next touch of an edge
  // count anew.
  currentSpeed = 0;
  startRoutine("speed", changeSpeed(true, false));
  currentRightHit = currentLeftHit = false;
  co_yield nullptr;
}

// Ramps currentSpeed to speed or to 0: at 2 per second, a speed of 4 takes two seconds. move is
// for the time when drive() is not running; it goes straight ahead and tests no obstacles.
// speedChangeSpeed must be above zero for the ramp to end.
engine::Routine BuggyMover::changeSpeed(bool increase, bool move) {
  while (true) {
    const float dt = static_cast<float>(world().deltaTime());
    currentSpeed = m::clamp(currentSpeed + (increase ? 1 : -1) * speedChangeSpeed * dt, 0.0f, speed);
    if (increase ? currentSpeed >= speed : currentSpeed <= 0) co_return;
    if (move) {
      currentDirection = {0, 1};
      const double t = currentTime + world().deltaTime();
      currentPosition = advancePosition(t);
      currentTime = t;
      moveBuggy(false);
    }
    co_yield nullptr;
  }
}

void BuggyMover::changeCryingFalse() {
  CharacterBase* child = characterBase.get();
  if (!child) return;
  child->changeState([](CharacterBase::State& s) { s.crying = s.outdoorCrying = false; });
}

void BuggyMover::playBackground() {
  engine::AudioSource* audio = backgroundAudio.get();
  Data* store = SwapScene::GetData(&transform());
  GameData* game = store ? store->getData<GameData>(gameDataString) : nullptr;
  // Music plays unless saved data is found that turns it off, so a scene without that data still
  // has music.
  if (audio && (!game || game->withMusic)) audio->play();
}

// ---- Drawing ----

namespace {
// From a toward b by t along the shorter arc, in degrees.
float angleInterpolation(float a, float b, float t) {
  t = m::clamp01(t);
  // From 350 to 10 by 0.25: the ends swap, t becomes 0.75, 350 drops to -10 and the result is -5,
  // the same heading as 355. Results may thus lie outside 0 to 360.
  if (a > b) {
    std::swap(a, b);
    t = 1 - t;
  }
  while (b - a > 180) b -= 360;
  return m::lerpUnclamped(a, b, t);
}
}  // namespace

// Places the pram at currentPosition and derives heading, steering and rolling from the distance
// moved. inverse turns the move around, so a pram pushed back keeps facing forward.
void BuggyMover::moveBuggy(bool inverse) {
  const float s = inverse ? -1.0f : 1.0f;
  const TransformState placement = getTransformation(currentPosition, true);
  // The transform still holds the previous place here, so it must not be set before this
  // difference is taken.
  const engine::Vec3 v = (placement.position - transform().position()) * s;
  const float dt = static_cast<float>(world().deltaTime());
  const float oldAngle = angle;
  // A pram that does not move keeps its heading (a zero move has no direction).
  if (glm::length(v) > 1e-6f)
    angle = angleInterpolation(angle, std::atan2(v.z, -v.x) * m::kRadToDeg, lowPassRotationFactor * dt);
  // Undoes the jumps of angleInterpolation(): from 350 to -5 the difference is -355, which becomes
  // a turn of 5.
  float r = angle - oldAngle;
  while (r > 180) r -= 360;
  while (r < -180) r += 360;
  deltaAngle = m::lerpUnclamped(deltaAngle, r, lowPassDeltaRotationFactor);
  if (engine::Object* model = buggy.get()) model->transform().setRotation(m::angleAxis(angle, {0, 1, 0}));
  // The front wheels follow the smoothed turn up to a limit. Each is set from its resting
  // rotation, so the steering does not add up over frames.
  const float steer = m::clamp(deltaAngle * wheelRotationFactor, -maximumWheelRotation, maximumWheelRotation);
  if (engine::Object* w = regularWheel.get())
    w->transform().setLocalRotation(regularWheelRotation * m::angleAxis(steer, {0, 1, 0}));
  if (engine::Object* w = inverseWheel.get())
    w->transform().setLocalRotation(inverseWheelRotation * m::angleAxis(steer, {0, 1, 0}));
  transform().setPosition(placement.position);
  for (size_t i = 0; i < rotoTranslations.size() && i < rotoTranslationPositions.size(); ++i) {
    engine::Object* wheel = rotoTranslations[i].get();
    if (!wheel) continue;
    engine::Transform& w = wheel->transform();
    const engine::Vec3 moved = (w.position() - rotoTranslationPositions[i]) * s;
    const engine::Quat own = w.localRotation();
    // The wheel's rotation is cleared for a moment to read an axis free of its own rolling, then
    // put back. The first two wheels roll along right and the rest along forward, so their order
    // in the list matters.
    w.setLocalRotation(m::identity());
    engine::Vec3 axis = i < 2 ? w.right() : w.forward();
    w.setLocalRotation(own);
    if (glm::length(axis) > 0) axis = glm::normalize(axis);
    // Distance over half of ray gives radians, turned into degrees: 0.1 moved with a ray of 0.4
    // rolls the wheel by about 28.6 degrees.
    if (ray > 0) w.setLocalRotation(own * m::angleAxis(glm::dot(axis, moved) * 57.29578f * 2 / ray, {1, 0, 0}));
    rotoTranslationPositions[i] = w.position();
  }
}

void BuggyMover::swapScene() {
  // Pausing also cancels a pending resume. If no manager is found, the walk stays stopped and only
  // the error is logged.
  setPause(true);
  stopAllRoutines();
  SwapScene* root = SwapScene::GetScene();
  MySceneManager* manager = root ? root->manager() : MySceneManager::getManager();
  if (!manager) {
    engine::logError(*this, "no scene manager to change to \"" + sceneName + "\"");
    return;
  }
  manager->loadScene(sceneName);
}

}  // namespace game
