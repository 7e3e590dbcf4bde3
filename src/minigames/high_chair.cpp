/*
 * Runs a high-chair meal. startGame seats the baby behind a fade, draws a starting appetite and
 * lets a worn dress raise it; stopGame undoes this on the way back. In between, the cup and the
 * toys raise the appetite through addBonus, while each loaded spoon released on the face goes
 * through tryToEat, where the appetite is the chance in percent that the baby eats. The appetite
 * and the spoon counters live in HighChairAction; the drag components change them through its
 * methods, and onGUI draws them. The last spoon starts the closing, which leads back to the room.
 */
#include "minigames/high_chair.h"

#include <algorithm>

#include "baby/character_dress.h"
#include "baby/character_manage_dresses.h"
#include "care/objective_recurring.h"
#include "engine/animation/animation.h"
#include "engine/app.h"
#include "engine/audio/audio_source.h"
#include "engine/component_log.h"
#include "engine/configured_check.h"
#include "engine/maths.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "objects/area_action_base.h"
#include "objects/drop_area.h"
#include "objects/object_viewer.h"
#include "objects/play_animation.h"
#include "objects/slot_positioning.h"
#include "scene/back_stack.h"
#include "state/object_viewer_info.h"

namespace game {

namespace {

float between(engine::Random& r, float min, float max) { return min + (max - min) * r.nextFloat(); }

// Makes the clock-seeded generator on first use only; one already present is kept, so a sequence
// set beforehand is not disturbed.
engine::Random& lazy(std::optional<engine::Random>& r) {
  if (!r) r = engine::Random::fromClock();
  return *r;
}

}  // namespace

// ---- HighChairAction ----

void HighChairAction::describe(engine::TypeBuilder<HighChairAction>& b) {
  // The strings are the names that scene data and calls by name use, so a member can be renamed
  // freely but its string cannot without changing the data.
  b.field("target", &HighChairAction::target)
      .field("objective", &HighChairAction::objective)
      .field("contractBarsAtStart", &HighChairAction::contractBarsAtStart)
      .field("objectsDataString", &HighChairAction::objectsDataString)
      .field("barSize", &HighChairAction::barSize)
      .field("barPosition", &HighChairAction::barPosition)
      .field("bar", &HighChairAction::bar)
      .field("overlay", &HighChairAction::overlay)
      .field("indicator", &HighChairAction::indicator)
      .field("spoonLife", &HighChairAction::spoonLife)
      .field("heightCorrector", &HighChairAction::heightCorrector)
      .field("spoonsNumbers", &HighChairAction::spoonsNumbers)
      .field("relativeYForMiniSpoons", &HighChairAction::relativeYForMiniSpoons)
      .field("relativeXsForMiniSpoons", &HighChairAction::relativeXsForMiniSpoons)
      .field("spoonSize", &HighChairAction::spoonSize)
      .field("indicatorSize", &HighChairAction::indicatorSize)
      .field("bonusCurveIn", &HighChairAction::bonusCurveIn)
      .field("bonusCurveOut", &HighChairAction::bonusCurveOut)
      .field("eatCurveIn", &HighChairAction::eatCurveIn)
      .field("eatCurveOut", &HighChairAction::eatCurveOut)
      .field("initialHungryCurveIn", &HighChairAction::initialHungryCurveIn)
      .field("initialHungryCurveOut", &HighChairAction::initialHungryCurveOut)
      .field("eatCenter", &HighChairAction::eatCenter)
      .field("eatHalfSize", &HighChairAction::eatHalfSize)
      .field("initialHungryCenter", &HighChairAction::initialHungryCenter)
      .field("initialHungryHalfSize", &HighChairAction::initialHungryHalfSize)
      .field("objectsToPlay", &HighChairAction::objectsToPlay)
      .field("plate", &HighChairAction::plate)
      .field("water", &HighChairAction::water)
      .field("viewers", &HighChairAction::viewers)
      .field("goBackDelay", &HighChairAction::goBackDelay)
      .field("hungry", &HighChairAction::hungry)
      .method("startPlayAnimation", &HighChairAction::startPlayAnimation)
      .method("endPlayAnimation", &HighChairAction::endPlayAnimation)
      .method("setupPlate", &HighChairAction::setupPlate)
      .method("updateDresses", &HighChairAction::updateDresses)
      .method("initialBar", &HighChairAction::initialBar)
      .method("setup", &HighChairAction::setup);
}

// A missing setting is only logged and the meal still runs, so the methods below check their
// references again before using them.
void HighChairAction::awake() {
  MinigameController::awake();
  if (!target) engine::logError(*this, "target: none set; the baby stays where it is during the meal");
  if (!objective) engine::logError(*this, "objective: none set; a won meal counts nowhere");
  if (relativeXsForMiniSpoons.empty())
    engine::logError(*this, "relativeXsForMiniSpoons: empty; a meal has no spoon and ends at its first spoonful");
  if (spoonsNumbers.size() < 2)
    engine::logError(*this, "spoonsNumbers: " + std::to_string(spoonsNumbers.size()) +
                                " pictures; at least 2 are needed, or a meal is won without a spoonful eaten");
  // The rectangles are worked out here from the current screen size; onGUI only reads them.
  layout();
}

engine::Random& HighChairAction::random() { return lazy(r_); }

// Picks a value around center, with a separate curve for each side. The draw is doubled: below 1
// it eases up from center - halfSize, otherwise down from center + halfSize, and both ends meet at
// center. With linear curves, center 50 and halfSize 10, a draw of 0.25 gives u = 0.5 and 45, and
// a draw of 0.75 gives u = 1.5, eased at 0.5, and 55.
float HighChairAction::generateRandomPointInCurve(EaserEase inCurve, EaserEase outCurve, float center, float halfSize) {
  const float u = 2 * random().nextFloat();
  if (u < 1) return Easer::Ease(inCurve, center - halfSize, center, u);
  return Easer::Ease(outCurve, center + halfSize, center, 2 - u);
}

// The clamp is needed because the curve may reach past the scale: center 95 with halfSize 10 can
// give 105, which becomes 100.
void HighChairAction::initialBar() {
  hungry = std::clamp(generateRandomPointInCurve(initialHungryCurveIn, initialHungryCurveOut, initialHungryCenter,
                                                 initialHungryHalfSize),
                      0.0f, 100.0f);
}

// ---- The appetite ----

bool HighChairAction::addGivenBonus(ObjectViewerInfo* item) {
  // Returns false for no item and for one already counted. Items with stableFeedBonus go into a
  // set that is emptied when a meal starts, so they count once a meal; the others go into a set
  // that tryToEat empties, so they count again after each spoonful.
  if (!item) return false;
  auto& given = item->stableFeedBonus ? givenStableBonuses : givenBonuses;
  return given.insert(item).second;
}

// Draws the size of the bonus from the item's own center and half size, and returns whether it was
// counted. A repeated item leaves the appetite as it was.
bool HighChairAction::addBonus(ObjectViewerInfo* item) {
  if (!addGivenBonus(item)) return false;
  const float x = generateRandomPointInCurve(bonusCurveIn, bonusCurveOut, item->feedCenter, item->feedHalfSize);
  // Only an item that is both stable and permanent adds to permanentBonuses, the floor below which
  // a spoonful cannot push the appetite.
  if (item->stableFeedBonus && item->permanentFeedBonus) permanentBonuses += x;
  else bonuses += x;
  // The appetite stops at 100, so a bonus of 20 on 90 adds only 10.
  hungry = std::min(100.0f, hungry + x);
  return true;
}

// Decides one offered spoonful and returns whether the baby ate it. The appetite drops by a random
// bite even when the spoon is refused, so each offer makes the next one harder unless a bonus
// comes between.
bool HighChairAction::tryToEat() {
  // After the last spoon the meal is over: the closing is under way.
  if (mealOver) return false;
  const float bite = generateRandomPointInCurve(eatCurveIn, eatCurveOut, eatCenter, eatHalfSize);
  const float p = random().nextFloat();
  const float before = hungry;
  // The bite never takes the appetite below the permanent bonuses: 70 less a bite of 30 is 40, but
  // 60 when permanentBonuses is 60.
  hungry = std::max(before - bite, permanentBonuses);
  // The chance uses the appetite from before this bite: at 70 the spoon is eaten when the draw is
  // below 0.7.
  const bool eaten = p < before / 100;
  if (eaten) spoons += 1;
  spoonsGiven += 1;
  // A spoonful uses up the passing bonuses; emptying the set lets the same items count again
  // before the next one.
  bonuses = 0;
  givenBonuses.clear();
  const bool won = spoons >= spoonsToWin();
  // The meal ends when the spoons run out or as soon as enough were eaten, whichever comes first.
  // mealOver is set before the closing starts, so an offer made during the delay changes nothing.
  if (spoonsGiven >= spoonsCount() || won) {
    mealOver = true;
    if (won)
      if (ObjectiveHighChair* o = objective.get()) {
        // done() has to be read before tryDone(), otherwise an objective completed by this very
        // meal could not be told from one completed earlier.
        if (!o->done()) completedObjective = true;
        o->tryDone();
      }
    stopRoutine("closing");
    startRoutine("closing", closing());
  }
  return eaten;
}

// Input is switched off for the whole delay and stays off during the way back;
// endPlayAnimation(true) switches it on again.
engine::Routine HighChairAction::closing() {
  if (InputStack* s = inputStack()) s->disableInputs({}, true, false);
  co_yield engine::WaitSeconds{goBackDelay};
  goBackToRoom();
}

// Counts the outfit once: the first dress in the list whose item has feedBonus gives its bonus,
// and further ones add nothing. The dresses are then locked until stopGame, and the listener is
// removed so that a later change does not run this again.
void HighChairAction::updateDresses() {
  if (CharacterManageDresses* d = dresses.get()) {
    for (auto& r : d->dresses) {
      CharacterDress* dress = r.get();
      ObjectViewerInfo* item = dress ? dress->info.get() : nullptr;
      if (item && item->feedBonus) {
        addBonus(item);
        break;
      }
    }
    d->locked = true;
  }
  listenToDresses(false);
}

// listening_ keeps adding and removing in pairs: a second call with the same value does nothing,
// so the listener is never added twice.
void HighChairAction::listenToDresses(bool listen) {
  CharacterManageDresses* d = dresses.get();
  if (!d || listen == listening_) return;
  listening_ = listen;
  if (listen) d->changedDresses.listeners.add(this, &HighChairAction::updateDresses);
  else d->changedDresses.listeners.remove(this, &HighChairAction::updateDresses);
}

// Uses the plate's animation as a dial, not as something that plays. play() enables the states,
// speed 0 holds them, and sample() applies the pose at once; t = 0.5 shows the middle of the clip,
// and values outside 0 to 1 are clamped.
void HighChairAction::setupPlate(float t) {
  engine::Animation* a = plate.get();
  if (!a) return;
  a->play();
  for (engine::AnimationState* s : a->states()) {
    if (!s->enabled) continue;
    s->speed = 0;
    s->setNormalizedTime(std::clamp(t, 0.0f, 1.0f));
  }
  a->sample();
}

void HighChairAction::setup(bool show) { showGame(show); }

// ---- The frame ----

void HighChairAction::startPlayAnimation(bool reverse) {
  // The meal is put away as the reversed animation begins, whereas it is set up only when the
  // forward one has ended, in endPlayAnimation.
  if (reverse) replaceCurrent(stopGame());
}

void HighChairAction::endPlayAnimation(bool reverse) {
  if (!reverse) {
    replaceCurrent(startGame());
    return;
  }
  // Undoes the disabling done in closing, now that the way back is over.
  if (InputStack* s = inputStack()) s->enableInputs();
  openBookAfterWin();
}

// Sets up a meal between two fades. The order matters: the objects are activated before the plate
// and cup are reset, and the appetite and counters are set before the dresses are looked at.
engine::Routine HighChairAction::startGame() {
  completedObjective = false, showBars = false, mealOver = false;
  // The way back waits until the meal is put away.
  if (EntryAnimation* e = playAnimation.get()) e->locked = true;
  givenStableBonuses.clear();
  co_yield startFade(true, false);

  for (auto& r : objectsToPlay)
    if (engine::Object* o = r.get()) o->setActive(true);
  removePacifiers();
  seatBaby(target.get());
  // Gives the objects just activated three frames before they are posed and reset.
  for (int i = 0; i < 3; ++i) co_yield nullptr;

  setupPlate(0);
  if (ChildAnimationOnDragWater* w = water.get()) w->reset();
  if (contractBarsAtStart) expandBars(false);
  setup(true);
  // This overwrites the appetite, so it has to come before any bonus is added.
  initialBar();
  spoons = 0, spoonsGiven = 0, bonuses = 0, permanentBonuses = 0;
  givenBonuses.clear();
  showBars = true;
  if (CharacterBase* cb = characterBase()) {
    // The dresses are looked for under the character first and under the whole child only if that
    // finds none.
    dresses = cb->object().getComponentInChildren<CharacterManageDresses>(true);
    if (!dresses)
      if (engine::Object* c = child.get()) dresses = c->getComponentInChildren<CharacterManageDresses>(true);
  }
  listenToDresses(true);
  // Comes after initialBar and the clearing of the counters, which would otherwise wipe out the
  // dress bonus: a start of 40 and a bonus of 15 make 55.
  updateDresses();
  if (CharacterBase* cb = characterBase()) {
    CharacterBase::State s = cb->state();
    s.highChair = true;
    s.highChairFeedReady = s.highChairFeedAccepted = s.highChairFeedRefused = false;
    s.highChairFeedWater = s.highChairFeedKeys = s.highChairFeedBall = false;
    cb->setState(s);
    cb->setupAnimationNow(false);
  }
  co_yield startFade(false, false);
}

// Puts back what startGame changed, in the dark between two fades: the seat, the baby's state, the
// dress lock and the objects.
engine::Routine HighChairAction::stopGame() {
  showBars = false;
  // A closing still in its delay would otherwise call goBackToRoom after the meal has been put
  // away.
  stopRoutine("closing");
  listenToDresses(false);
  co_yield startFade(true, false);

  if (EntryAnimation* e = playAnimation.get()) e->locked = false;
  seatBaby(backTarget.get());
  if (CharacterBase* cb = characterBase()) {
    CharacterBase::State s = cb->state();
    s.highChair = s.highChairFeedReady = s.highChairFeedAccepted = s.highChairFeedRefused = false;
    cb->setState(s);
    cb->goAwake(false, s);
    cb->setupAnimationNow(false);
  }
  setup(false);
  // Releases the lock that updateDresses set.
  if (CharacterManageDresses* d = dresses.get()) d->locked = false;
  for (auto& r : objectsToPlay)
    if (engine::Object* o = r.get()) o->setActive(false);
  co_yield startFade(false, false);
}

// ---- The meal display ----

void HighChairAction::layout() {
  // Sizes are fractions of the screen. On a 1000 by 600 screen, barSize 0.8 gives a width of 800
  // starting at x = 100; a 400 by 50 bar picture with heightCorrector 1 gives a height of 100, and
  // barPosition 0.9 centres it on y = 540, so it starts at 490.
  const engine::App& app = world().app();
  const float sw = static_cast<float>(app.screenWidth), sh = static_cast<float>(app.screenHeight);
  const float barW = bar ? static_cast<float>(bar->width()) : 0, barH = bar ? static_cast<float>(bar->height()) : 0;
  const float w = barSize * sw;
  // Without a bar picture the width is 0; the test avoids dividing by it and leaves a height of 0.
  const float h = barW > 0 ? w * heightCorrector * (barH / barW) : 0;
  barRect = {(1 - barSize) / 2 * sw, barPosition * sh - h / 2, w, h};
  miniSpoonRects.clear();
  // Screen pixels per picture pixel as if the bar filled the screen's width, so barSize does not
  // affect the spoon icons. With a 1000 wide screen and a 500 wide bar picture, a 50 wide icon at
  // spoonSize 0.5 is drawn 50 wide.
  const float perBar = barW > 0 ? sw / barW : 0;
  const float iconW = spoonLife ? static_cast<float>(spoonLife->width()) * perBar * spoonSize : 0;
  const float iconH = spoonLife ? spoonSize * static_cast<float>(spoonLife->height()) * perBar : 0;
  for (float x : relativeXsForMiniSpoons)
    miniSpoonRects.push_back({x * sw, barRect.y + relativeYForMiniSpoons * sh, iconW, iconH});
  // The indicator's x at full appetite: the bar's right edge less indicatorSize of the screen's
  // width. In the example above with indicatorSize 0.1, that is 400 + 400 = 800, or 900 - 100.
  indicatorMax = w / 2 + (0.5f - indicatorSize) * sw;
}

// Later pictures cover earlier ones, so the overlay has to stay last. Nothing is drawn outside a
// meal or while an object viewer is expanded.
void HighChairAction::onGUI(engine::ImmediateGui& gui) {
  if (!showBars) return;
  for (auto& r : viewers)
    if (ObjectViewer* v = r.get(); v && v->expanded()) return;
  if (bar) gui.drawTexture(barRect, bar);
  if (!spoonsNumbers.empty()) {
    // The picture's index is the number of spoonfuls eaten, held to the last picture if the count
    // goes beyond it.
    const int i = std::clamp(spoons, 0, static_cast<int>(spoonsNumbers.size()) - 1);
    if (const auto& n = spoonsNumbers[static_cast<size_t>(i)]) gui.drawTexture(barRect, n);
  }
  if (spoonLife && !miniSpoonRects.empty()) {
    // One icon goes for each spoon given, eaten or not, but the first always stays: of 5 icons, 3
    // are left after 2 spoons and 1 after 5.
    const int left = std::max(1, static_cast<int>(miniSpoonRects.size()) - spoonsGiven);
    for (int i = 0; i < left && i < static_cast<int>(miniSpoonRects.size()); ++i)
      gui.drawTexture(miniSpoonRects[static_cast<size_t>(i)], spoonLife);
  }
  if (indicator) {
    engine::Rect r = barRect;
    // Only x moves; the picture keeps the bar's size. From 100 to 800, an appetite of 50 puts it
    // at 450.
    r.x = engine::maths::lerp(barRect.x, indicatorMax, hungry / 100);
    gui.drawTexture(r, indicator);
  }
  if (overlay) gui.drawTexture(barRect, overlay);
}

// ---- Following the finger ----

void FollowFinger::begin(engine::Object& o, engine::Camera* camera, float targetSize, int layer) {
  // The resting position, scale and layer are saved before anything changes, because end()
  // restores exactly these. Calling begin again without end would save the enlarged scale as the
  // resting one.
  restPosition = o.transform().position();
  restScale = o.transform().localScale();
  if (camera) screenPosition = camera->worldToScreenPoint(restPosition);
  o.transform().setLocalScale(restScale * targetSize);
  originalLayer = o.layer();
  o.setLayer(layer);
}

// screenPosition stays as begin left it, so delta has to be the whole movement since the drag
// started, not the step since the last frame. depth is the distance from the camera at which the
// object is held.
void FollowFinger::follow(engine::Object& o, engine::Camera* camera, engine::Vec2 delta, float depth) const {
  if (!camera) return;
  o.transform().setPosition(
      camera->screenToWorldPoint({screenPosition.x + delta.x, screenPosition.y + delta.y, depth}));
}

void FollowFinger::end(engine::Object& o) const {
  o.transform().setPosition(restPosition);
  o.transform().setLocalScale(restScale);
  o.setLayer(originalLayer);
}

// ---- The spoon ----

void DropSpoon::expire() {
  // The spoon keeps a list of its drops, so a drop with a spoon is removed through it; one without
  // a spoon destroys itself.
  if (ChildAnimationOnDragSpoon* s = spoon.get()) s->removeDrop(this);
  else world().destroy(&object());
}

void ChildAnimationOnDragSpoon::describe(engine::TypeBuilder<ChildAnimationOnDragSpoon>& b) {
  b.field("faceArea", &ChildAnimationOnDragSpoon::faceArea)
      .field("plateArea", &ChildAnimationOnDragSpoon::plateArea)
      .field("child", &ChildAnimationOnDragSpoon::child)
      .field("dragCamera", &ChildAnimationOnDragSpoon::dragCamera)
      .field("targetDepth", &ChildAnimationOnDragSpoon::targetDepth)
      .field("targetSize", &ChildAnimationOnDragSpoon::targetSize)
      .field("dropMinTime", &ChildAnimationOnDragSpoon::dropMinTime)
      .field("dropMaxTime", &ChildAnimationOnDragSpoon::dropMaxTime)
      .field("foodMesh", &ChildAnimationOnDragSpoon::foodMesh)
      .field("drop", &ChildAnimationOnDragSpoon::drop)
      .field("spoonLayer", &ChildAnimationOnDragSpoon::spoonLayer)
      .field("highChair", &ChildAnimationOnDragSpoon::highChair)
      .field("sound", &ChildAnimationOnDragSpoon::sound)
      .method("destroyDrops", &ChildAnimationOnDragSpoon::destroyDrops);
}

void ChildAnimationOnDragSpoon::awake() {
  engine::checkSpan(*this, "dropMinTime", dropMinTime, 0.2f, "dropMaxTime", dropMaxTime, 1);
  if (!highChair) engine::logError(*this, "highChair: none set; a spoonful brought to the baby is never eaten");
  if (!faceArea || !plateArea)
    engine::logError(*this, std::string(!faceArea ? "faceArea" : "plateArea") +
                                ": none set; the spoon can be neither loaded nor brought to the baby");
}

// Crumbs are copies that may outlive the drag that made them, so they are destroyed with the
// spoon.
void ChildAnimationOnDragSpoon::onDestroy() { destroyDrops(); }

engine::Random& ChildAnimationOnDragSpoon::random() { return lazy(r_); }

CharacterBase* ChildAnimationOnDragSpoon::characterBase() {
  engine::Object* c = child.get();
  return c ? c->getComponentInChildren<CharacterBase>(true) : nullptr;
}

// face repeats the state's flag so that drag can see a change without asking the baby. The
// animation is not refreshed here; that is left to the caller.
void ChildAnimationOnDragSpoon::setReady(bool ready) {
  face = ready;
  if (CharacterBase* cb = characterBase())
    cb->changeState([&](CharacterBase::State& s) { s.highChairFeedReady = ready; });
}

// One drag is one spoonful: the spoon is loaded over the plate, makes the baby ready while over
// the face, and counts as offered only if released there.
void ChildAnimationOnDragSpoon::drag(const FollowingGesture::DragInfo& info) {
  if (info.ping) return;
  HighChairAction* chair = highChair.get();
  if (info.start) {
    // Going back is locked for the length of the drag; the stop branch unlocks it.
    if (BackStack* s = BackStack::getBackStack()) s->setLocked(true);
    inDrop = inPlate = false;
    started = true;
    if (engine::Renderer* food = foodMesh.get()) food->setEnabled(false);
    follow.begin(object(), dragCamera.get(), targetSize, spoonLayer);
  }
  // Ignores the rest of a drag whose start was not received, since follow would have no resting
  // values to restore.
  if (!started) return;

  const bool wasLoaded = inPlate;
  // Once loaded, the spoon stays loaded until release, even after leaving the plate.
  inPlate = inPlate || (plateArea && plateArea->drop(info.endPos) != nullptr);
  const bool over = inPlate && faceArea && faceArea->drop(info.endPos) != nullptr;
  if (inPlate && !wasLoaded) {
    if (engine::AudioSource* s = sound.get()) s->play();
    if (engine::Renderer* food = foodMesh.get()) food->setEnabled(true);
    // The plate already shows this spoonful as taken: with 1 eaten of 4 it goes to 2/4. On release
    // it is set again from the real count, so a refused spoonful goes back to 1/4.
    if (chair && chair->spoonsToWin() > 0)
      chair->setupPlate(static_cast<float>(chair->spoons + 1) / static_cast<float>(chair->spoonsToWin()));
  }
  if (over) currentPosition = info.endPos;
  // Acts only on entering or leaving the face, so the crumbs routine is not restarted on every
  // move.
  if (over != inDrop) {
    inDrop = over;
    stopRoutine("crumbs");
    if (over) startRoutine("crumbs", crumbs());
  }

  if (info.stop) {
    if (BackStack* s = BackStack::getBackStack()) s->setLocked(false);
    follow.end(object());
    started = false;
    stopRoutine("crumbs");
    // Saved before inDrop is cleared, as the offer is decided only after the drag has been tidied
    // up.
    const bool offered = inDrop;
    inDrop = false;
    setReady(false);
    if (offered && chair) {
      const bool eaten = chair->tryToEat();
      if (CharacterBase* cb = characterBase()) {
        cb->changeState([&](CharacterBase::State& s) {
          // Exactly one of the two is set, so the answer to an earlier spoon does not linger.
          s.highChairFeedAccepted = eaten;
          s.highChairFeedRefused = !eaten;
        });
        cb->setupAnimationNow(false);
      }
    }
    if (chair && chair->spoonsToWin() > 0)
      chair->setupPlate(static_cast<float>(chair->spoons) / static_cast<float>(chair->spoonsToWin()));
    if (engine::Renderer* food = foodMesh.get()) food->setEnabled(false);
    inPlate = false;
    return;
  }
  follow.follow(object(), dragCamera.get(), info.delta(), targetDepth);
  // The animation is refreshed only when the spoon enters or leaves the face, not on each move.
  if (over != face) {
    setReady(over);
    if (CharacterBase* cb = characterBase()) cb->setupAnimationNow(true);
  }
}

// Runs until drag stops it. The wait comes first, so a spoon that only brushes the face drops
// nothing, and a failed copy leads to another wait instead of a busy loop. With times 0.2 and 1, a
// draw of 0.25 waits 0.4 seconds.
engine::Routine ChildAnimationOnDragSpoon::crumbs() {
  while (true) {
    co_yield engine::WaitSeconds{between(random(), dropMinTime, dropMaxTime)};
    DropSpoon* d = addDropCopy(drops, drop.get());
    if (!d) continue;
    d->spoon = this;
    d->setupPosition(currentPosition);
  }
}

void ChildAnimationOnDragSpoon::removeDrop(DropSpoon* d) { removeDropCopy(drops, d); }

void ChildAnimationOnDragSpoon::destroyDrops() { destroyDropCopies(drops); }

// ---- The cup ----

void ChildAnimationOnDragWater::describe(engine::TypeBuilder<ChildAnimationOnDragWater>& b) {
  b.field("babyArea", &ChildAnimationOnDragWater::babyArea)
      .field("child", &ChildAnimationOnDragWater::child)
      .field("dragCamera", &ChildAnimationOnDragWater::dragCamera)
      .field("targetDepth", &ChildAnimationOnDragWater::targetDepth)
      .field("targetSize", &ChildAnimationOnDragWater::targetSize)
      .field("water", &ChildAnimationOnDragWater::water)
      .field("waterReference", &ChildAnimationOnDragWater::waterReference)
      .field("waterMinimum", &ChildAnimationOnDragWater::waterMinimum)
      .field("waterMaximum", &ChildAnimationOnDragWater::waterMaximum)
      .field("waterLevels", &ChildAnimationOnDragWater::waterLevels)
      .field("info", &ChildAnimationOnDragWater::info)
      .field("highChair", &ChildAnimationOnDragWater::highChair)
      .field("dispatcher", &ChildAnimationOnDragWater::dispatcher)
      .field("babyTransform", &ChildAnimationOnDragWater::babyTransform)
      .field("hiddenAnimations", &ChildAnimationOnDragWater::hiddenAnimations)
      .field("targetsHidden", &ChildAnimationOnDragWater::targetsHidden)
      .field("spoonLayer", &ChildAnimationOnDragWater::spoonLayer)
      .method("reset", &ChildAnimationOnDragWater::reset)
      .method("babyAnimationEnded", &ChildAnimationOnDragWater::babyAnimationEnded);
}

// waterLevels holds the surface height for each number of drinks, as a share of the way from
// waterMinimum to waterMaximum. With levels 1, 0.5 and 0, one drink puts the surface halfway; the
// index is held inside the list.
void ChildAnimationOnDragWater::placeSurface() {
  engine::Object* surface = waterReference.get();
  engine::Object* low = waterMinimum.get();
  engine::Object* high = waterMaximum.get();
  if (!surface || !low || !high || waterLevels.empty()) return;
  const float f =
      waterLevels[static_cast<size_t>(std::clamp(currentLevel, 0, static_cast<int>(waterLevels.size()) - 1))];
  const engine::Vec3 a = low->transform().position(), b = high->transform().position();
  surface->transform().setPosition(a + (b - a) * f);
}

void ChildAnimationOnDragWater::showTargets(bool shown) {
  for (auto& r : targetsHidden)
    if (engine::Renderer* t = r.get()) t->setEnabled(shown);
}

void ChildAnimationOnDragWater::reset() {
  currentLevel = 0;
  placeSurface();
  if (InputObject* i = water.get()) i->setEnabled(true);
}

// Works like the spoon's drag but needs no loading: releasing the cup over the baby is a drink if
// water is left.
void ChildAnimationOnDragWater::drag(const FollowingGesture::DragInfo& info) {
  if (info.ping) return;
  if (info.start) {
    started = true;
    inDrop = baby = false;
    follow.begin(object(), dragCamera.get(), targetSize, spoonLayer);
  }
  if (!started) return;
  inDrop = babyArea && babyArea->drop(info.endPos) != nullptr;
  // The selector is told only when the cup enters or leaves the baby's area; a release inside it
  // withdraws the selection further down.
  if (inDrop != baby) {
    baby = inDrop;
    if (AreaSelector* d = dispatcher.get()) d->selectArea(baby, babyTransform.get());
  }
  if (!info.stop) {
    follow.follow(object(), dragCamera.get(), info.delta(), targetDepth);
    return;
  }
  started = false;
  follow.end(object());
  if (baby)
    if (AreaSelector* d = dispatcher.get()) d->selectArea(false, babyTransform.get());
  // Worked out before the flags are cleared on the next line.
  const bool drink = baby && waterLeft();
  baby = inDrop = false;
  if (!drink) return;
  currentLevel += 1;
  placeSurface();
  // The cup cannot be dragged again until babyAnimationEnded reports one of hiddenAnimations.
  if (InputObject* i = water.get()) i->setEnabled(false);
  // The result is ignored: a drink whose bonus was already counted still uses water and plays its
  // animation.
  if (HighChairAction* chair = highChair.get()) chair->addBonus(this->info.get());
  if (engine::Object* c = child.get())
    if (CharacterBase* cb = c->getComponentInChildren<CharacterBase>(true)) {
      cb->changeState([](CharacterBase::State& s) { s.highChairFeedWater = true; });
      cb->setupAnimationNow(false);
    }
  showTargets(false);
}

void ChildAnimationOnDragWater::babyAnimationEnded(const std::string& animationName) {
  // Other animations end during the meal too; only the listed ones bring back the hidden targets,
  // and the cup only if water is left.
  if (std::find(hiddenAnimations.begin(), hiddenAnimations.end(), animationName) == hiddenAnimations.end()) return;
  showTargets(true);
  if (InputObject* i = water.get()) i->setEnabled(waterLeft());
}

// ---- The toy ----

void FeedGame::describe(engine::TypeBuilder<FeedGame>& b) {
  b.field("baby", &FeedGame::baby)
      .field("highChairAction", &FeedGame::highChairAction)
      .field("objectViewerInfo", &FeedGame::objectViewerInfo)
      .field("gameType", &FeedGame::gameType);
}

void FeedGame::start(SlotPositioningGames*) {
  if (engine::Object* b = baby.get())
    if (CharacterBase* cb = b->getComponentInChildren<CharacterBase>(true)) {
      cb->changeState([&](CharacterBase::State& s) {
        switch (gameType) {
          case GameType::Ball: s.highChairFeedBall = true; break;
          case GameType::Keys: s.highChairFeedKeys = true; break;
          case GameType::Rattle01: s.highChairFeedRattle01 = true; break;
          case GameType::Rattle02: s.highChairFeedRattle02 = true; break;
          case GameType::Car: s.highChairFeedCar = true; break;
        }
      });
    }
  // The bonus does not depend on the baby being found, and addBonus keeps a toy played with
  // repeatedly from counting each time.
  if (HighChairAction* chair = highChairAction.get()) chair->addBonus(objectViewerInfo.get());
}

}  // namespace game
