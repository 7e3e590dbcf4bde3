/*
 * Runs the passage between the room and a minigame behind a full-screen veil. In the simplest game
 * type the end of the entry animation narrows the inputs and starts a routine that raises the
 * veil, swaps the scene, raises the start event and lowers the veil; the start of the reverse
 * animation runs the mirror of it, and its end gives the inputs back. The back stack is held
 * locked from the start of the first fade to the end of the second, so the fades must come in
 * pairs. The controller layer adds helpers that swap objects, seat the baby and leave the game.
 * Scene references may be absent: a step without its object is skipped.
 */
#include "minigames/minigame_action.h"

#include "care/ciuccio.h"
#include "controls/bar_drag_info.h"
#include "controls/my_button.h"
#include "engine/component_log.h"
#include "engine/maths.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "objects/drag_animation.h"
#include "objects/play_animation.h"
#include "scene/back_stack.h"
#include "scene/fullscreen_fade.h"
#include "scene/swap_scene.h"
#include "sequences/help_action.h"

namespace game {

void MinigameFrame::describe(engine::TypeBuilder<MinigameFrame>& b) {
  b.field("child", &MinigameFrame::child)
      .field("helpAction", &MinigameFrame::helpAction)
      .field("fadeCamera", &MinigameFrame::fadeCamera)
      .field("fadeTime", &MinigameFrame::fadeTime)
      .field("bars", &MinigameFrame::bars)
      .field("ciucci", &MinigameFrame::ciucci);
}

void MinigameFrame::awake() {
  if (!fadeCamera) engine::logError(*this, "fadeCamera: none set; the game starts and ends without the fade");
  if (!child) engine::logError(*this, "child: none set; the baby is left where it is");
}

// Looked up on first use and kept. While the lookup fails, each call tries again and logs again,
// and callers must be ready for null.
InputStack* MinigameFrame::inputStack() {
  if (!inputStack_)
    if (SwapScene* root = SwapScene::GetScene()) inputStack_ = root->inputStack();
  if (!inputStack_) engine::logError(*this, "the scene has no input stack; the inputs are left as they are");
  return inputStack_.get();
}

BackStack* MinigameFrame::backStack() {
  if (!backStack_) backStack_ = BackStack::getBackStack();
  if (!backStack_) engine::logError(*this, "the scene has no back stack; the game cannot close itself");
  return backStack_.get();
}

CharacterBase* MinigameFrame::characterBase() {
  if (!characterBase_)
    if (engine::Object* c = child.get()) characterBase_ = c->getComponentInChildren<CharacterBase>(true);
  return characterBase_.get();
}

// Moves the veil's factor from 0 to 1 when fadeIn is true, from 1 to 0 otherwise. With fadeTime 2,
// half a second in gives 0.25 on the way in and 0.75 on the way out. The lock is taken by the
// first kind and released only when the second runs to its end, so a fade stopped midway leaves
// the back stack locked.
engine::Routine MinigameFrame::fade(bool fadeIn, bool lockBackStack) {
  const double start = world().time();
  if (fadeIn && lockBackStack)
    if (BackStack* s = backStack()) s->setLocked(true);
  co_yield nullptr;
  for (;;) {
    // The entry that started this fade frees the back stack right after its end message: hold it again, or
    // the back key could start the exit before the game has even started.
    if (fadeIn && lockBackStack)
      if (BackStack* s = backStack()) s->setLocked(true);
    // A fadeTime of zero or less gives 1 at once, which also avoids the division; the fade then
    // ends on its first pass.
    float t = fadeTime > 0 ? engine::maths::clamp01(static_cast<float>((world().time() - start) / fadeTime)) : 1.0f;
    if (!fadeIn) t = 1 - t;
    // Without a fade camera only the drawing is skipped: the wait and the lock stay the same.
    if (FullscreenFade* f = fadeCamera.get()) f->setFactor(t);
    // Tested after the factor is set, so the veil is left at exactly 1 or 0.
    if (fadeIn ? t >= 1 : t <= 0) break;
    co_yield nullptr;
  }
  if (!fadeIn && lockBackStack)
    if (BackStack* s = backStack()) s->setLocked(false);
}

engine::RoutineHandle MinigameFrame::startFade(bool fadeIn, bool lockBackStack) {
  return startRoutine(std::string(fadeName()), fade(fadeIn, lockBackStack));
}

// Stopping the current routine does not cover the fade, which runs as a routine of its own under
// fadeName().
void MinigameFrame::replaceCurrent(engine::Routine routine) {
  stopRoutine(currentAnimation);
  // A fade left running would fight the new routine's fades over the veil.
  stopRoutine(fadeName());
  currentAnimation = startRoutine(std::move(routine));
}

void MinigameFrame::expandBars(bool expand) {
  for (auto& r : bars)
    if (BarDragInfo* bar = r.get()) bar->instantExpansion(expand);
}

void MinigameFrame::removePacifiers() {
  for (auto& r : ciucci)
    if (Ciuccio* c = r.get()) c->remove();
}

void MinigameFrame::silenceHelp(bool silenced) {
  if (HelpAction* h = helpAction.get()) h->actived = !silenced;
}

// ---- MinigameController ----

void MinigameController::describe(engine::TypeBuilder<MinigameController>& b) {
  b.field("hideObjects", &MinigameController::hideObjects)
      .field("showObjects", &MinigameController::showObjects)
      .field("backTarget", &MinigameController::backTarget)
      .field("inputs", &MinigameController::inputs)
      .field("playAnimation", &MinigameController::playAnimation)
      .field("bookBar", &MinigameController::bookBar)
      .field("bookButton", &MinigameController::bookButton)
      .field("bookCloseAnimations", &MinigameController::bookCloseAnimations)
      .field("bookOpenAnimations", &MinigameController::bookOpenAnimations)
      .field("completedObjective", &MinigameController::completedObjective);
}

void MinigameController::awake() {
  MinigameFrame::awake();
  if (!playAnimation) engine::logError(*this, "playAnimation: none set; the game cannot close itself");
  if (!backTarget) engine::logError(*this, "backTarget: none set; the baby stays on the game's seat after the game");
}

void MinigameController::narrowInputs(bool backWithBack) {
  if (InputStack* s = inputStack()) s->disableInputs(inputs, true, backWithBack);
}

// The hide list goes first, so an object in both lists ends as the show list says: on during the
// game, off after it.
void MinigameController::showGame(bool show) {
  for (auto& r : hideObjects)
    if (engine::Object* o = r.get()) o->setActive(!show);
  for (auto& r : showObjects)
    if (engine::Object* o = r.get()) o->setActive(show);
  silenceHelp(show);
}

// The zero position and identity rotation are relative to the seat, so the parent must be set
// first. The local scale is not touched here.
void MinigameController::seatBaby(engine::Object* seat) {
  engine::Object* baby = child.get();
  if (!baby || !seat) return;
  baby->setParent(seat, false);
  baby->transform().setLocalPosition(engine::Vec3(0));
  baby->transform().setLocalRotation(engine::maths::identity());
}

void MinigameController::goBackToRoom() {
  if (BackStack* s = backStack()) s->goBack(playAnimation.get());
}

// Does its work once per win: the flag is cleared at the end, and further calls return at once
// until it is set again.
void MinigameController::openBookAfterWin() {
  if (!completedObjective) return;
  for (auto& r : bookCloseAnimations)
    if (DragAnimation* a = r.get()) a->expandFast(false, true);
  for (auto& r : bookOpenAnimations)
    if (DragAnimation* a = r.get()) a->expandFast(true, true);
  if (engine::Object* bar = bookBar.get())
    world().send(bar, "ButtonClicked", bookButton ? &bookButton->object() : static_cast<engine::Object*>(nullptr));
  completedObjective = false;
}

// ---- MinigameAction ----

void MinigameAction::describe(engine::TypeBuilder<MinigameAction>& b) {
  b.field("onStart", &MinigameAction::onStart)
      .field("onStop", &MinigameAction::onStop)
      .field("inputActives", &MinigameAction::inputActives)
      .method("startPlayAnimationUse", &MinigameAction::startPlayAnimationUse)
      .method("endPlayAnimationUse", &MinigameAction::endPlayAnimationUse)
      .method("Setup", &MinigameAction::Setup)
      .routine("Fade", &MinigameAction::Fade);
}

// The reverse case is the end of the exit, when the room's inputs come back.
void MinigameAction::endPlayAnimationUse(bool reverse) {
  InputStack* s = inputStack();
  if (reverse) {
    if (s) s->enableInputs();
    return;
  }
  // The entry has just switched every input back on: narrow them now.
  if (s) s->disableInputs(inputActives, true, true);
  replaceCurrent(entry());
}

void MinigameAction::startPlayAnimationUse(bool reverse) {
  if (!reverse) return;
  // No routine of the entry may run on into the exit.
  stopAllRoutines();
  // The exit's closing fade releases the back stack, even when the entry was cut before its own
  // could.
  currentAnimation = startRoutine(exit());
}

void MinigameAction::Setup(bool show) { silenceHelp(show); }

engine::Routine MinigameAction::Fade(bool fadeIn) { return fade(fadeIn, true); }

engine::Routine MinigameAction::entry() {
  // Waits for the full veil, so that the swap below and the listeners of onStart work out of
  // sight.
  co_yield startFade(true, true);
  Setup(true);
  expandBars(false);
  removePacifiers();
  onStart.raise();
  co_yield startFade(false, true);
}

// Undoes the entry under the veil. The back stack stays locked until the last fade ends, after
// onStop has been raised.
engine::Routine MinigameAction::exit() {
  co_yield startFade(true, true);
  expandBars(true);
  Setup(false);
  if (CharacterBase* cb = characterBase()) cb->canStartCry();
  onStop.raise();
  co_yield startFade(false, true);
}

}  // namespace game
