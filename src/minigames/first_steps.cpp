/*
 * Runs one walking game from enabling to disabling. beginGame makes the baby, resets the counters
 * and draws one sub-game, which then serves for every interruption of that game. Each update
 * measures the distances to the walls once, checks for the win, may start the sub-game, then
 * steers, feeds the blend tree and pushes the baby back inside, in that order. A sub-game answers
 * through MinigameCompleted, while the walk clips' events decide when walking time counts.
 * gameRemainingTime carries the ending: negative while playing, positive while a result is on
 * show, 0 once ended.
 */
#include "minigames/first_steps.h"

#include <algorithm>
#include <cmath>

#include "baby/baby.h"
#include "care/objective_crawling.h"
#include "engine/animation/animator.h"
#include "engine/component_log.h"
#include "engine/format.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text/rich_text.h"
#include "engine/world.h"
#include "minigames/first_steps_minigames.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace maths = engine::maths;

// The strings are the names under which scene data and calls by name reach the members. Renaming a
// member is free; renaming its string cuts off the data already written with it.
void FirstSteps::describe(engine::TypeBuilder<FirstSteps>& b) {
  b.field("baseTrigger", &FirstSteps::baseTrigger)
      .field("minigameNumberParameter", &FirstSteps::minigameNumberParameter)
      .field("fallTrigger", &FirstSteps::fallTrigger)
      .field("babyTemplate", &FirstSteps::babyTemplate)
      .field("babyStartingPosition", &FirstSteps::babyStartingPosition)
      .field("changeRateAtMaxSpeed", &FirstSteps::changeRateAtMaxSpeed)
      .field("changeRateAtZeroSpeed", &FirstSteps::changeRateAtZeroSpeed)
      .field("angleForWhichMaintainsCurvature", &FirstSteps::angleForWhichMaintainsCurvature)
      .field("speedChangeRateAtMaxSpeed", &FirstSteps::speedChangeRateAtMaxSpeed)
      .field("speedChangeRateAtZeroSpeed", &FirstSteps::speedChangeRateAtZeroSpeed)
      .field("minSpeedAtCenter", &FirstSteps::minSpeedAtCenter)
      .field("speedScalePower", &FirstSteps::speedScalePower)
      .field("densityPowerNearBorders", &FirstSteps::densityPowerNearBorders)
      .field("fieldPowerAtBorders", &FirstSteps::fieldPowerAtBorders)
      .field("babyRay", &FirstSteps::babyRay)
      .field("babyCircleDisplacement", &FirstSteps::babyCircleDisplacement)
      .field("lifeContainer", &FirstSteps::lifeContainer)
      .field("lifeAnimator", &FirstSteps::lifeAnimator)
      .field("counterAnimator", &FirstSteps::counterAnimator)
      .field("counter", &FirstSteps::counter)
      .field("lifeShowTrigger", &FirstSteps::lifeShowTrigger)
      .field("lifeHideTrigger", &FirstSteps::lifeHideTrigger)
      .field("changeCounterTrigger", &FirstSteps::changeCounterTrigger)
      .field("minigameCounterParameter", &FirstSteps::minigameCounterParameter)
      .field("counterFormatString", &FirstSteps::counterFormatString)
      .field("objective", &FirstSteps::objective)
      .field("extraTimeStart", &FirstSteps::extraTimeStart)
      .field("numberOfMaxLives", &FirstSteps::numberOfMaxLives)
      .field("minigamesStartingTime", &FirstSteps::minigamesStartingTime)
      .field("minigamesTotalTime", &FirstSteps::minigamesTotalTime)
      .field("minigamesMinimumDistance", &FirstSteps::minigamesMinimumDistance)
      .field("additionalIncrementOnFailure", &FirstSteps::additionalIncrementOnFailure)
      .field("extraTimeWin", &FirstSteps::extraTimeWin)
      .field("extraTimeLose", &FirstSteps::extraTimeLose)
      .field("minigamesToDo", &FirstSteps::minigamesToDo)
      .field("onEnable", &FirstSteps::onEnableEvent)
      .field("onDisable", &FirstSteps::onDisableEvent)
      .field("onGameStarted", &FirstSteps::onGameStarted)
      .field("onWin", &FirstSteps::onWin)
      .field("onLose", &FirstSteps::onLose)
      .field("onGameEnded", &FirstSteps::onGameEnded)
      .field("forwardParameter", &FirstSteps::forwardParameter)
      .field("sideParameter", &FirstSteps::sideParameter)
      .field("maximumCurvature", &FirstSteps::maximumCurvature)
      .field("curvatureRay", &FirstSteps::curvatureRay)
      .field("maximumSpeedBlendTree", &FirstSteps::maximumSpeedBlendTree)
      .field("maximumAngleBlendTree", &FirstSteps::maximumAngleBlendTree)
      .method("SetBabyTrigger", &FirstSteps::SetBabyTrigger)
      .method("SetupCounter", &FirstSteps::SetupCounter)
      .method("FirstStepsWalkingNormal", &FirstSteps::FirstStepsWalkingNormal)
      .method("FirstStepsNotWalkingNormal", &FirstSteps::FirstStepsNotWalkingNormal)
      .method("MinigameCompleted", &FirstSteps::MinigameCompleted);
}

// Missing settings are only logged here. The game still starts, and the code that uses the baby or
// the objective checks for null by itself.
void FirstSteps::awake() {
  if (!babyTemplate) engine::logError(*this, "babyTemplate: none set; the game has no baby to walk");
  if (!objective) engine::logError(*this, "objective: none set; a win counts no run and every sub-game may come");
  if (forwardParameter.empty() || sideParameter.empty())
    engine::logWarning(*this, "forwardParameter, sideParameter: set them to the walking blend tree's floats");
}

// ---- Properties ----

game::Baby* FirstSteps::Baby() {
  // The flag goes up before the attempt, so a template that fails is tried and reported once per
  // game, not on every call from update. endGame lowers it again for the next game.
  if (babyMade_ || !babyTemplate) return baby.get();
  babyMade_ = true;
  engine::Object* parent = babyStartingPosition.get();
  engine::Object* made = world().instantiate(*babyTemplate, parent);
  if (!made) return nullptr;
  game::Baby* b = made->getComponent<game::Baby>();
  if (!b) {
    engine::logError(*this, "babyTemplate: the template \"" + babyTemplate->name() +
                                "\" has no Baby on its root; the game has no baby to walk");
    world().destroy(made);
    return nullptr;
  }
  Vec3 p = made->transform().position();
  p.y -= b->VerticalDisplacement();
  made->transform().setPosition(p);
  // Set before the component is enabled, so that code which runs on enabling already finds the
  // flag.
  b->setupClothes = true;
  b->setEnabled(true);
  baby = b;
  return b;
}

// Asking for the animator may create the baby, because it goes through Baby(). While nothing is
// cached the search is repeated, so a skeleton that is assigned later is still found.
engine::Animator* FirstSteps::BabyAnimator() {
  if (engine::Animator* a = babyAnimator.get()) return a;
  game::Baby* b = Baby();
  if (!b) return nullptr;
  if (engine::SkinnedMeshRenderer* skeleton = b->baseSkeleton.get())
    babyAnimator = skeleton->object().getComponentInParent<engine::Animator>(true);
  return babyAnimator.get();
}

engine::Random& FirstSteps::random() {
  if (!r) r = engine::Random::fromClock();
  return *r;
}

engine::Transform& FirstSteps::areaFrame() {
  if (engine::BoxCollider* c = box.get()) return c->transform();
  return transform();
}

Vec2 FirstSteps::Forward() {
  engine::Animator* a = BabyAnimator();
  if (!a) return {0, 1};
  // The y part is dropped after the change of frame, so a tilted baby still gives a ground
  // direction; normalizing afterwards restores the length lost with it.
  const Vec3 f = areaFrame().inverseTransformDirection(a->transform().forward());
  return maths::normalizeSafe(Vec2(f.x, f.z));
}

Vec4 FirstSteps::DistancesFromBoxWalls() {
  engine::Animator* a = BabyAnimator();
  engine::BoxCollider* c = box.get();
  if (!a || !c) return Vec4(0);
  // The point is taken into the box's local frame, where size and center are given, so rotation
  // and scale of the box need no handling here. With center 0, size.x 10 and x at 3, left is 3 + 5
  // = 8 and right is 5 - 3 = 2. A negative entry means the centre has passed that wall.
  const Vec3 p = c->transform().inverseTransformPoint(a->transform().position());
  const float x = p.x + babyCircleDisplacement.x, z = p.z + babyCircleDisplacement.y;
  const Vec3 half = c->size * 0.5f;
  return {x - (c->center.x - half.x), z - (c->center.z - half.z), c->center.x + half.x - x, c->center.z + half.z - z};
}

// Going from 3 to 2 runs the loop for i = 2 alone, so the last icon hides. Negative values are
// clamped for the icons only. Raising the value brings no hidden icon back; that takes
// makeLifeIcons.
void FirstSteps::setLives(int value) {
  const int old = lives;
  if (value < old)
    for (int i = std::max(value, 0); i < old && i < static_cast<int>(livesAnimators.size()); ++i)
      if (engine::Animator* icon = livesAnimators[static_cast<size_t>(i)].get()) {
        // A show trigger the animator has not used yet would otherwise stay pending beside the
        // hide.
        icon->resetTrigger(lifeShowTrigger);
        icon->setTrigger(lifeHideTrigger);
      }
  lives = value;
  // Requiring the old value to be above 0 makes the loss start once, even if lives are taken away
  // again afterwards. Setting gameRemainingTime also shuts out a later win, since update tests for
  // a negative value.
  if (lives <= 0 && old > 0) {
    gameRemainingTime = extraTimeLose;
    onLose.raise();
  }
}

// Gives null for -1, for an index past the list and for a sub-game that no longer exists, so
// callers need only the one check.
FirstStepsMinigame* FirstSteps::currentMinigame() const {
  if (minigame < 0 || minigame >= static_cast<int>(minigames.size())) return nullptr;
  return minigames[static_cast<size_t>(minigame)].get();
}

// ---- Operations ----

void FirstSteps::SetBabyTrigger(std::string trigger) {
  if (engine::Animator* a = BabyAnimator()) a->setTrigger(trigger);
}

// With trig false the numbers change without the counter's animation, as beginGame wants. After
// two solved sub-games out of four, the default format gives "2 / 4".
void FirstSteps::SetupCounter(bool trig) {
  if (engine::Animator* a = counterAnimator.get()) {
    if (trig) a->setTrigger(changeCounterTrigger);
    a->setInteger(minigameCounterParameter, minigamesDone);
  }
  if (engine::RichText* t = counter.get()) t->text = engine::format(counterFormatString, minigamesDone, minigamesToDo);
}

void FirstSteps::FirstStepsWalkingNormal() {
  isWalkingNormal = true;
  // After a failure the interruption lasts until the baby is walking again, so inMinigame is
  // cleared here and not in MinigameCompleted. After a success the flag is already down and this
  // does nothing.
  if (setupAfterMinigame) {
    setupAfterMinigame = false;
    inMinigame = false;
  }
}

void FirstSteps::FirstStepsNotWalkingNormal() { isWalkingNormal = false; }

// The running sub-game reports here once per run. A success resumes the walk at once and raises
// the difficulty for the next interruption; a failure leaves inMinigame set until the walk clip
// reports normal walking. Both put the animator's sub-game number back to -1.
void FirstSteps::MinigameCompleted(bool success) {
  if (success) {
    setupAfterMinigame = false;
    inMinigame = false;
    difficulty += 1;
    minigamesDone += 1;
    SetupCounter(true);
    dontDoMinigamesUntil = minigamesTime + minigamesMinimumDistance;
  } else {
    SetBabyTrigger(fallTrigger);
    setLives(lives - 1);
    setupAfterMinigame = true;
    // Walking time is taken back, then the pause is counted from the reduced time. With time 30,
    // distance 3 and increment 2, the time becomes 25 and the next sub-game must wait until it has
    // passed 28.
    minigamesTime -= additionalIncrementOnFailure + minigamesMinimumDistance;
    dontDoMinigamesUntil = minigamesTime + minigamesMinimumDistance;
  }
  if (engine::Animator* a = BabyAnimator()) a->setInteger(minigameNumberParameter, -1);
}

bool FirstSteps::back() {
  setEnabled(false);
  return true;
}

// ---- Beginning and end ----

void FirstSteps::onEnable() { beginGame(); }
void FirstSteps::onDisable() { endGame(); }

// Resets what the previous game left behind, since the same component is enabled again for each
// game. Asking for the animator early creates the baby, whose facing and height the next steps
// record.
void FirstSteps::beginGame() {
  gameRemainingTime = -1;
  gameStartingTime = extraTimeStart;
  endedFired_ = false;
  engine::Animator* a = BabyAnimator();
  if (!box) box = getComponent<engine::BoxCollider>();
  if (!box) engine::logError(*this, "box: no box collider set or on this object; the baby walks without walls");
  if (a) {
    a->setTrigger(baseTrigger);
    a->setInteger(minigameNumberParameter, -1);
    const Vec3 f = areaFrame().inverseTransformDirection(a->transform().forward());
    direction = Vec2(f.x, f.z);
    startingPositionY = a->transform().position().y;
  }
  if (!minigamesListed) {
    // The list is built at the first game and kept, so positions in it stay valid between games. A
    // sub-game whose object is inactive at that moment is left out for good.
    minigamesListed = true;
    for (FirstStepsMinigame* m : object().getComponentsInChildren<FirstStepsMinigame>(true))
      if (m->object().activeInHierarchy()) minigames.emplace_back(m);
  }
  ObjectiveCrawling* o = objective.get();
  std::vector<int> pending;
  // Collects the sub-games whose bit in the objective's extraParam is still clear. With extraParam
  // 5 (bits 0 and 2), indices 1 and 3 are pending. An index outside 0 to 30 has no usable bit in
  // the shifted int, so it counts as pending every time.
  for (size_t i = 0; i < minigames.size(); ++i)
    if (FirstStepsMinigame* m = minigames[i].get())
      if (!o || m->minigameIndex < 0 || m->minigameIndex > 30 || !(o->extraParam & (1 << m->minigameIndex)))
        pending.push_back(static_cast<int>(i));

  onEnableEvent.raise();
  minigamesTime = 0;
  minigamesDone = 0;
  SetupCounter(false);
  difficulty = 0;
  dontDoMinigamesUntil = minigamesStartingTime;
  // Written directly and not through setLives, which would treat a lower number as lives lost and
  // could start the loss.
  lives = numberOfMaxLives;
  makeLifeIcons();
  setupAfterMinigame = false;
  inMinigame = false;

  // Sub-games not yet won with are preferred; once all have been, any of the list may come again.
  // An empty list gives -1, for which currentMinigame returns null.
  if (!pending.empty()) minigame = pending[static_cast<size_t>(random().next(static_cast<int>(pending.size())))];
  else minigame = minigames.empty() ? -1 : random().next(static_cast<int>(minigames.size()));
  // With the objective already completed the walk goes on without interruptions, because update
  // then skips scheduleMinigames.
  onlyWalk = o && !o->IsNotCompleted();
  if (minigames.empty() && !onlyWalk)
    engine::logWarning(*this, "no active FirstStepsMinigame under the game; the baby walks without interruptions");
}

// The sub-games are switched off first, while the baby and its animator still exist, so their own
// clean-up and scene events can still reach them. Clearing babyMade_ and the cached animator lets
// the next game make a fresh baby.
void FirstSteps::endGame() {
  for (auto& m : minigames)
    if (FirstStepsMinigame* c = m.get()) c->setEnabled(false);
  onDisableEvent.raise();
  if (game::Baby* b = baby.get()) world().destroy(&b->object());
  baby = nullptr;
  babyMade_ = false;
  babyAnimator = nullptr;
  destroyLifeIcons();
}

// Old icons go first, so a repeated start does not pile up a second row. The order of the copies
// matters: setLives takes position i as life i + 1.
void FirstSteps::makeLifeIcons() {
  destroyLifeIcons();
  engine::Animator* icon = lifeAnimator.get();
  engine::RectTransform* container = lifeContainer.get();
  if (!icon || !container) return;
  for (int i = 0; i < numberOfMaxLives; ++i) {
    engine::Object* copy = world().instantiate(icon->object(), &container->object());
    if (!copy) continue;
    copy->setActive(true);  // the template may wait hidden in the scene
    livesAnimators.emplace_back(copy->getComponent<engine::Animator>());
  }
  engine::layout::rebuildNow(*container);
}

void FirstSteps::destroyLifeIcons() {
  for (auto& icon : livesAnimators)
    if (engine::Animator* a = icon.get()) world().destroy(&a->object());
  livesAnimators.clear();
}

// ---- Each frame ----

void FirstSteps::update() {
  const float dt = static_cast<float>(world().deltaTime());
  const Vec4 raw = DistancesFromBoxWalls();
  // raw runs from the circle's centre, clear from its edge. At 1.5 from a wall with babyRay 1,
  // clear is 0.5; below 0 the circle sticks out of the area.
  const Vec4 clear = raw - Vec4(babyRay);

  // During the countdown the baby is kept inside but not steered, and no walking time is counted.
  // The event comes in the one frame in which the countdown crosses 0.
  if (gameStartingTime > 0) {
    gameStartingTime -= dt;
    if (gameStartingTime <= 0) onGameStarted.raise();
    keepInside(clear);
    return;
  }

  // The negative test lets the win happen once and not after a loss. The sub-game's bit is stored
  // before tryDone is called, and index 2 adds the value 4.
  if (gameRemainingTime < 0 && minigamesTime >= minigamesTotalTime) {
    FirstStepsMinigame* m = currentMinigame();
    if (ObjectiveCrawling* o = objective.get()) {
      if (m && m->minigameIndex >= 0 && m->minigameIndex <= 30) o->extraParam |= 1 << m->minigameIndex;
      o->tryDone();
    }
    onWin.raise();
    gameRemainingTime = extraTimeWin;
  }

  if (!onlyWalk) {
    // Exactly 0 matches neither branch, so after the end no further sub-game is scheduled and the
    // countdown does not run again.
    if (gameRemainingTime > 0) {
      gameRemainingTime -= dt;
      if (gameRemainingTime <= 0) {
        gameRemainingTime = 0;
        if (!endedFired_) {
          endedFired_ = true;
          onGameEnded.raise();
        }
      }
    } else if (gameRemainingTime < 0) {
      scheduleMinigames(dt);
    }
  }

  // Only undisturbed walking counts towards the win. Time spent in a sub-game, falling or getting
  // up leaves the clock where it is.
  if (isWalkingNormal && !inMinigame) minigamesTime += dt;

  steer(raw, clear, dt);
  driveAnimator();
  keepInside(clear);
}

void FirstSteps::scheduleMinigames(float dt) {
  if (minigamesDone >= minigamesToDo || minigamesTime <= dontDoMinigamesUntil || inMinigame) return;
  // The sub-game of the last interruption switches itself off a moment after its result: enabling it again
  // before then would do nothing, and the walk would wait for a sub-game that never runs.
  if (FirstStepsMinigame* m = currentMinigame(); m && m->enabled()) return;
  // q is the walking time left for chance, after reserving the minimum distance for each sub-game
  // still to do. A chance of dt / q per frame spreads the start evenly over that time. With the
  // default settings at 5 seconds, q is 120 - 0 - 5 = 115, so a frame of 0.02 starts one with a
  // chance of about 1 in 5750. At q of 0 or less it starts at once.
  const float q =
      minigamesTotalTime - minigamesMinimumDistance * static_cast<float>(minigamesToDo - minigamesDone) - minigamesTime;
  if (q <= 0 || random().nextFloat() <= dt / q) startMinigame();
}

void FirstSteps::startMinigame() {
  FirstStepsMinigame* m = currentMinigame();
  // Without a sub-game nothing would ever end the interruption, and the walk would stand still for good.
  if (!m) return;
  // The flag is raised before the sub-game is enabled, so that walking time and scheduling already
  // stand still whatever enabling it sets off.
  inMinigame = true;
  setupAfterMinigame = false;
  if (engine::Animator* a = BabyAnimator()) a->setInteger(minigameNumberParameter, m->minigameIndex);
  m->setEnabled(true);
}

namespace {

// The wall-ahead limit for one wall: 1 far from it, falling towards 0 as the clearance shrinks.
float wallLimit(float clearance, Vec2 forward, Vec2 along, float curvatureRay) {
  // Measures how squarely the baby faces the wall: 1 straight at it, near 0 along it. The floor of
  // 1e-6 keeps the division below finite when the two run parallel.
  const float across = std::max(1 - std::abs(glm::dot(forward, along)), 1e-6f);
  if (curvatureRay <= 0) return clearance > 0 ? 1.0f : 0.0f;
  // With clearance 1, curvatureRay 5 and forward (-0.8, 0.6) against the left wall, across is 0.4
  // and g is 0.5, giving a limit of 0.25. A negative clearance gives a negative limit, which steer
  // raises to 0.
  const float g = clearance / across / curvatureRay;
  return g < 1 ? g / 2 : 1;
}

// The push of the wall field along one axis, from the distances to the two walls of that axis.
float wallField(float low, float high, float innerSize, float density, float power) {
  // The push points to the farther wall and is 0 midway. For a size of 20, curvatureRay 2 and
  // babyRay 1, the inner size is 14. Distances 3 and 17 give a ratio of 1 and, with the default
  // powers, a push of 0.8; distances 2.5 and 17.5 already reach the cap of 1.
  const float ratio = std::abs(low - high) / std::max(innerSize, 1e-6f);
  return maths::sign(high - low) * maths::clamp01(std::pow(ratio, density) * power);
}

}  // namespace

void FirstSteps::steer(const Vec4& raw, const Vec4& clear, float dt) {
  // The faster the baby walks, the slower direction and speed follow. With the default rates at
  // speed 0.5 that is 3 per second, so 0.06 in a frame of 0.02.
  const float rate = maths::lerp(changeRateAtZeroSpeed, changeRateAtMaxSpeed, speed) * dt;
  // Wander.
  const float wx = random().nextFloat() * 2 - 1, wz = random().nextFloat() * 2 - 1;
  direction = maths::lerp(direction, maths::normalizeSafe(Vec2(wx, wz)), rate);
  // The wall field.
  float fx = 0, fz = 0;
  if (engine::BoxCollider* c = box.get()) {
    const float margin = 2 * (curvatureRay + babyRay);
    fx = wallField(raw.x, raw.z, c->size.x - margin, densityPowerNearBorders, fieldPowerAtBorders);
    fz = wallField(raw.y, raw.w, c->size.z - margin, densityPowerNearBorders, fieldPowerAtBorders);
  }
  // The strength of the push is also its weight: at 0 the wander stays untouched, at 1 the field
  // replaces it. A direction.x of -0.4 under a push of 0.5 becomes 0.05.
  direction.x = maths::lerp(direction.x, fx, std::abs(fx));
  direction.y = maths::lerp(direction.y, fz, std::abs(fz));
  // The speed target.
  const float s = maths::lerp(speed, random().nextFloat(),
                              maths::lerp(speedChangeRateAtZeroSpeed, speedChangeRateAtMaxSpeed, speed) * dt);
  // This lower bound comes before the wall limit, so a wall ahead can still slow the baby below
  // it.
  float w = std::max(s, minSpeedAtCenter);
  // The wall ahead.
  const Vec2 f = Forward();
  float limit = 0;
  if (isWalkingNormal) {
    limit = 1;
    // Only walls the baby is facing can limit it, so it may leave a close wall at full speed. The
    // smallest limit wins in a corner.
    if (f.x < 0) limit = std::min(limit, wallLimit(clear.x, f, {0, 1}, curvatureRay));
    if (f.y < 0) limit = std::min(limit, wallLimit(clear.y, f, {-1, 0}, curvatureRay));
    if (f.x > 0) limit = std::min(limit, wallLimit(clear.z, f, {0, -1}, curvatureRay));
    if (f.y > 0) limit = std::min(limit, wallLimit(clear.w, f, {1, 0}, curvatureRay));
  } else {
    w = 0;
  }
  // Near a wall the field decides the way.
  bool near = std::abs(fx) >= 1 || std::abs(fz) >= 1;
  direction = maths::normalizeSafe(direction);
  Vec2 target = direction;
  // The field takes over only when its push is at full strength and a wall also limits the speed.
  // Otherwise near is cleared, so the turning rule below treats the baby as walking freely.
  if (limit < 1 && near) direction = target = Vec2(fx, fz);
  else near = false;
  // Turning.
  angle = maths::signedAngle(target, f);
  // A target almost behind the baby can flip the sign of the angle from frame to frame, and the
  // baby would sway without turning. So the last side is kept: 170 degrees with leftCurvature set
  // becomes -170. Near a wall the first frame picks the side and the following ones hold it
  // through inBorders.
  if ((std::abs(angle) >= angleForWhichMaintainsCurvature && !near) || (near && inBorders))
    angle = std::abs(angle) * (leftCurvature ? -1.0f : 1.0f);
  else leftCurvature = angle < 0;
  inBorders = near;
  // Speed.
  speed = maths::lerp(speed, maths::clamp(w, 0, std::max(limit, 0.0f)), rate);
}

void FirstSteps::driveAnimator() {
  engine::Animator* a = BabyAnimator();
  if (!a) return;
  // An angle of 45 with maximumCurvature 90 gives half of the blend tree's range. A
  // maximumCurvature of 0 gives no turn instead of a division by zero.
  const float side = maximumCurvature != 0 ? maths::clamp(angle / maximumCurvature, -1, 1) : 0;
  if (!sideParameter.empty()) a->setFloat(sideParameter, side * maximumAngleBlendTree);
  if (!forwardParameter.empty())
    a->setFloat(forwardParameter, std::pow(std::max(speed, 0.0f), speedScalePower) * maximumSpeedBlendTree);
}

void FirstSteps::keepInside(const Vec4& clear) {
  engine::Animator* a = BabyAnimator();
  if (!a || !box) return;
  engine::Transform& frame = transform();
  engine::Transform& t = a->transform();
  Vec3 p = frame.inverseTransformPoint(t.position());
  // clear is negative by just the overlap, so subtracting it moves the baby back onto the edge:
  // -0.3 at the left wall moves it 0.3 to the right. Only one wall per axis is corrected in a
  // frame.
  if (clear.x < 0) p.x -= clear.x;
  else if (clear.z < 0) p.x += clear.z;
  if (clear.y < 0) p.z -= clear.y;
  else if (clear.w < 0) p.z += clear.w;
  Vec3 world = frame.transformPoint(p);
  world.y = startingPositionY;
  t.setPosition(world);
  // Done after the world placement, so the animator ends at local height 0 under its parent
  // whatever height was written before.
  Vec3 local = t.localPosition();
  local.y = 0;
  t.setLocalPosition(local);
  game::Baby* b = baby.get();
  engine::Object* start = babyStartingPosition.get();
  if (b && start) {
    Vec3 bp = b->transform().position();
    bp.y = start->transform().position().y + b->VerticalDisplacement();
    b->transform().setPosition(bp);
  }
}

// ---- The walk clips' events ----

void FirstStepsClipEvents::describe(engine::TypeBuilder<FirstStepsClipEvents>& b) {
  b.method("FirstStepsWalkingNormal", &FirstStepsClipEvents::FirstStepsWalkingNormal)
      .method("FirstStepsNotWalkingNormal", &FirstStepsClipEvents::FirstStepsNotWalkingNormal);
}

// Looks for the game at the first event and keeps it. While none is found the search is repeated,
// but the error is logged once.
FirstSteps* FirstStepsClipEvents::game() {
  if (!game_) game_ = object().getComponentInParent<FirstSteps>(true);
  if (!game_ && !reported_) {
    reported_ = true;
    engine::logError(*this,
                     "no FirstSteps above this object: the walk clips' events reach no game; make the "
                     "baby under a starting point inside the game's object");
  }
  return game_.get();
}

void FirstStepsClipEvents::FirstStepsWalkingNormal() {
  if (FirstSteps* g = game()) g->FirstStepsWalkingNormal();
}

void FirstStepsClipEvents::FirstStepsNotWalkingNormal() {
  if (FirstSteps* g = game()) g->FirstStepsNotWalkingNormal();
}

}  // namespace game
