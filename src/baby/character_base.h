#pragma once
// CharacterBase: the baby's behaviour controller. It owns the baby's state record and decides on its own,
// on named random timers, when the baby cries and when it sleeps; care activities calm it through counted
// requests, send it into a forced nap, wake it, block crying or sleeping and set its illness level.
//
// The record flows one way: writers read a copy of `state`, change only the flags they are responsible for
// and write the whole copy back in the same frame, never later (a write replaces the whole record and the
// timers change `sleeping`, `crying` and `awake` at any time). Every write re-selects the baby's clip.
//
// It is a plug-in of the baby's character, which links it at its start (`initialize`; the behaviour waits
// for that before anything else) and asks it for a clip whenever its queue runs empty. A restart resets the
// animation graph (`baseAnimation`) and ends the clip in progress; a request takes the graph's next name
// and hands it to the character as its end-of-frame append, so every choice within a frame collapses into
// one queued clip. With `resetAtNext` every request is a restart, except the one a restart makes itself.
//
// The timers run only in the room, once the room controller has linked itself (`generateChildren`): each
// is a delayed call of its own name, and scheduling one first cancels the pending one of that name, so
// each exists at most once ("doChangeCry", "doChangeSleep", "setupStopCry"; the one-frame routine
// "canCryAtNextFrame"; the re-check routine "setupSleepRescan" every `setupSleepRescanTime` seconds, which
// leaves a forced nap's wake-up alone).
#include <functional>
#include <optional>

#include "baby/character_modifier.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace game {

class AnimationBoolean;
class CharacterComplexAnimation;
class CharacterNurseryMovements;
class CharacterStateViewer;
class DragAnimation;
class GenerateChildren;
class GUIInfo;
class QuiltState;

class CharacterBase : public CharacterModifier {
 public:
  using Base = CharacterModifier;
  static void describe(engine::TypeBuilder<CharacterBase>& b);

  // The baby's behaviour record, passed by value. Not saved: every start begins from the default.
  // Its fields, their names and the condition settings that test them are listed once, in order, in
  // kCharacterStateFields (animation_boolean.h).
  struct State {
    bool firstAnimation = false;  // only while the first clip after initialisation is chosen
    bool terminated = false;      // the clip being chosen follows a clip end; cleared by every store
    bool dressing = false;
    bool washing = false;
    bool washingFace = false;
    bool feeding = false;
    bool preHugging = false;
    bool hugging = false;
    bool quiltUp = false;  // the quilt covers the baby; recomputed from the quilt on every store
    bool rattling = false;
    bool pacifier = false;
    bool duck = false;
    bool musicBox = false;
    bool sleeping = false;  // owned by the sleep timers
    bool crying = false;    // owned by the cry timers
    bool peluche = false;
    bool awake = true;  // eyes open; while sleeping the cot toggles it
    int touched = 0;    // clip choices still to show a tap's reaction
    bool outdoor = false;
    bool outdoorCrying = false;
    bool crawling = false;
    bool crawlingDown = false;
    bool crawlingUpDown = false;
    bool crawlingUp = false;
    bool crawlingStop = false;
    bool highChair = false;
    bool highChairFeedReady = false;
    bool highChairFeedAccepted = false;  // the eight one-shot high-chair flags start here
    bool highChairFeedRefused = false;
    bool highChairFeedWater = false;
    bool highChairFeedKeys = false;
    bool highChairFeedBall = false;
    bool highChairFeedRattle01 = false;
    bool highChairFeedRattle02 = false;
    bool highChairFeedCar = false;
    bool walker = false;
    bool walkerMove = false;
    bool walkerStarted = false;
    bool walkerForward = true;
    bool walkerAccelerate = false;
    bool walkerDecelerate = false;
    bool walkerRun = false;
    bool walkerHit = false;
    bool walkerEnded = false;
    bool illness = false;
    bool illness1 = false;
    bool illness2 = false;
    bool illness3 = false;
    bool curingIllness = false;  // cleared whenever the illness changes
    bool curingSneeze = false;
    bool rocking = false;
    int rocker = 0;
    bool birthday = false;
    bool birthdayWait1 = false;
    bool birthdayWait2 = false;
    bool birthdayOpen = false;
    bool birthdayWirstle = false;
    bool birthdayCandle = false;
    bool walking = false;
    bool carpet = false;
    int currentGame = 0;
    bool car = false;
    bool carHit = false;
    bool talk = false;
    bool talkRight = false;
    bool operator==(const State&) const = default;
  };
  using Action = std::function<void()>;

  // The initial timing values, seconds.
  static constexpr float kMinWaitCry = 60, kMaxWaitCry = 1800, kMinCry = 300, kMaxCry = 1800;
  static constexpr float kMinAfterPause = 15, kMaxAfterPause = 30, kSleepingTollerance = 300;
  static constexpr float kDaySleepingMin = 450, kDaySleepingMax = 900, kSleepRescanTime = 1;

  // ---- Configured ----
  engine::Ref<CharacterStateViewer> stateViewer;            // optional inspection copy of the record
  engine::Ref<CharacterNurseryMovements> nurseryMovements;  // stopped for good when the behaviour initialises
  int startDay = 0, stopDay = 0;                            // first awake window, seconds of the day
  int startNight = 0, stopNight = 0;                        // second awake window
  bool resetAtNext = false;                                 // every clip choice restarts the graph
  float defaultTransitionTime = -1;                         // fade of a clip; -1: the character's default
  // Timing defaults; the current values below start equal and are copied back by the timers. Each range
  // is checked when it is copied (0 <= min <= max; the re-check period above 0): a bad one is reported and
  // takes the initial value below.
  float defaultImmediateCry = 0.2f;                                        // chance of an immediate cry
  float defaultMinWaitCry = kMinWaitCry, defaultMaxWaitCry = kMaxWaitCry;  // quiet period
  float defaultMinCry = kMinCry, defaultMaxCry = kMaxCry;                  // length of a cry
  // The decision after a canCry or shouldCry write.
  float defaultMinCryAfterPause = kMinAfterPause, defaultMaxCryAfterPause = kMaxAfterPause;
  float defaultMaxSleepingTollerance = kSleepingTollerance;  // lateness of a sleep change
  // The sleep change after a canSleep write.
  float defaultMinSleepingAfterPause = kMinAfterPause, defaultMaxSleepingAfterPause = kMaxAfterPause;
  float currentDaySleepingMin = kDaySleepingMin, currentDaySleepingMax = kDaySleepingMax;  // a forced nap's length
  float setupSleepRescanTime = kSleepRescanTime;  // period of the sleep re-check

  // ---- Current timing values (other code may change one for one period) ----
  float currentImmediateCry = 0.2f;
  float currentMinWaitCry = 60, currentMaxWaitCry = 1800;
  float currentMinCry = 300, currentMaxCry = 1800;
  float currentMinCryAfterPause = 15, currentMaxCryAfterPause = 30;
  float currentMaxSleepingTollerance = 300;
  float currentMinSleepingAfterPause = 15, currentMaxSleepingAfterPause = 30;
  float currentTransitionTime = -1;  // fade of the next clip; back to the default after every clip choice

  // ---- Switches and links ----
  bool canChangeCryAutomatically = true;                 // false: no cry decision is scheduled or taken any more
  int blockCry = 0;                                      // above 0: the baby cannot start crying
  int blockSleep = 0;                                    // above 0: the schedule wants the baby awake
  int stopCryNumber = 0;                                 // calming requests in force (not clamped)
  bool sleepNowActived = false;                          // a forced nap is in force
  bool startedSleepNow = false;                          // a forced nap was started and has not ended
  bool skipStateUpdate = false;                          // sleep changes go straight into the record, without a write
  engine::Ref<QuiltState> quiltState;                    // the cot's quilt, set by the room controller
  engine::Ref<GenerateChildren> generateChildren;        // the room controller: its clock drives the timers
  engine::Ref<GUIInfo> guiInfo;                          // the interface context, found among the parents
  engine::Ref<DragAnimation> trapunta;                   // the quilt's drag-to-open animation, filled by it
  engine::Ref<Character> character;                      // the character whose clips this behaviour chooses;
                                                         // it links itself through initialize()
  engine::Ref<CharacterComplexAnimation> baseAnimation;  // the root of the animation graph
  engine::Random random = engine::Random::fromClock();

  // ---- Conditions over the record (missing: false) ----
  engine::Ref<AnimationBoolean> skipReset;              // holds for a written record: the clip goes on
  engine::Ref<AnimationBoolean> startCryAfterSleeping;  // tested when the baby wakes
  // Told of every clip choice (restart or request) with the record as the graph sees it: after the
  // choice's `terminated` and `firstAnimation` upkeep, before the graph and the queue act.
  std::function<void(bool restart)> onSelectClip;
  engine::Event<> stateChanged;  // after every full write

  // ---- The record ----
  State state() const { return current_; }
  // The full write: store, interface mirror, forced-nap check, clip re-selection, stateChanged.
  void setState(const State& s);
  // A full write of the record as `change` leaves a copy of it.
  template <class F>
  void changeState(F&& change) {
    State s = state();
    change(s);
    setState(s);
  }
  State fastState() const { return current_; }
  // Store, then clip re-selection.
  void setFastState(const State& s);
  State baseState() const { return current_; }
  // Store only: the current record becomes the previous one, `terminated` is cleared, `quiltUp` follows
  // the quilt when one is linked and the viewer gets a copy.
  void setBaseState(const State& s);
  // The record as it was before the last store.
  State oldState() const { return old_; }
  // The current and the previous record without a copy (the graph's conditions read them).
  const State& record() const { return current_; }
  const State& oldRecord() const { return old_; }
  // Re-selects the clip for the current record (after a store-only write).
  void tryUpdateState();
  // A clip choice: a restart, or a request for the next clip.
  void updateState(bool restart);
  // The character asks for a clip (its queue ran empty).
  void requestAnimation() override;
  // The next clip is to start at once: with a linked character and no fade, without cross-fade.
  void setupAnimationNow(bool fade);
  // Clears the eight one-shot high-chair flags in the current record.
  void resetAnimationState();

  // ---- Crying ----
  bool canCry() const;
  void setCanCry(bool value);
  bool shouldCry() const { return shouldCry_; }
  void setShouldCry(bool value);
  // Takes the cry decision now (t < 0) or schedules it t s ahead, replacing a pending one.
  void changeCry(float t);
  // Arms the cry timer: a cry or a quiet period of random length.
  void setupCry();
  // The cry decision.
  void doChangeCry();
  // With the chance currentImmediateCry the baby starts crying now (fast: the decision is left pending).
  void canCryNow(bool fast);
  void canCryNow() { canCryNow(false); }
  // A counted calming request: the first one calms the baby after min..max s and then calls whenStopCry,
  // a nested one calls whenStopCry at once.
  void stopCry(float min, float max, Action whenStopCry);
  // A counted calming request: the first one calms the baby now.
  void stopCry();
  // The calming itself.
  void setupStopCry();
  // Releases one calming request; when none remains, crying may resume from the next frame.
  void canStartCry();
  // Cancels a calming that is scheduled and has not happened yet.
  void cancelStopCry();
  void setupCryFast() { setupCry(); }

  // ---- Sleeping ----
  bool canSleep() const { return canSleep_ && blockSleep <= 0; }
  void setCanSleep(bool value);
  // Whether the schedule wants the baby asleep now: outside both awake windows.
  bool currentSleep() const;
  // Runs the sleep change now (t < 0) or schedules it t s ahead, replacing a pending one of longer delay
  // (with force, any pending one).
  void changeSleep(float t, bool force = false);
  // The sleep change.
  void doChangeSleep();
  // The sleep check: re-plans the next change from the schedule.
  void setupSleep();
  void setupSleepFast() { setupSleep(); }
  // Forced nap: asleep now, woken by the schedule 450..900 s later.
  void sleepNow();
  void exitSleepNow();
  // Optionally replaces the record; opens the eyes of a baby sleeping outside a forced nap.
  State goAwake(bool fast, std::optional<State> st = std::nullopt);

  // ---- Illness ----
  // 0, 1, 2: ill of that kind; anything else: healthy.
  void setupIllness(int illness);

  // Sends "rescanAreas" to this object and its parents.
  void updateCollections();

  // ---- Initialisation ----
  // The character links itself at its start.
  void initialize(Character* linkedCharacter) override;
  void startSetup();
  bool initialized() const { return initialized_; }

  void awake() override;
  void onEnable() override;
  void start() override;

 private:
  // Copies sleeping, awake and quiltUp into the interface context; with `notify`, re-evaluates its controls.
  void mirrorToInterface(bool notify);
  void store(const State& s);
  void initAll();
  void copyCryDefaults();
  void copySleepDefaults();
  float range(float min, float max);
  bool cryCondition() const;
  engine::Routine canCryAtNextFrame();
  engine::Routine sleepRescan();

  State current_;
  State old_;
  bool canCry_ = true;
  bool shouldCry_ = false;
  bool nextShouldCry_ = false;
  bool crySetup_ = false;
  bool firstSetupCry_ = true;
  Action stopCryAction_;
  bool canSleep_ = true;
  bool currentSleeping_ = false;
  bool firstSetupSleep_ = true;
  float sleepTime_ = -1;
  bool goChangeSleep_ = false;
  bool scheduleRunning_ = false;
  bool inSleepNow_ = false;
  bool directSleepWrite_ = false;  // a write is ending a forced nap: the sleep change must not write again
  bool restarting_ = false;        // a restart is ending the clip in progress
  bool initializeDone_ = false;
  bool startSetupDone_ = false;
  bool initialized_ = false;
  bool firstSetup_ = true;
  bool quiltReported_ = false;
};

}  // namespace game
