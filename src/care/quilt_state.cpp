/*
 * Carries the quilt's state from the room record to the baby, and toggles the baby's awake flag by
 * timers. firstActivation waits for the baby, applies the saved state with firstSetup raised, then
 * starts a repeating setup(true). Later changes come in through changeExpansion and setSleeping,
 * which both lead to setupAwake; its timer calls lateAwake, which may arm the next one through
 * setupAwake again. In the record true means folded back, whereas quiltUp is true when the baby is
 * covered, so the value is inverted on the way.
 */
#include "care/quilt_state.h"

#include "baby/character_base.h"
#include "baby/character_manage_dresses.h"
#include "care/objective.h"
#include "care/objective_hug.h"
#include "controls/gui_info.h"
#include "engine/configured_check.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "objects/drag_animation.h"
#include "objects/room_data.h"
#include "scene/swap_scene.h"
#include "state/data.h"

namespace game {

namespace {
// Timer names shared by armToggle and stopLateAwakes; if they differed, cancelled toggles would
// still fire.
constexpr const char* kLateAwakeOn = "lateAwakeOn";
constexpr const char* kLateAwakeOff = "lateAwakeOff";
}  // namespace

void QuiltState::describe(engine::TypeBuilder<QuiltState>& b) {
  b.field("roomDataString", &QuiltState::roomDataString)
      .field("scene", &QuiltState::scene)
      .field("child", &QuiltState::child)
      .field("minTimeAwakeOn", &QuiltState::minTimeAwakeOn)
      .field("maxTimeAwakeOn", &QuiltState::maxTimeAwakeOn)
      .field("minTimeAwakeOff", &QuiltState::minTimeAwakeOff)
      .field("maxTimeAwakeOff", &QuiltState::maxTimeAwakeOff)
      .field("reSetupTime", &QuiltState::reSetupTime)
      .field("guiInfo", &QuiltState::guiInfo)
      .field("objective", &QuiltState::objective)
      .field("objectiveDay", &QuiltState::objectiveDay)
      .method("setup", &QuiltState::setup)
      .method("setupSleep", &QuiltState::setupSleep)
      .method("setupAwake", &QuiltState::setupAwake)
      .method("stopLateAwakes", &QuiltState::stopLateAwakes)
      .method("lateAwakeOn", &QuiltState::lateAwakeOn)
      .method("lateAwakeOff", &QuiltState::lateAwakeOff)
      .method("changeExpansion", &QuiltState::changeExpansion)
      .method("draggedExpansion", &QuiltState::draggedExpansion);
}

RoomData* QuiltState::room() {
  // Looked up again on each call until the store yields the section, then kept.
  if (!roomField_) {
    Data* store = SwapScene::DataOf(scene.get());
    if (store) roomField_ = (*store)[roomDataString];
  }
  DataField* field = roomField_.get();
  return field ? field->dataAs<RoomData>() : nullptr;
}

bool QuiltState::expanded() {
  RoomData* r = room();
  // Without a record the quilt counts as folded back, so the baby is not covered.
  return r ? r->quiltExpanded : true;
}

void QuiltState::awake() { startRoutine("firstActivation", firstActivation()); }

// Waits for the baby's behaviour, then applies the saved quilt without animation and starts the checks.
engine::Routine QuiltState::firstActivation() {
  while (!characterBase) {
    if (engine::Object* c = child.get()) {
      characterBase = c->getComponentInChildren<CharacterBase>(true);
      manageDresses = c->getComponentInChildren<CharacterManageDresses>(true);
    }
    if (characterBase) break;
    co_yield nullptr;
  }
  if (!dragAnimation) dragAnimation = getComponent<DragAnimation>();
  if (!inputObject) inputObject = getComponent<InputObject>();
  bool saved = expanded();
  // While this is set, setup writes the baby's state even if it already matches, and setupAwake
  // flips the eyes at once instead of by timer.
  firstSetup = true;
  if (DragAnimation* drag = dragAnimation.get()) drag->expand(saved, true);
  else changeExpansion(saved);
  firstSetup = false;
  initialized_ = true;
  // setupSleep does nothing before initialized_ is set, so a call made during the first setup had
  // no effect and the drag is decided here.
  setupSleep();
  engine::checkPeriod(*this, "reSetupTime", reSetupTime, kReSetupTime);
  invokeRepeating("setupTimed", reSetupTime, reSetupTime, [this] { setup(true); });
}

void QuiltState::update() {
  room();
  ObjectiveHug* day = objectiveDay.get();
  CharacterBase* baby = characterBase.get();
  if (day && baby && !expanded() && baby->sleepNowActived && day->current())
    day->addTime(static_cast<float>(world().deltaTime()));
}

void QuiltState::changeExpansion(bool value) {
  // Until the baby is found, the new state is not saved either.
  if (!characterBase) return;
  if (RoomData* r = room()) {
    r->quiltExpanded = value;
    r->change();
  }
  if (GUIInfo* info = guiInfo.get()) {
    info->quiltUp = !value;
    info->change();
  }
  setupAwake(false);
}

void QuiltState::draggedExpansion(bool expand) {
  if (expand) return;  // folding the quilt back completes nothing
  Objective* sleep = objective.get();
  CharacterManageDresses* dresses = manageDresses.get();
  if (sleep && sleep->current() && dresses && dresses->withPajama()) sleep->setDone(true);
}

void QuiltState::setup(bool fast) {
  CharacterBase* baby = characterBase.get();
  if (!baby) return;
  bool isExpanded = expanded();
  if (InputObject* input = inputObject.get())
    input->setEnabled(!isExpanded || (sleeping_ && !baby->state().awake) || baby->sleepNowActived);
  // The drag follows the same rule at every check: decided only when the baby falls asleep or wakes, it
  // would stay off through a sleep begun with the eyes open, though the eyes close in between.
  setupSleep();
  if (fast) return;
  // The two flags are opposites when in step: with the quilt folded back, quiltUp false differs
  // from isExpanded true, and the method returns.
  if (!firstSetup && baby->state().quiltUp != isExpanded) return;  // the baby already has the quilt's state
  // While startedSleepNow is set the baby's state is left alone, but setupAnimationNow is still
  // called.
  if (!baby->startedSleepNow) {
    CharacterBase::State s = baby->state();
    s.quiltUp = !isExpanded;
    baby->setState(s);
  }
  baby->setupAnimationNow(!firstSetup);
}

void QuiltState::setupSleep() {
  if (!initialized_) return;
  DragAnimation* drag = dragAnimation.get();
  CharacterBase* baby = characterBase.get();
  if (!drag || !baby) return;
  bool eyesClosedAsleep = sleeping_ && !baby->state().awake;
  drag->setEnabled(!expanded() || eyesClosedAsleep || baby->sleepNowActived);
}

void QuiltState::setSleeping(bool value) {
  sleeping_ = value;
  setupSleep();
  // Fast, as the quilt itself did not move: only the timers are renewed.
  setupAwake(true);
}

void QuiltState::stopLateAwakes() {
  cancelInvoke(kLateAwakeOn);
  cancelInvoke(kLateAwakeOff);
}

float QuiltState::drawDelay(bool awake) {
  if (awake)
    engine::checkSpan(*this, "minTimeAwakeOff", minTimeAwakeOff, kMinTimeAwakeOff, "maxTimeAwakeOff", maxTimeAwakeOff,
                      kMaxTimeAwakeOff);
  else
    engine::checkSpan(*this, "minTimeAwakeOn", minTimeAwakeOn, kMinTimeAwakeOn, "maxTimeAwakeOn", maxTimeAwakeOn,
                      kMaxTimeAwakeOn);
  // Read after the check, since a bad range takes the defaults there. A draw of 0.5 gives 15 + 0.5
  // * 165 = 97.5 s with the Off defaults and 3 + 0.5 * 12 = 9 s with the On ones.
  float lo = awake ? minTimeAwakeOff : minTimeAwakeOn;
  float hi = awake ? maxTimeAwakeOff : maxTimeAwakeOn;
  return lo + static_cast<float>(random_.nextDouble()) * (hi - lo);
}

void QuiltState::armToggle(bool toggleToAwake, float delay) {
  if (toggleToAwake) invokeReplacing(kLateAwakeOn, delay, [this] { lateAwakeOn(); });
  else invokeReplacing(kLateAwakeOff, delay, [this] { lateAwakeOff(); });
}

void QuiltState::setupAwake(bool fast) {
  stopLateAwakes();
  CharacterBase* baby = characterBase.get();
  if (!baby) return;
  // The next toggle aims at the opposite of the flag as it stood before setup(false).
  bool awakeNow = baby->state().awake;
  float delay = drawDelay(awakeNow);
  if (!fast) setup(false);
  if (firstSetup) lateAwake(!awakeNow);
  else armToggle(!awakeNow, delay);
}

void QuiltState::lateAwake(bool awakeValue) {
  CharacterBase* baby = characterBase.get();
  if (!baby) return;
  CharacterBase::State s = baby->state();
  const bool covered = !expanded();
  // Under the quilt the eyes only close: a timer that would open them writes nothing.
  if (s.awake != awakeValue && !baby->sleepNowActived && !(covered && awakeValue)) {
    s.awake = awakeValue;
    // Written along with awake, so that a following setup(false) can find the quilt's state
    // already matching.
    s.quiltUp = covered;
    baby->setState(s);
  }
  // Under the quilt, closed eyes need no further timer.
  if (covered && (!awakeValue || !baby->state().awake)) return;
  // During the first setup, setupAwake would call lateAwake straight back and the two could go on
  // without end, so the timer is armed directly.
  if (firstSetup) armToggle(!awakeValue, drawDelay(!awakeValue));
  else setupAwake(false);
}

}  // namespace game
