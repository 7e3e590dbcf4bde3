#include "care/quilt_state.h"

#include "baby/character_base.h"
#include "controls/gui_info.h"
#include "engine/configured_check.h"
#include "engine/world.h"
#include "objects/drag_animation.h"
#include "objects/room_data.h"
#include "scene/swap_scene.h"
#include "state/data.h"

namespace game {

namespace {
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
      .method("setup", &QuiltState::setup)
      .method("setupSleep", &QuiltState::setupSleep)
      .method("setupAwake", &QuiltState::setupAwake)
      .method("stopLateAwakes", &QuiltState::stopLateAwakes)
      .method("lateAwakeOn", &QuiltState::lateAwakeOn)
      .method("lateAwakeOff", &QuiltState::lateAwakeOff)
      .method("changeExpansion", &QuiltState::changeExpansion);
}

RoomData* QuiltState::room() {
  if (!roomField_) {
    Data* store = SwapScene::DataOf(scene.get());
    if (store) roomField_ = (*store)[roomDataString];
  }
  DataField* field = roomField_.get();
  return field ? field->dataAs<RoomData>() : nullptr;
}

bool QuiltState::expanded() {
  RoomData* r = room();
  return r ? r->quiltExpanded : true;
}

void QuiltState::awake() { startRoutine("firstActivation", firstActivation()); }

// Waits for the baby's behaviour, then applies the saved quilt without animation and starts the checks.
engine::Routine QuiltState::firstActivation() {
  while (!characterBase) {
    if (engine::Object* c = child.get()) characterBase = c->getComponentInChildren<CharacterBase>(true);
    if (characterBase) break;
    co_yield nullptr;
  }
  if (!dragAnimation) dragAnimation = getComponent<DragAnimation>();
  bool saved = expanded();
  firstSetup = true;
  if (DragAnimation* drag = dragAnimation.get()) drag->expand(saved, true);
  else changeExpansion(saved);
  firstSetup = false;
  initialized_ = true;
  setupSleep();
  engine::checkPeriod(*this, "reSetupTime", reSetupTime, kReSetupTime);
  invokeRepeating("setupTimed", reSetupTime, reSetupTime, [this] { setup(true); });
}

void QuiltState::update() { room(); }

void QuiltState::changeExpansion(bool value) {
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

void QuiltState::setup(bool fast) {
  CharacterBase* baby = characterBase.get();
  if (!baby || fast) return;
  bool isExpanded = expanded();
  if (!firstSetup && baby->state().quiltUp != isExpanded) return;  // the baby already has the quilt's state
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
  if (s.awake != awakeValue && !baby->sleepNowActived) {
    s.awake = awakeValue;
    s.quiltUp = false;
    baby->setState(s);
  }
  if (!expanded() && !awakeValue) return;  // under the quilt the eyes only close
  if (firstSetup) armToggle(!awakeValue, drawDelay(!awakeValue));
  else setupAwake(false);
}

}  // namespace game
