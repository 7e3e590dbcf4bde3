/*
 * Runs a visit to the rocking chair, from making the chair model to destroying it on the way out.
 * RockingChair::init() hands a template to RockingChairAction and plays the entry, whose callbacks
 * then run startGame() and, in reverse, stopGame(). startGame() seats the baby and starts anim(),
 * which turns the phone's tilt into the shared position and works through the coin schedule beside
 * it. stopGame() decides whether the coins pay, from withCoins as set at entry and the objective
 * that anim() marks done.
 */
#include "minigames/rocking_chair.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "care/objective.h"
#include "care/text_monitor.h"
#include "controls/push_button.h"
#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/component_log.h"
#include "engine/device/input.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "input/input_stack.h"
#include "objects/play_animation.h"

namespace game {

void RockingChairCoin::describe(engine::TypeBuilder<RockingChairCoin>& b) {
  b.field("front", &RockingChairCoin::front).field("coinPosition", &RockingChairCoin::coinPosition);
}

void RockingChairInGame::describe(engine::TypeBuilder<RockingChairInGame>& b) {
  b.field("rocker", &RockingChairInGame::rocker)
      .field("babyPosition", &RockingChairInGame::babyPosition)
      .field("rockingAnimation", &RockingChairInGame::rockingAnimation)
      .field("coins", &RockingChairInGame::coins);
}

void RockingChairAction::describe(engine::TypeBuilder<RockingChairAction>& b) {
  b.field("objective", &RockingChairAction::objective)
      .field("coinsStartTime", &RockingChairAction::coinsStartTime)
      .field("coinsWaitTimeMin", &RockingChairAction::coinsWaitTimeMin)
      .field("coinsWaitTimeMax", &RockingChairAction::coinsWaitTimeMax)
      .field("coinsDurationTimeMin", &RockingChairAction::coinsDurationTimeMin)
      .field("coinsDurationTimeMax", &RockingChairAction::coinsDurationTimeMax)
      .field("targetPosition", &RockingChairAction::targetPosition)
      .field("pushableGUIs", &RockingChairAction::pushableGUIs)
      .field("accelerationMultiplier", &RockingChairAction::accelerationMultiplier)
      .field("accelerationLimit", &RockingChairAction::accelerationLimit)
      .field("smoothPower", &RockingChairAction::smoothPower)
      .field("proportionalConstant", &RockingChairAction::proportionalConstant)
      .field("globalAccelerationLimit", &RockingChairAction::globalAccelerationLimit)
      .field("globalSpeedLimit", &RockingChairAction::globalSpeedLimit)
      .field("friction", &RockingChairAction::friction)
      .field("coinMonitor", &RockingChairAction::coinMonitor)
      .field("coinSound", &RockingChairAction::coinSound)
      .field("position", &RockingChairAction::position)
      .field("withCoins", &RockingChairAction::withCoins)
      .method("startPlayAnimation", &RockingChairAction::startPlayAnimation)
      .method("endPlayAnimation", &RockingChairAction::endPlayAnimation)
      .method("goBackLater", &RockingChairAction::goBackLater)
      .routine("anim", &RockingChairAction::anim);
}

void RockingChairAction::awake() {
  // The way back is taken at each entry, so only the frame's own references are required here.
  MinigameFrame::awake();
  if (!playAnimation) engine::logError(*this, "playAnimation: none set; the chair cannot be entered or left");
  if (!targetPosition) engine::logError(*this, "targetPosition: none set; the chair stays where its template puts it");
  if (!objective) engine::logError(*this, "objective: none set; the coins collected are never paid");
}

// ---- The chair model ----

void RockingChairAction::setup(const engine::TemplateResource& chairTemplate) {
  // A chair placed again before the last one was left: the old model goes, or it would stay in the room.
  if (engine::Object* old = rockingChairBase.get()) world().destroy(old);
  engine::Object* chair = world().instantiate(chairTemplate);
  rockingChairBase = chair;
  currentRockingChair = chair ? chair->getComponent<RockingChairInGame>() : nullptr;
  rockingAnimation = currentRockingChair ? currentRockingChair->rockingAnimation.get() : nullptr;
  if (!chair) return;
  if (!currentRockingChair)
    engine::logError(*this,
                     "the chair template \"" + chairTemplate.name() + "\" has no RockingChairInGame at its root");
  chair->setActive(false);
}

// Finds the state by its clip, not by a name, so the model may call the clip anything. Null
// without an animation, a default clip or a state for that clip.
engine::AnimationState* RockingChairAction::rockingState() {
  engine::Animation* a = rockingAnimation.get();
  if (!a || !a->defaultClip()) return nullptr;
  for (engine::AnimationState* s : a->states())
    if (s->clip == a->defaultClip()) return s;
  return nullptr;
}

// position is stored before the checks, so the swing and the coins go on even when the model has
// no clip to show. startGame() sets the clip's own speed to 0, so its time moves just through
// here, and sample() applies the pose at once.
void RockingChairAction::setupPosition(float p) {
  position = p;
  engine::Animation* a = rockingAnimation.get();
  engine::AnimationState* s = rockingState();
  if (!a || !s) return;
  s->setNormalizedTime(p);
  a->sample();
}

// The sign sets the direction: an x of -0.05 gives 0.05, which pushes the swing towards 1, the
// front end.
float RockingChairAction::currentAccelerometer() { return -world().service<engine::Input>().acceleration().x; }

// ---- The room and the baby ----

void RockingChairAction::setup(bool show) {
  for (auto& o : hideObjects)
    if (engine::Object* h = o.get()) h->setActive(!show);
  for (auto& o : showObjects)
    if (engine::Object* s = o.get()) s->setActive(show);
  changeState(show);
  for (auto& g : pushableGUIs) {
    PushableGUI* gui = g.get();
    if (!gui) continue;
    if (show) gui->nextShowTime = 0, gui->nextShowCount = 2;
    gui->setEnabled(!show);
  }
}

void RockingChairAction::changeState(bool show) {
  CharacterBase* cb = characterBase();
  if (!cb) return;
  CharacterBase::State s = cb->state();
  s.rocking = show;
  if (RockingChairInGame* chair = currentRockingChair.get()) s.rocker = chair->rocker;
  cb->setState(s);
  cb->setupAnimationNow(false);
}

// ---- Entry and exit ----

void RockingChairAction::startPlayAnimation(bool reverse) {
  // The entry animation calls this in both directions: the exit begins as the reversed run starts,
  // while the game waits in endPlayAnimation() for the forward run to finish.
  if (reverse) replaceCurrent(stopGame());
}

void RockingChairAction::endPlayAnimation(bool reverse) {
  if (!reverse) replaceCurrent(startGame());
}

void RockingChairAction::goBackLater() { goBackToRoom(); }

engine::Routine RockingChairAction::startGame() {
  // Noted before seatBaby() moves the baby, because stopGame() puts the baby back here. Without a
  // child the value of the last entry stays.
  if (engine::Object* baby = child.get()) backTarget = baby->parent();
  co_yield startFade(true, false);

  engine::Object* chair = rockingChairBase.get();
  RockingChairInGame* parts = currentRockingChair.get();
  if (!chair || !parts) engine::logError(*this, "no chair model to rock: the toy was not set up with a chair template");
  if (chair) chair->setActive(true);
  removePacifiers();
  if (chair && targetPosition) {
    chair->setParent(targetPosition.get(), false);
    chair->transform().setLocalPosition(engine::Vec3(0));
    chair->transform().setLocalRotation(engine::maths::identity());
    chair->transform().setLocalScale(engine::Vec3(1));
  }
  if (parts) seatBaby(parts->babyPosition.get());
  setup(true);
  narrowInputs(false);
  if (InputStack* s = inputStack()) s->rescan(false);
  expandBars(false);
  if (engine::Animation* a = rockingAnimation.get()) {
    if (engine::AnimationState* s = rockingState()) {
      a->play(s->name, engine::PlayMode::StopAll);
      s->speed = 0;
    }
  }
  setupPosition(0.5f);

  // Fixed for the visit: anim() may mark the objective done while rocking, and stopGame() must
  // still know that the coins counted. If it was done before entry, the chair rocks without coins.
  withCoins = !objective || !objective->done();
  if (withCoins) {
    if (TextMonitor* m = coinMonitor.get()) {
      m->extraPoints = 0;
      m->alternativeTotal = parts ? static_cast<int>(parts->coins.size()) : 0;
      m->alternativeMode = true;
      m->refreshFast();
    }
  }
  stopRoutine("anim");
  startRoutine("anim", anim());
  co_yield startFade(false, false);
}

engine::Routine RockingChairAction::stopGame() {
  co_yield startFade(true, false);

  seatBaby(backTarget.get());
  if (CharacterBase* cb = characterBase()) {
    CharacterBase::State s = cb->state();
    s.rocking = false;
    cb->goAwake(false, s);
    cb->setupAnimationNow(false);
  }
  if (InputStack* s = inputStack()) {
    s->enableInputs();
    s->rescan(false);
  }
  // Runs changeState(), which reads rocker from the chair, so it has to come before the chair is
  // destroyed.
  setup(false);
  if (withCoins) {
    if (TextMonitor* m = coinMonitor.get()) {
      m->alternativeMode = false;
      // Only a visit that saw every coin pays; the collected coins of an earlier exit are dropped.
      if (objective && objective->done()) m->finalize();
      m->extraPoints = 0;
      m->refreshFast();
    }
    withCoins = false;
  }
  if (engine::Object* chair = rockingChairBase.get()) world().destroy(chair);
  rockingChairBase = nullptr;
  currentRockingChair = nullptr;
  rockingAnimation = nullptr;
  // anim() holds plain pointers to the destroyed chair's coins. No co_yield stands between the
  // destroy and this stop, so it cannot resume in between; keep it that way.
  stopRoutine("anim");
  co_yield startFade(false, false);
}

// ---- The swing and the coins ----

std::vector<RockingChairAction::Coin> RockingChairAction::coins() {
  // Sorting by a random key shuffles the coins, and equal keys keep the list's order. Empty
  // references are dropped, so the schedule can be shorter than the chair's list.
  std::vector<std::pair<int, RockingChairCoin*>> keyed;
  if (RockingChairInGame* chair = currentRockingChair.get())
    for (auto& c : chair->coins)
      if (RockingChairCoin* coin = c.get()) keyed.emplace_back(r.next(), coin);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<Coin> schedule;
  for (auto& [key, coin] : keyed) {
    // With the default ranges, draws of 0.5 and 0.5 give a wait of 2 seconds and a stay of 5.
    const float u = r.nextFloat(), v = r.nextFloat();
    schedule.push_back({coin, engine::maths::lerp(coinsWaitTimeMin, coinsWaitTimeMax, u),
                        engine::maths::lerp(coinsDurationTimeMin, coinsDurationTimeMax, v)});
  }
  return schedule;
}

engine::Routine RockingChairAction::anim() {
  const double start = world().time();
  const std::vector<Coin> schedule = coins();
  size_t next = 0;
  // The moment from which the next coin's wait counts, in seconds since start. With the default 5,
  // a wait of 2 and a stay of 4, the first coin shows at 7 and its turn ends at 11.
  double clock = coinsStartTime;
  float v = 0, a = 0;
  for (;;) {
    const float dt = static_cast<float>(world().deltaTime());
    // Tilt, smoothed.
    const float tilt =
        std::clamp(currentAccelerometer() * accelerationMultiplier, -accelerationLimit, accelerationLimit);
    // Keeps the share smoothPower of the old value: at 0.3 and a held tilt of 0.1, a goes 0, 0.07,
    // 0.091. A larger share reacts more slowly.
    a = a * smoothPower + tilt * (1 - smoothPower);
    // The spring back to rest, then the speed.
    const float f =
        std::clamp(a - (position - 0.5f) * proportionalConstant, -globalAccelerationLimit, globalAccelerationLimit);
    // With the defaults the spring cancels a full held tilt of 0.1 at position 0.6, so a coin at
    // 0.9 needs speed built up by rocking to and fro.
    v = std::clamp(v + f * dt, -globalSpeedLimit, globalSpeedLimit);
    // The swing, damped around rest. A friction outside [0, 1] would make the damping grow the swing or give
    // no number at all, so its base is kept within [0, 1].
    const float keep = std::pow(std::clamp(1 - friction, 0.0f, 1.0f), dt);
    const float p = std::clamp(keep * (position - 0.5f + v * dt) + 0.5f, 0.0f, 1.0f);
    // clamp returns the exact bound, so == works here. Without the reset the speed would go on
    // pressing against the end and delay the swing back.
    if (p == 0 || p == 1) v = 0;
    speed = v;
    setupPosition(p);

    if (next < schedule.size()) {
      const Coin& c = schedule[next];
      const double elapsed = world().time() - start;
      if (c.coin && elapsed >= clock + c.time) {
        // A coinPosition of 0.9 asks for 0.9 or more at the front and 0.1 or less at the back. A
        // swing already there when the turn begins collects the coin without showing it.
        const bool reached = c.coin->front ? position >= c.coin->coinPosition : position <= 1 - c.coin->coinPosition;
        const bool over = elapsed >= clock + c.time + c.duration;
        if (withCoins) {
          c.coin->object().setActive(!reached && !over);
          if (reached) {
            if (TextMonitor* m = coinMonitor.get()) m->extraPoints += 1;
            if (engine::AudioSource* s = coinSound.get()) s->play();
          }
        }
        if (reached || over) {
          // Adds the planned length even when the coin was collected early, so the later coins
          // keep their times however well the player does.
          clock += c.time + c.duration;
          ++next;
        }
      } else if (!c.coin) {
        // The coin's object went away meanwhile: its turn passes at once.
        clock += c.time + c.duration;
        ++next;
      }
    }
    // True from the frame in which the last turn ends, and at once for a chair without coins. The
    // done() test keeps setDone() from being repeated each frame.
    if (next >= schedule.size())
      if (Objective* o = objective.get(); o && !o->done()) o->setDone(true);
    co_yield nullptr;
  }
}

// ---- The toy ----

void RockingChair::describe(engine::TypeBuilder<RockingChair>& b) {
  b.field("playAnimation", &RockingChair::playAnimation)
      .field("rockingChairAction", &RockingChair::rockingChairAction)
      .field("rockingChair", &RockingChair::rockingChair);
}

// The chair is made before the entry plays, since startGame() expects it at the animation's end.
// Without a controller or a template the entry does not play at all.
void RockingChair::init(SlotPositioningGames* /*slot*/) {
  RockingChairAction* action = rockingChairAction.get();
  if (!action) {
    engine::logError(*this, "rockingChairAction: none set; the chair cannot be placed");
    return;
  }
  auto chairTemplate = world().resources().load<engine::TemplateResource>(rockingChair);
  if (!chairTemplate) {
    engine::logError(*this, "rockingChair: no chair template \"" + rockingChair + "\"; the chair is not placed");
    return;
  }
  action->setup(*chairTemplate);
  if (PlayAnimation* p = playAnimation.get()) p->act();
}

}  // namespace game
