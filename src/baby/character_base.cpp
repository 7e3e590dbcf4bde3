/*
 * Keeps the record of a baby's state and turns its changes into clip choices, while two randomly
 * spaced timers decide crying and sleeping. A full write goes through setState: store, interface,
 * clip selection, then stateChanged. On each timer a decision writes the record, recopies the
 * defaults and plans the next decision, so doChangeCry and setupCry call each other in turn, as do
 * doChangeSleep and setupSleep. No clip is selected until both initialize and startSetup have been
 * called and the component is active; initAll then runs once.
 */
#include "baby/character_base.h"

#include <string>
#include <utility>

#include "baby/animation_boolean.h"
#include "baby/character.h"
#include "baby/character_complex_animation.h"
#include "baby/character_nursery_movements.h"
#include "baby/character_state_viewer.h"
#include "baby/generate_children.h"
#include "care/quilt_state.h"
#include "controls/gui_info.h"
#include "engine/component_log.h"
#include "engine/configured_check.h"

namespace game {

namespace {
constexpr const char* kDoChangeCry = "doChangeCry";
constexpr const char* kDoChangeSleep = "doChangeSleep";
constexpr const char* kSetupStopCry = "setupStopCry";
constexpr const char* kCanCryAtNextFrame = "canCryAtNextFrame";
constexpr const char* kSleepRescan = "setupSleepRescan";

// These flags last for one restart: updateState clears them after the clip has been chosen.
void clearOneShots(CharacterBase::State& s) {
  s.highChairFeedAccepted = s.highChairFeedRefused = s.highChairFeedWater = s.highChairFeedKeys = false;
  s.highChairFeedBall = s.highChairFeedRattle01 = s.highChairFeedRattle02 = s.highChairFeedCar = false;
}
}  // namespace

void CharacterBase::describe(engine::TypeBuilder<CharacterBase>& b) {
  b.field("stateViewer", &CharacterBase::stateViewer)
      .field("startDay", &CharacterBase::startDay)
      .field("stopDay", &CharacterBase::stopDay)
      .field("startNight", &CharacterBase::startNight)
      .field("stopNight", &CharacterBase::stopNight)
      .field("resetAtNext", &CharacterBase::resetAtNext)
      .field("defaultTransitionTime", &CharacterBase::defaultTransitionTime)
      .field("defaultImmediateCry", &CharacterBase::defaultImmediateCry)
      .field("defaultMinWaitCry", &CharacterBase::defaultMinWaitCry)
      .field("defaultMaxWaitCry", &CharacterBase::defaultMaxWaitCry)
      .field("defaultMinCry", &CharacterBase::defaultMinCry)
      .field("defaultMaxCry", &CharacterBase::defaultMaxCry)
      .field("defaultMinCryAfterPause", &CharacterBase::defaultMinCryAfterPause)
      .field("defaultMaxCryAfterPause", &CharacterBase::defaultMaxCryAfterPause)
      .field("defaultMaxSleepingTollerance", &CharacterBase::defaultMaxSleepingTollerance)
      .field("defaultMinSleepingAfterPause", &CharacterBase::defaultMinSleepingAfterPause)
      .field("defaultMaxSleepingAfterPause", &CharacterBase::defaultMaxSleepingAfterPause)
      .field("currentDaySleepingMin", &CharacterBase::currentDaySleepingMin)
      .field("currentDaySleepingMax", &CharacterBase::currentDaySleepingMax)
      .field("setupSleepRescanTime", &CharacterBase::setupSleepRescanTime)
      .field("canChangeCryAutomatically", &CharacterBase::canChangeCryAutomatically)
      .field("quiltState", &CharacterBase::quiltState)
      .field("generateChildren", &CharacterBase::generateChildren)
      .field("guiInfo", &CharacterBase::guiInfo)
      .field("nurseryMovements", &CharacterBase::nurseryMovements)
      .field("baseAnimation", &CharacterBase::baseAnimation)
      .field("skipReset", &CharacterBase::skipReset)
      .field("startCryAfterSleeping", &CharacterBase::startCryAfterSleeping)
      .method("doChangeCry", &CharacterBase::doChangeCry)
      .method("doChangeSleep", &CharacterBase::doChangeSleep)
      .method("setupStopCry", &CharacterBase::setupStopCry)
      .method("setupCryFast", &CharacterBase::setupCryFast)
      .method("setupSleepFast", &CharacterBase::setupSleepFast)
      .method("canCryNow", static_cast<void (CharacterBase::*)()>(&CharacterBase::canCryNow))
      .method("stopCry", static_cast<void (CharacterBase::*)()>(&CharacterBase::stopCry))
      .method("canStartCry", &CharacterBase::canStartCry)
      .method("cancelStopCry", &CharacterBase::cancelStopCry)
      .method("sleepNow", &CharacterBase::sleepNow)
      .method("exitSleepNow", &CharacterBase::exitSleepNow)
      .method("setupIllness", &CharacterBase::setupIllness)
      .method("updateCollections", &CharacterBase::updateCollections)
      .method("requestAnimation", &CharacterBase::requestAnimation)
      .method("resetAnimationState", &CharacterBase::resetAnimationState);
}

// ---- The record ----

void CharacterBase::store(const State& s) {
  old_ = current_;
  current_ = s;
  // A caller cannot set terminated, nor quiltUp while a quilt is linked, since both are
  // overwritten after the copy.
  current_.terminated = false;
  if (QuiltState* q = quiltState.get()) current_.quiltUp = !q->expanded();
  if (CharacterStateViewer* viewer = stateViewer.get()) viewer->show(current_);
}

void CharacterBase::setBaseState(const State& s) { store(s); }

// Selects a clip but neither updates the interface nor raises stateChanged; setBaseState leaves
// out the selection too.
void CharacterBase::setFastState(const State& s) {
  store(s);
  tryUpdateState();
}

void CharacterBase::setState(const State& s) {
  store(s);
  mirrorToInterface(true);
  // Uncovering the baby ends a forced nap, unless the baby was being held. The nap's end then changes the
  // record directly, so this write re-selects the clip once.
  if (!s.quiltUp && sleepNowActived && !old_.hugging) {
    bool was = directSleepWrite_;
    // With this flag doChangeSleep assigns current_ itself instead of coming back through
    // setState. The former value is restored afterwards, so an enclosing direct write keeps its
    // setting.
    directSleepWrite_ = true;
    exitSleepNow();
    directSleepWrite_ = was;
  }
  tryUpdateState();
  stateChanged.raise();
}

void CharacterBase::tryUpdateState() {
  if (AnimationBoolean::staticEvaluation(false, skipReset.get(), this)) {
    // The clip in progress goes on; the graph hears of the change.
    if (CharacterComplexAnimation* root = baseAnimation.get()) root->broadcastMessage("animationSameWithStateChanged");
    return;
  }
  updateState(true);
}

// Selects a clip in one of two ways. A restart resets the graph and cuts the running clip; a
// request marks the record terminated and appends the graph's choice behind it. Before initAll, or
// while inactive, nothing happens.
void CharacterBase::updateState(bool restart) {
  if (!initialized_ || !isActiveAndEnabled()) return;
  // The request that a restart's own clip end makes stays a request: with resetAtNext it would restart
  // again, and again, without end.
  restart = restart || (resetAtNext && !restarting_);
  CharacterComplexAnimation* root = baseAnimation.get();
  if (restart) {
    if (root) root->reset();
  } else {
    current_.terminated = true;
  }
  // During initAll the mark must survive for the first clip to be chosen by it; the next selection
  // clears it.
  if (!firstSetup_) current_.firstAnimation = false;
  if (root) root->broadcastMessage("animationChange");
  if (onSelectClip) onSelectClip(restart);
  if (Character* c = character.get()) {
    if (restart) {
      // Ends the clip in progress; with nothing queued behind it this comes back here as a request.
      const bool was = restarting_;
      restarting_ = true;
      c->changeAnimationInStack();
      restarting_ = was;
    } else {
      const std::string* next = root ? root->getAnimation() : nullptr;
      c->appendAnimationOnce(next ? *next : std::string(), currentTransitionTime, 0, false);
    }
  }
  // A transition time set for one selection, such as the 0 from setupAnimationNow, does not carry
  // over.
  currentTransitionTime = defaultTransitionTime;
  // Counts requests, not restarts, and only after the choice: touched = 2 is seen as 2 and then 1
  // by two requests, and as 0 by the third.
  if (!restart && current_.touched >= 1) --current_.touched;
  if (restart) clearOneShots(current_);
}

void CharacterBase::requestAnimation() {
  if (initialized_ && isActiveAndEnabled()) updateState(false);
}

void CharacterBase::setupAnimationNow(bool fade) {
  Character* c = character.get();
  if (!c) return;
  if (!fade) currentTransitionTime = 0;
  c->emptyAnimationStack();
}

void CharacterBase::resetAnimationState() { clearOneShots(current_); }

// ---- Crying ----

float CharacterBase::range(float min, float max) { return min + (max - min) * static_cast<float>(random.nextDouble()); }

bool CharacterBase::canCry() const { return canCry_ && !current_.sleeping && blockCry <= 0; }

// The count must be exactly 0, so each stopCry needs one matching canStartCry.
bool CharacterBase::cryCondition() const { return shouldCry_ && canCry() && stopCryNumber == 0; }

void CharacterBase::setCanCry(bool value) {
  canCry_ = value;
  changeCry(range(currentMinCryAfterPause, currentMaxCryAfterPause));
}

void CharacterBase::setShouldCry(bool value) {
  shouldCry_ = value;
  changeCry(range(currentMinCryAfterPause, currentMaxCryAfterPause));
}

// A negative delay decides within this call, while 0 still goes through the timer. With
// canChangeCryAutomatically off, even a negative one does nothing.
void CharacterBase::changeCry(float t) {
  if (!canChangeCryAutomatically) return;
  if (t < 0) doChangeCry();
  else invokeReplacing(kDoChangeCry, t, [this] { doChangeCry(); });
}

// Plans the end of the current period. While crying is wanted and allowed, the next decision is
// for quiet and comes after the cry span. Otherwise it comes after the wait span and asks for
// crying, unless crying is stopped or forbidden or the schedule wants sleep. With a cry span of 10
// to 30, a draw of 0.25 gives a delay of 15.
void CharacterBase::setupCry() {
  if (!generateChildren || crySetup_) return;
  crySetup_ = true;
  if (firstSetupCry_) {
    // The first decision arms the next period itself, so the guard must not refuse it.
    crySetup_ = false;
    changeCry(-1);
    return;
  }
  bool should = shouldCry_ && canCry();
  float delay;
  if (should) {
    nextShouldCry_ = false;
    delay = range(currentMinCry, currentMaxCry);
  } else {
    nextShouldCry_ = canCry() && stopCryNumber == 0 && !currentSleep();
    delay = range(currentMinWaitCry, currentMaxWaitCry);
  }
  changeCry(delay);
  crySetup_ = false;
}

// Turns the planned wish into the record. The first call instead draws for immediate crying, and
// writes even when nothing changed.
void CharacterBase::doChangeCry() {
  bool first = firstSetupCry_;
  if (first) canCryNow(true);
  else setShouldCry(nextShouldCry_);
  bool cry = cryCondition();
  if (cry != current_.crying || first) {
    State s = state();
    s.crying = cry;
    setState(s);
  }
  // Cleared before setupCry, which would otherwise decide again at once, without end.
  firstSetupCry_ = false;
  copyCryDefaults();
  // Its delay replaces the timer that setShouldCry armed on the way here.
  setupCry();
}

void CharacterBase::copyCryDefaults() {
  engine::checkSpan(*this, "defaultMinWaitCry", defaultMinWaitCry, kMinWaitCry, "defaultMaxWaitCry", defaultMaxWaitCry,
                    kMaxWaitCry);
  engine::checkSpan(*this, "defaultMinCry", defaultMinCry, kMinCry, "defaultMaxCry", defaultMaxCry, kMaxCry);
  engine::checkSpan(*this, "defaultMinCryAfterPause", defaultMinCryAfterPause, kMinAfterPause,
                    "defaultMaxCryAfterPause", defaultMaxCryAfterPause, kMaxAfterPause);
  currentImmediateCry = defaultImmediateCry;
  currentMinWaitCry = defaultMinWaitCry;
  currentMaxWaitCry = defaultMaxWaitCry;
  currentMinCry = defaultMinCry;
  currentMaxCry = defaultMaxCry;
  currentMinCryAfterPause = defaultMinCryAfterPause;
  currentMaxCryAfterPause = defaultMaxCryAfterPause;
}

// Starts crying by chance: with currentImmediateCry at 0.3 a draw of 0.2 does and 0.5 does not.
// fast leaves out the immediate decision for doChangeCry, which is already making it.
void CharacterBase::canCryNow(bool fast) {
  if (currentImmediateCry <= 0) return;
  float u = static_cast<float>(random.nextDouble());
  if (u < currentImmediateCry && !current_.crying && canCry()) {
    setShouldCry(true);
    if (!fast) changeCry(-1);
  }
}

// Only the first stop waits, and its action runs when the timer fires. Later ones raise the count
// and run their action at once, even while the first is still waiting.
void CharacterBase::stopCry(float min, float max, Action whenStopCry) {
  if (stopCryNumber++ <= 0) {
    stopCryAction_ = std::move(whenStopCry);
    invokeReplacing(kSetupStopCry, range(min, max), [this] { setupStopCry(); });
  } else if (whenStopCry) {
    whenStopCry();
  }
}

void CharacterBase::stopCry() {
  if (stopCryNumber++ <= 0) setupStopCry();
}

void CharacterBase::setupStopCry() {
  if (stopCryAction_) {
    // Moved out and cleared before the call, so that an action which registers a new one does not
    // have it wiped.
    Action action = std::move(stopCryAction_);
    stopCryAction_ = nullptr;
    action();
  }
  setCanCry(false);
  setShouldCry(false);
  // The timer re-armed by the two setters will read this wish, so it must no longer ask for
  // crying.
  nextShouldCry_ = false;
  if (current_.crying) {
    State s = state();
    s.crying = false;
    setState(s);
  }
  // A release that came earlier must not allow crying again.
  stopRoutine(kCanCryAtNextFrame);
}

// Releases one stop, and only the last release acts. After two stops the count goes 2, 1, 0; at 0
// a stop still waiting is dropped together with its action.
void CharacterBase::canStartCry() {
  if (--stopCryNumber > 0) return;
  cancelInvoke(kSetupStopCry);
  stopCryAction_ = nullptr;
  if (current_.crying) return;  // it simply goes on crying
  stopRoutine(kCanCryAtNextFrame);
  // Permission returns a frame later, so a new stop in the same frame can still cancel it through
  // setupStopCry.
  startRoutine(kCanCryAtNextFrame, canCryAtNextFrame());
  setShouldCry(false);
}

engine::Routine CharacterBase::canCryAtNextFrame() {
  co_yield nullptr;
  setCanCry(true);
}

// Drops only the waiting timer: the count stays raised, so canStartCry is still due.
void CharacterBase::cancelStopCry() { cancelInvoke(kSetupStopCry); }

// ---- Sleeping ----

bool CharacterBase::currentSleep() const {
  // Without a room clock there is no schedule: the baby sleeps only when made to.
  bool inWindow = true;
  if (GenerateChildren* clock = generateChildren.get())
    inWindow = clock->inTime(startDay, stopDay) || clock->inTime(startNight, stopNight);
  // The windows are the hours awake: outside both the baby sleeps, inside one only when
  // currentSleeping_ asks for it. canSleep() overrules either.
  return (!inWindow || currentSleeping_) && canSleep();
}

void CharacterBase::setCanSleep(bool value) {
  canSleep_ = value;
  changeSleep(range(currentMinSleepingAfterPause, currentMaxSleepingAfterPause));
}

// A negative delay decides now. Otherwise a pending change can only be brought forward: with 30
// pending, 10 replaces it and 50 is dropped, unless force is set. sleepTime_ holds the delay as
// asked for, not the time left.
void CharacterBase::changeSleep(float t, bool force) {
  goChangeSleep_ = true;
  if (t < 0) {
    sleepTime_ = -1;
    cancelInvoke(kDoChangeSleep);
    doChangeSleep();
  } else if (t < sleepTime_ || sleepTime_ < 0 || force) {
    sleepTime_ = t;
    invokeReplacing(kDoChangeSleep, t, [this] { doChangeSleep(); });
  }
}

void CharacterBase::doChangeSleep() {
  goChangeSleep_ = false;
  sleepTime_ = -1;  // nothing is pending any more: later changes of any delay may be scheduled
  // A decision made outside sleepNow ends the nap, whether its timer ran out or exitSleepNow cut
  // it short.
  if (!inSleepNow_) sleepNowActived = false;
  bool now = currentSleep() || inSleepNow_;
  if (!now && current_.sleeping) {
    // Waking: the cry timer plans a quiet period while the record still shows the baby asleep.
    setupCry();
    if (AnimationBoolean::staticEvaluation(false, startCryAfterSleeping.get(), this)) canCryNow();
  }
  if (now != current_.sleeping || firstSetupSleep_) {
    State s = state();
    s.sleeping = now;
    if (now) s.crying = false;
    // The direct assignment bypasses store and setState, so old_ is kept and no clip is selected
    // here.
    if (skipStateUpdate || directSleepWrite_) current_ = s;
    else setState(s);
  }
  if (QuiltState* q = quiltState.get()) {
    q->characterBase = this;
    q->setSleeping(now);
  } else if (!quiltReported_ && generateChildren) {
    quiltReported_ = true;
    engine::logError(*this, "no quiltState linked; the cot does not follow the baby's sleep");
  }
  firstSetupSleep_ = false;
  copySleepDefaults();
  setupSleep();
}

void CharacterBase::copySleepDefaults() {
  engine::checkConfigured(*this, "defaultMaxSleepingTollerance", defaultMaxSleepingTollerance, kSleepingTollerance, 0);
  engine::checkSpan(*this, "defaultMinSleepingAfterPause", defaultMinSleepingAfterPause, kMinAfterPause,
                    "defaultMaxSleepingAfterPause", defaultMaxSleepingAfterPause, kMaxAfterPause);
  currentMaxSleepingTollerance = defaultMaxSleepingTollerance;
  currentMinSleepingAfterPause = defaultMinSleepingAfterPause;
  currentMaxSleepingAfterPause = defaultMaxSleepingAfterPause;
}

// Plans the next change of sleep. If schedule and record disagree, it comes within the tolerance;
// if they agree, it waits for the next window edge. The first call decides at once, and
// scheduleRunning_ turns away the setupSleep inside that decision, so the first timed change is
// left to a later call such as sleepRescan's.
void CharacterBase::setupSleep() {
  GenerateChildren* clock = generateChildren.get();
  if (!clock || scheduleRunning_) return;
  // A window edge outside the day would plan the next change in the past, every second.
  constexpr int kDay = static_cast<int>(GenerateChildren::kDaySeconds);
  engine::checkConfigured(*this, "startDay", startDay, 0, 0, kDay);
  engine::checkConfigured(*this, "stopDay", stopDay, 0, 0, kDay);
  engine::checkConfigured(*this, "startNight", startNight, 0, 0, kDay);
  engine::checkConfigured(*this, "stopNight", stopNight, 0, 0, kDay);
  scheduleRunning_ = true;
  // Read before currentSleeping_ is cleared, since that flag counts in the answer.
  bool wish = currentSleep();
  currentSleeping_ = false;
  if (firstSetupSleep_) {
    changeSleep(-1);
  } else if (wish != current_.sleeping) {
    changeSleep(range(0, currentMaxSleepingTollerance));
  } else {
    // The next edge of the awake windows.
    bool inDay = clock->inTime(startDay, stopDay);
    bool inNight = clock->inTime(startNight, stopNight);
    int edge = inDay ? stopDay : inNight ? stopNight : clock->inTime(stopNight, startDay) ? startDay : startNight;
    float d = edge - clock->getSeconds();
    if (d < 0) d += clock->timeSpeed() * GenerateChildren::kDaySeconds;
    // With d at 300 and a tolerance of 60 the delay falls between 300 and 360. A change already
    // pending is kept, or each rescan would draw a new delay.
    if (!goChangeSleep_) changeSleep(range(d, d + currentMaxSleepingTollerance));
  }
  scheduleRunning_ = false;
}

engine::Routine CharacterBase::sleepRescan() {
  for (;;) {
    engine::checkPeriod(*this, "setupSleepRescanTime", setupSleepRescanTime, kSleepRescanTime);
    co_yield engine::WaitSeconds{setupSleepRescanTime};
    // A forced nap keeps the wake-up it planned: the schedule, which wants the baby awake inside a
    // window, would otherwise bring it forward to within the tolerance.
    if (!sleepNowActived) setupSleep();
  }
}

// Forces a nap. inSleepNow_ stays set to the end, so that a doChangeSleep run within this call
// answers asleep whatever the clock says. Once it is off, the next decision ends the nap and
// follows the schedule.
void CharacterBase::sleepNow() {
  if (current_.sleeping || sleepNowActived) return;
  startedSleepNow = sleepNowActived = inSleepNow_ = true;
  current_.awake = false;
  // The permission itself, not its blocked reading: a nap during a block must not forbid sleep for good.
  bool wasAllowed = canSleep_;
  bool rememberedSleeping = currentSleeping_;
  canSleep_ = true;
  changeSleep(range(currentMinSleepingAfterPause, currentMaxSleepingAfterPause));
  currentSleeping_ = true;
  // Puts the baby to sleep within this call. The setupSleep behind it can clear currentSleeping_
  // and plan a change of its own.
  changeSleep(-1);
  setCanSleep(wasAllowed);
  currentSleeping_ = rememberedSleeping;
  engine::checkSpan(*this, "currentDaySleepingMin", currentDaySleepingMin, kDaySleepingMin, "currentDaySleepingMax",
                    currentDaySleepingMax, kDaySleepingMax);
  // force is needed because the calls above may have left a shorter wait pending, say 5, which
  // would win over a nap of 60.
  changeSleep(range(currentDaySleepingMin, currentDaySleepingMax), true);
  inSleepNow_ = false;
  if (QuiltState* q = quiltState.get()) q->setSleeping(true);
}

// Waking is not certain: the decision follows the schedule, so outside the awake windows the baby
// can sleep on.
void CharacterBase::exitSleepNow() {
  if (sleepNowActived) changeSleep(-1);
  if (QuiltState* q = quiltState.get()) current_.quiltUp = !q->expanded();
  startedSleepNow = false;
}

// Marks a baby in scheduled sleep as awake while sleeping stays true; otherwise the record is just
// returned. With fast there is no full write. A record passed in replaces current_ directly,
// leaving old_ as it was.
CharacterBase::State CharacterBase::goAwake(bool fast, std::optional<State> st) {
  if (st) current_ = *st;
  if (current_.sleeping && !sleepNowActived) {
    current_.awake = true;
    if (QuiltState* q = quiltState.get()) q->setupAwake(false);
    if (!fast) setState(current_);
  }
  return current_;
}

// ---- Illness ----

void CharacterBase::setupIllness(int illness) {
  // Kinds count from 0: 1 sets illness and illness2, and a number outside 0 to 2, such as -1,
  // clears all four flags.
  bool ill = illness >= 0 && illness <= 2;
  bool kind1 = illness == 0, kind2 = illness == 1, kind3 = illness == 2;
  // An unchanged illness is not written, so curingIllness is not reset by a repeated call.
  if (current_.illness == ill && current_.illness1 == kind1 && current_.illness2 == kind2 && current_.illness3 == kind3)
    return;
  State s = state();
  s.illness = ill;
  s.illness1 = kind1;
  s.illness2 = kind2;
  s.illness3 = kind3;
  s.curingIllness = false;
  setState(s);
}

void CharacterBase::updateCollections() { sendMessageUpwards("rescanAreas"); }

// ---- Initialisation ----

void CharacterBase::awake() {
  // The first decisions in initAll draw from these spans, so they must be filled beforehand.
  copyCryDefaults();
  copySleepDefaults();
}

void CharacterBase::onEnable() { startSetup(); }

void CharacterBase::start() {
  mirrorToInterface(false);
  if (character && !initialized_) initialize(character.get());
}

// With notify off the values are copied but change() is not called.
void CharacterBase::mirrorToInterface(bool notify) {
  if (!guiInfo) guiInfo = object().getComponentInParent<GUIInfo>();
  GUIInfo* info = guiInfo.get();
  if (!info) return;
  info->sleeping = current_.sleeping;
  info->awake = current_.awake;
  info->quiltUp = current_.quiltUp;
  if (notify) info->change();
}

// This and startSetup may come in either order; the one that completes the pair on an active
// component runs initAll. If the component is inactive now, onEnable tries again.
void CharacterBase::initialize(Character* linkedCharacter) {
  character = linkedCharacter;
  initializeDone_ = true;
  if (initializeDone_ && startSetupDone_ && isActiveAndEnabled() && !initialized_) initAll();
}

void CharacterBase::startSetup() {
  startSetupDone_ = true;
  if (initializeDone_ && startSetupDone_ && isActiveAndEnabled() && !initialized_) initAll();
}

void CharacterBase::initAll() {
  // Set first, because updateState refuses to work without it and a further initialize or
  // startSetup must not enter again.
  initialized_ = true;
  // The nursery's own movements give way to the behaviour for good.
  if (CharacterNurseryMovements* m = nurseryMovements.get()) m->stop();
  current_ = State{};
  old_ = State{};
  // Neither timer has decided yet, so both decide at once.
  setupCry();
  setupSleep();
  updateState(true);
  current_.firstAnimation = true;
  // The graph: every node under the root's object, then the root once more.
  if (CharacterComplexAnimation* root = baseAnimation.get()) {
    for (CharacterComplexAnimation* node : root->object().getComponentsInChildren<CharacterComplexAnimation>())
      node->setup(this);
    root->setup(this);
  }
  // The first clip, chosen with firstAnimation set.
  if (Character* c = character.get()) c->emptyAnimationStack();
  if (GUIInfo* info = object().getComponentInParent<GUIInfo>()) guiInfo = info;
  // The first decisions were stored without the full write: the interface's controls learn them here.
  mirrorToInterface(true);
  startRoutine(kSleepRescan, sleepRescan());
  // Cleared last, so that firstAnimation outlives the selections made above.
  firstSetup_ = false;
}

}  // namespace game
