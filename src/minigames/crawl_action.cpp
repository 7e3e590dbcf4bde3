/*
 * Runs one crawl from fade to fade. When the entry ends, startGame() seats the baby, switches the
 * game on and starts animate(), which moves the path clip by hand each frame, holds it at every
 * fall until a drag ends, and hands the position to winChecks(). Meanwhile onGUI() draws the bar
 * from that same position and watches the time limit. Both ways of closing test and clear
 * canGoBack, so only the first takes effect. On the way out stopGame() clears the crawl state and
 * moves the baby to its return place.
 */
#include "minigames/crawl_action.h"

#include <algorithm>

#include "care/objective_crawling.h"
#include "engine/animation/animation.h"
#include "engine/app.h"
#include "engine/component_log.h"
#include "engine/world.h"
#include "input/input_specialization.h"
#include "input/input_stack.h"

namespace game {

void CrawlDragAction::describe(engine::TypeBuilder<CrawlDragAction>& b) {
  b.field("currentAction", &CrawlDragAction::currentAction).field("completedAction", &CrawlDragAction::completedAction);
}

// A stop counts only if a ping came since animate() last cleared the two flags, so the tail of an
// older drag does not get the baby up.
void CrawlDragAction::drag(const DragGesture::DragInfo& info) {
  if (info.ping) currentAction = true;
  else if (info.stop && currentAction) completedAction = true;
}

void CrawlAction::describe(engine::TypeBuilder<CrawlAction>& b) {
  b.field("targets", &CrawlAction::targets)
      .field("objective", &CrawlAction::objective)
      .field("animationName", &CrawlAction::animationName)
      .field("anim", &CrawlAction::anim)
      .field("initialWait", &CrawlAction::initialWait)
      .field("bar", &CrawlAction::bar)
      .field("babyIndicator", &CrawlAction::babyIndicator)
      .field("timeIndicator", &CrawlAction::timeIndicator)
      .field("barSize", &CrawlAction::barSize)
      .field("barPosition", &CrawlAction::barPosition)
      .field("realIndicatorWidthStartMultiplier", &CrawlAction::realIndicatorWidthStartMultiplier)
      .field("realIndicatorWidthStopMultiplier", &CrawlAction::realIndicatorWidthStopMultiplier)
      .field("gameLength", &CrawlAction::gameLength)
      .field("minimumInitialWaitForFalling", &CrawlAction::minimumInitialWaitForFalling)
      .field("maximumInitialWaitForFalling", &CrawlAction::maximumInitialWaitForFalling)
      .field("minimumWaitForFalling", &CrawlAction::minimumWaitForFalling)
      .field("maximumWaitForFalling", &CrawlAction::maximumWaitForFalling)
      .field("minimumFallings", &CrawlAction::minimumFallings)
      .field("maximumFallings", &CrawlAction::maximumFallings)
      .field("maximumFallingsPerTime", &CrawlAction::maximumFallingsPerTime)
      .field("gamePartLength", &CrawlAction::gamePartLength)
      .field("gameFallPartLength", &CrawlAction::gameFallPartLength)
      .field("gameBarLength", &CrawlAction::gameBarLength)
      .field("gameFinishPartLength", &CrawlAction::gameFinishPartLength)
      .field("firstFallingWaitTime", &CrawlAction::firstFallingWaitTime)
      .field("nextFallingWaitTime", &CrawlAction::nextFallingWaitTime)
      .field("restartWait", &CrawlAction::restartWait)
      .field("waitAtEnd", &CrawlAction::waitAtEnd)
      .field("speed", &CrawlAction::speed)
      .field("interpolationSpace", &CrawlAction::interpolationSpace)
      .field("interpolationTime", &CrawlAction::interpolationTime)
      .field("action", &CrawlAction::action)
      .field("input", &CrawlAction::input)
      .field("objectsDataString", &CrawlAction::objectsDataString)
      .field("terminateSlides", &CrawlAction::terminateSlides)
      .method("startPlayAnimationUse", &CrawlAction::startPlayAnimationUse)
      .method("endPlayAnimationUse", &CrawlAction::endPlayAnimationUse)
      .method("setup", &CrawlAction::setup)
      .routine("animate", &CrawlAction::animate)
      .routine("goBackLater", &CrawlAction::goBackLater);
}

void CrawlAction::awake() {
  MinigameController::awake();
  if (targets.empty()) engine::logError(*this, "targets: no seat set; the baby stays where it is during the game");
  if (!anim) engine::logError(*this, "anim: none set; the baby does not move along the path");
  if (!action) engine::logError(*this, "action: no drag receiver set; a fallen baby gets up without a drag");
  layoutBar();
}

// ---- The time bar ----

namespace {

// Width over height as a whole number, the way the bar's pictures are sized (0 without a picture).
int aspect(const std::shared_ptr<engine::Texture>& t) { return t && t->height() > 0 ? t->width() / t->height() : 0; }

}  // namespace

void CrawlAction::layoutBar() {
  const engine::App& app = world().app();
  const float sw = static_cast<float>(app.screenWidth), sh = static_cast<float>(app.screenHeight);
  const float h = barSize * sh;
  // The aspect is cut to a whole number: a 1000 by 128 picture gives 7, so a bar 60 pixels high is
  // 420 wide.
  const float w = h * static_cast<float>(aspect(bar));
  barRect = {sw / 2 - w / 2, barPosition * sh - h / 2, w, h};
  const float wi = h * static_cast<float>(aspect(babyIndicator));
  indicatorRect = {sw / 2, barRect.y, wi, h};
  const float ri = babyIndicator && babyIndicator->height() > 0
                       ? h / static_cast<float>(babyIndicator->height()) * static_cast<float>(babyIndicator->width())
                       : 0;
  // These are the limits for an indicator's left edge. With sw 1000, w 800, ri 100 and multipliers
  // 0 and 1, it runs from 500 - 400 = 100 to 500 + 350 = 850.
  indicatorMinX = sw / 2 - (w - ri * realIndicatorWidthStartMultiplier) / 2;
  indicatorMaxX = sw / 2 + (w - ri * realIndicatorWidthStopMultiplier) / 2;
}

void CrawlAction::onGUI(engine::ImmediateGui& gui) {
  if (!showBars) return;
  const double now = world().time();
  const float babyX =
      engine::maths::lerp(indicatorMinX, indicatorMaxX, gameBarLength > 0 ? currentPosition / gameBarLength : 1);
  // Until gameStarted is set, startTimeOfGame does not belong to this game, so the time indicator
  // rests at the left end.
  const float timeX = gameStarted ? engine::maths::lerp(indicatorMinX, indicatorMaxX,
                                                        static_cast<float>((now - startTimeOfGame) / gameLength))
                                  : indicatorMinX;
  if (bar) gui.drawTexture(barRect, bar);
  if (babyIndicator)
    gui.drawTexture({babyX, indicatorRect.y, indicatorRect.width, indicatorRect.height}, babyIndicator);
  if (timeIndicator)
    gui.drawTexture({timeX, indicatorRect.y, indicatorRect.width, indicatorRect.height}, timeIndicator);
  // The time is up: the game closes at once, without a win.
  if (canGoBack && gameStarted && now - startTimeOfGame > gameLength) {
    // Cleared first, so the next GUI pass does not go back again and winChecks() can no longer
    // count a win.
    canGoBack = false;
    stopRoutine("goBackLater");
    goBackToRoom();
  }
}

// ---- The frame ----

void CrawlAction::startPlayAnimationUse(bool reverse) {
  stopRoutine("animate");
  if (!reverse) return;
  // A closing wait left running would send the entry back a second time, after the player has left.
  stopRoutine("goBackLater");
  replaceCurrent(stopGame());
}

void CrawlAction::endPlayAnimationUse(bool reverse) {
  if (reverse) {
    if (InputStack* s = inputStack()) s->enableInputs();
    openBookAfterWin();
    return;
  }
  // The entry has just switched every input back on: only the game's inputs, and no back key.
  narrowInputs(false);
  replaceCurrent(startGame());
}

void CrawlAction::setup(bool show) {
  showGame(show);
  if (InputSpecialization* i = input.get()) i->setEnabled(show);
}

engine::Routine CrawlAction::startGame() {
  stopRoutine("goBackLater");
  // Everything the last game left behind is reset before the first fade; canGoBack turns true here
  // and arms both the win and the time limit.
  ended = false, gameStarted = false, showBars = false, canGoBack = true, success = false;
  removePacifiers();
  co_yield startFade(true, false);
  // The upper bound of next() is excluded, so the index stays within the list. Seat and game
  // objects change between the two fades.
  if (!targets.empty()) seatBaby(targets[static_cast<size_t>(r.next(0, static_cast<int>(targets.size())))].get());
  expandBars(false);
  setup(true);
  stopRoutine("animate");
  // Started under a name so that leaving can stop it. It runs alongside the fade below, which is
  // why its first wait includes fadeTime.
  startRoutine("animate", animate());
  co_yield startFade(false, false);
}

engine::Routine CrawlAction::stopGame() {
  // ended has to be set along with showBars, because the loop in animate() writes showBars from it
  // and would otherwise show the bar again.
  showBars = false, ended = true, gameStarted = false;
  co_yield startFade(true, false);
  stopRoutine("animate");
  changeState(false, false, false, false);
  seatBaby(backTarget.get());
  if (CharacterBase* cb = characterBase()) {
    CharacterBase::State s = cb->state();
    s.dressing = false;
    cb->goAwake(false, s);
    cb->setupAnimationNow(false);
  }
  expandBars(true);
  setup(false);
  co_yield startFade(false, false);
}

// ---- The baby ----

void CrawlAction::changeState(bool crawling, bool crawlingUp, bool crawlingDown, bool crawlingStop) {
  CharacterBase* cb = characterBase();
  if (!cb) return;
  // At most one of the down, up and up-down flags is set: up and down passed together give only
  // crawlingUpDown.
  cb->changeState([&](CharacterBase::State& s) {
    s.crawling = crawling;
    s.crawlingDown = crawlingDown && !crawlingUp;
    s.crawlingUp = crawlingUp && !crawlingDown;
    s.crawlingUpDown = crawlingUp && crawlingDown;
    s.crawlingStop = crawlingStop;
  });
}

engine::Routine CrawlAction::changeState(float time, bool crawling, bool crawlingUp, bool crawlingDown,
                                         bool crawlingStop) {
  changeState(crawling, crawlingUp, crawlingDown, crawlingStop);
  // The flags are written before the first yield; a time of 0 returns without waiting a frame.
  const double start = world().time();
  while (world().time() - start < time) co_yield nullptr;
}

float CrawlAction::interpolate(float t) const {
  const float T = interpolationTime, S = interpolationSpace;
  // The cubic meets the straight line at t = T with value S and slope 1, so there is no jerk. With
  // T = 2 and S = 1 it is t * t / 4: 0.25 at t = 1 and 1 at t = 2, then t - 1 from there on. A T
  // of 0 never enters this branch, which divides by T.
  if (t < T) return t * t * t * (T - 2 * S) / (T * T * T) + t * t * (3 * S - T) / (T * T);
  return t - (T - S);
}

// ---- The path ----

engine::AnimationState* CrawlAction::pathState() {
  engine::Animation* a = anim.get();
  return a ? a->state(animationName) : nullptr;
}

void CrawlAction::drawFallPoints(float length) {
  fallPoints.clear();
  float p =
      minimumInitialWaitForFalling + (maximumInitialWaitForFalling - minimumInitialWaitForFalling) * r.nextFloat();
  // With a 100 second clip and gameFallPartLength 0.9, points are laid down while they are below
  // 90 seconds. The waits between points must be above zero, or the loop does not end.
  while (p < length * gameFallPartLength) {
    fallPoints.push_back({p, 1});
    p += minimumWaitForFalling + (maximumWaitForFalling - minimumWaitForFalling) * r.nextFloat();
  }
  // Each point already holds one fall, so only the rest is shared out. With 5 points and a total
  // of 12, 7 more are spread, at most 2 per point when the limit is 3. With 3 points only 6 more
  // fit and the loop stops at 9 falls. If there are more points than the total, all of them stay.
  const int total = r.next(minimumFallings, maximumFallings);
  std::vector<size_t> open;
  for (size_t i = 0; i < fallPoints.size(); ++i)
    if (fallPoints[i].falls < maximumFallingsPerTime) open.push_back(i);
  for (int extra = total - static_cast<int>(fallPoints.size()); extra > 0 && !open.empty(); --extra) {
    const size_t pick = static_cast<size_t>(r.next(0, static_cast<int>(open.size())));
    FallPoint& f = fallPoints[open[pick]];
    // A full point leaves the list, so every later draw lands on one that can still take a fall.
    if (++f.falls >= maximumFallingsPerTime) open.erase(open.begin() + static_cast<std::ptrdiff_t>(pick));
  }
}

void CrawlAction::winChecks(float position) {
  // Once the game is closing or its time is up, nothing more is counted. gameFinishPartLength
  // should therefore not be below gamePartLength, or the game can close before the win is reached.
  if (!canGoBack) return;
  // This runs every frame past the mark; success keeps the win to a single count.
  if (position >= gamePartLength && !success) {
    success = true;
    if (ObjectiveCrawling* o = objective.get()) {
      // Compared before tryDone(), so the test sees the day's count as it stood before this win.
      if (o->timesInTheDay < o->numberOfRunsToCompleteObjective) completedObjective = true;
      o->tryDone();
    }
  }
  if (position >= gameFinishPartLength) {
    stopRoutine("goBackLater");
    startRoutine("goBackLater", goBackLater());
  }
}

engine::Routine CrawlAction::animate() {
  engine::AnimationState* path = pathState();
  if (!path) {
    engine::logError(*this, "animationName: no clip \"" + animationName + "\" on anim; the baby cannot crawl");
    co_return;
  }
  engine::Animation* a = anim.get();
  // The clip must not advance by itself: the loop below sets its time every frame.
  path->speed = 0;
  path->time = 0;
  a->play(animationName);
  a->sample();
  currentPosition = 0;
  drawFallPoints(path->length());

  showBars = true;
  changeState(true, false, false, true);  // waiting on all fours
  if (CharacterBase* cb = characterBase()) cb->setupAnimationNow(false);
  co_yield engine::WaitSeconds{initialWait + fadeTime};

  // Set before gameStarted, which lets onGUI() measure from it. The initial wait is not charged to
  // the player's time.
  startTimeOfGame = world().time();
  gameStarted = true;
  changeState(true, false, false, false);
  double crawlStart = world().time();
  size_t next = 0;
  float done = 0;
  // The loop has no end of its own: it runs until the routine is stopped or the path clip is gone.
  for (;;) {
    // The animation state may be gone if the clip was removed meanwhile.
    path = pathState();
    if (!path) co_return;
    int falls = 0;
    // done is the share of the path where this stretch of crawling began. The easing is applied to
    // seconds times speed, not to seconds: with speed 0.01 and both easing values 1, 50 seconds
    // give interpolate(0.5) = 0.375 of the path.
    path->setNormalizedTime(done + interpolate(static_cast<float>((world().time() - crawlStart) * speed)));
    if (next < fallPoints.size() && path->time > fallPoints[next].time) {
      falls = fallPoints[next].falls;
      // A frame may overshoot the point, so the clip is set back to fall exactly there. If the
      // frame also passed the following point, that one is met after the baby crawls on from here.
      path->time = fallPoints[next].time;
      ++next;
    }
    a->sample();
    currentPosition = path->normalizedTime();
    showBars = !ended;
    if (falls > 0) {
      for (int i = 0; i < falls; ++i) {
        // The first fall of a point, then each further one (falling again from half up).
        if (i == 0) co_yield changeState(firstFallingWaitTime, true, false, true, false);
        else co_yield changeState(nextFallingWaitTime, true, true, true, false);
        CrawlDragAction* drag = action.get();
        if (!drag) continue;
        // Cleared only after the fall's wait, so a drag finished during the fall does not count.
        // The wait below has no limit of its own and the game's time keeps running; it also ends
        // if the receiver disappears.
        drag->currentAction = false;
        drag->completedAction = false;
        while (action && !action->completedAction) co_yield nullptr;
      }
      co_yield changeState(restartWait, true, true, false, false);  // getting up
      path = pathState();
      if (!path) co_return;
      // The crawl clock restarts so that time spent lying down does not move the baby. After a
      // fall at 0.3 of the path, done is 0.3 and the easing begins again from rest.
      crawlStart = world().time();
      done = path->normalizedTime();
    }
    winChecks(path->normalizedTime());
    co_yield nullptr;
  }
}

engine::Routine CrawlAction::goBackLater() {
  // Cleared before the wait, so running out of time in onGUI() cannot send the player back as
  // well.
  canGoBack = false;
  co_yield engine::WaitSeconds{waitAtEnd};
  goBackToRoom();
}

}  // namespace game
