/*
 * Runs the bath as two routines, wash() and returnBack(), each of which moves the baby while the
 * screen is veiled. The entry animation's callbacks and the basin's expansion decide when they
 * start; starting one stops whatever routine is still running. The bathing flag ties them
 * together: it is set before wash() starts and cleared at the end of outOfWater(), so an
 * interruption at any point between still leads to a return. cutOff() does the same return without
 * waiting when routines can no longer run. The bath place stays locked from the start of a bath
 * until the return releases it.
 */
#include "care/wash_baby.h"

#include "baby/character_base.h"
#include "baby/character_manage_dresses.h"
#include "care/child_animation_on_drag.h"
#include "care/ciuccio.h"
#include "care/illness_objective.h"
#include "care/lavatoio_animation.h"
#include "care/objective.h"
#include "controls/gui_info.h"
#include "engine/audio/audio_source.h"
#include "engine/component_log.h"
#include "engine/configured_check.h"
#include "engine/maths.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "objects/play_animation.h"
#include "objects/slot_positioning.h"
#include "scene/fullscreen_fade.h"
#include "scene/swap_scene.h"
#include "sequences/sequence.h"
#include "state/data.h"
#include "state/game_data.h"

namespace game {

void WashBaby::describe(engine::TypeBuilder<WashBaby>& b) {
  b.field("child", &WashBaby::child)
      .field("target", &WashBaby::target)
      .field("backTarget", &WashBaby::backTarget)
      .field("fadeCamera", &WashBaby::fadeCamera)
      .field("fadeTime", &WashBaby::fadeTime)
      .field("objectsToEnable", &WashBaby::objectsToEnable)
      .field("objectsToDisable", &WashBaby::objectsToDisable)
      .field("enable", &WashBaby::enable)
      .field("enableAtStart", &WashBaby::enableAtStart)
      .field("sponge", &WashBaby::sponge)
      .field("sound", &WashBaby::sound)
      .field("paperelle", &WashBaby::paperelle)
      .field("ciucci", &WashBaby::ciucci)
      .field("gameDataString", &WashBaby::gameDataString)
      .field("washObjective", &WashBaby::washObjective)
      .field("followObjective", &WashBaby::followObjective)
      .field("illnessObjective", &WashBaby::illnessObjective)
      .field("playAnimation", &WashBaby::playAnimation)
      .field("playAnimationDress", &WashBaby::playAnimationDress)
      .field("washing", &WashBaby::washing)
      .field("expanded", &WashBaby::expanded)
      .field("inWash", &WashBaby::inWash)
      .field("completed", &WashBaby::completed)
      .method("startPlayAnimation", &WashBaby::startPlayAnimation)
      .method("endPlayAnimation", &WashBaby::endPlayAnimation)
      .method("objectExpansion", &WashBaby::objectExpansion)
      .method("completedAnimationNTimes", &WashBaby::completedAnimationNTimes);
}

// Missing references are reported once here; the later code tests each of them and leaves out the
// step concerned.
void WashBaby::awake() {
  lavatoio = object().getComponent<LavatoioAnimation>();
  engine::checkConfigured(*this, "fadeTime", fadeTime, 1, 0);
  if (!child) engine::logError(*this, "child: none set; the baby is not moved into the water");
  if (!target) engine::logError(*this, "target: none set; the baby stays where it is during the bath");
  if (!backTarget) engine::logError(*this, "backTarget: none set; the baby stays in the water after the bath");
  if (!playAnimation) engine::logError(*this, "playAnimation: none set; the bath place is not held during the bath");
}

// ---- Lookups ----

GUIInfo* WashBaby::gui() {
  if (!guiInfo) guiInfo = object().getComponentInParent<GUIInfo>(true);
  return guiInfo.get();
}

// The record is looked up again on each call until it is found, then kept. Without a store or
// record the answer is false, so a bath may start.
bool WashBaby::withTutorial() {
  if (!game) {
    Data* store = SwapScene::GetData();
    game = store ? store->getData<GameData>(gameDataString) : nullptr;
  }
  return game && game->withTutorial;
}

// Asks for a sequence running now, unlike withTutorial(), which reads the saved flag. The result
// is not kept, since it can change between calls.
bool WashBaby::tutorialRuns() {
  Sequence* s = world().findObjectOfType<Sequence>();
  return s && s->tutorial;
}

CharacterBase* WashBaby::characterBase() {
  if (!characterBase_)
    if (engine::Object* c = child.get()) characterBase_ = c->getComponentInChildren<CharacterBase>(true);
  return characterBase_.get();
}

CharacterManageDresses* WashBaby::dresses() {
  if (!dresses_)
    if (engine::Object* c = child.get()) dresses_ = c->getComponentInChildren<CharacterManageDresses>(true);
  return dresses_.get();
}

bool WashBaby::washDue() {
  Objective* o = washObjective.get();
  return o && o->current();
}

bool WashBaby::illnessCurrent() {
  IllnessObjective* o = illnessObjective.get();
  return o && o->current();
}

// ---- The entry animation and the basin ----

void WashBaby::startPlayAnimation(bool reverse) {
  if (GUIInfo* g = gui()) {
    // illnessObjective is dereferenced only after illnessCurrent() has proved it non-null, so the
    // order of the two tests matters.
    const bool illNow = illnessCurrent() && illnessObjective->daysToIllness() == 0;
    g->wash = washDue() && !reverse && !illNow;
    g->washActived = false;
    g->change();
  }
  bool back = false;
  if (washing) {
    inWash = !illnessCurrent();
    washing = false;
    back = reverse && expanded && !illnessCurrent();
  } else {
    inWash = false;
  }
  // A baby in the water is always brought out, even when the illness objective became current meanwhile.
  if (reverse && bathing) back = true;
  if (!back) return;
  // wash() may still be in its first fade; left running, it would put the baby into the water
  // after the return.
  stopAllRoutines();
  startRoutine("returnBack", returnBack());
}

// wash() switches the basin off. On a later entry with a wash due, startPlayAnimation() sets
// inWash, and the basin is switched on again here, once the animation has ended.
void WashBaby::endPlayAnimation(bool reverse) {
  // Without followObjective the flag keeps the value it already has.
  if (followObjective) washing = washDue();
  if (inWash && !reverse) {
    inWash = false;
    if (LavatoioAnimation* l = lavatoio.get()) l->setEnabled(true);
  }
}

void WashBaby::objectExpansion(bool expand) {
  if (followObjective) washing = washDue();
  if (!washing || !expand || withTutorial()) return;
  if (bathing) return;  // already in the water: a second bath would hide the diaper twice
  // Locked before the routine starts, so the place is held through the first fade too.
  // returnBack() and cutOff() release it.
  if (PlayAnimation* p = playAnimation.get()) p->locked = true;
  expanded = true;
  bathing = true;
  if (GUIInfo* g = gui()) {
    g->wash = true;
    g->washActived = true;
    g->change();
  }
  stopAllRoutines();
  startRoutine("wash", wash());
}

void WashBaby::completedAnimationNTimes() {
  if (InputObject* i = sponge.get()) i->setEnabled(true);
}

// ---- The bath ----

engine::Routine WashBaby::fade(bool fadeIn) { return fadeVeil(world(), fadeCamera, fadeTime, fadeIn); }

void WashBaby::removePacifiers() {
  for (auto& r : ciucci)
    if (Ciuccio* c = r.get()) c->remove();
}

void WashBaby::showDiaper(bool show) {
  // The diaper's keeper sits on the baby model and remembers whether the diaper was shown.
  if (engine::Object* c = child.get()) world().broadcast(c, "showDiaper", show);
}

// Works on a copy of the whole state, so the other flags survive. Starting the bath also ends face
// washing; ending the bath leaves that flag alone. Nothing is written while a tutorial sequence
// runs.
void WashBaby::writeWashing(bool value) {
  CharacterBase* cb = characterBase();
  if (!cb || tutorialRuns()) return;
  CharacterBase::State s = cb->state();
  s.washing = value;
  if (value) s.washingFace = false;
  cb->setState(s);
  cb->setupAnimationNow(false);
}

namespace {

// The baby lands exactly on the parent's origin, with the parent's rotation. If either object is
// missing it stays where it is.
void placeUnder(engine::Object* o, engine::Object* parent) {
  if (!o || !parent) return;
  o->setParent(parent, false);
  o->transform().setLocalPosition({0, 0, 0});
  o->transform().setLocalRotation(engine::maths::identity());
}

void activate(const std::vector<engine::Ref<engine::Object>>& list, bool active) {
  for (auto& r : list)
    if (engine::Object* o = r.get()) o->setActive(active);
}

void switchOn(const std::vector<engine::Ref<engine::Behaviour>>& list, bool on) {
  for (auto& r : list)
    if (engine::Behaviour* b = r.get()) b->setEnabled(on);
}

}  // namespace

// Runs between the two fades of wash(), so none of these jumps is seen. enableAtStart comes last
// because its behaviours expect the baby already placed and undressed.
void WashBaby::intoWater() {
  removePacifiers();
  activate(objectsToEnable, true);
  activate(objectsToDisable, false);
  switchOn(enable, true);
  placeUnder(child.get(), target.get());
  showDiaper(false);
  writeWashing(true);
  if (CharacterManageDresses* d = dresses()) d->setHide(true);
  switchOn(enableAtStart, true);
}

// Contains no waits, because cutOff() needs the whole return done within one call.
void WashBaby::outOfWater() {
  if (CharacterManageDresses* d = dresses()) d->setHide(false);
  removePacifiers();
  for (auto& r : paperelle)
    if (SlotPositioning* s = r.get()) s->removeObject();
  activate(objectsToEnable, false);
  activate(objectsToDisable, true);
  switchOn(enable, false);
  placeUnder(child.get(), backTarget.get());
  showDiaper(true);
  writeWashing(false);
  if (LavatoioAnimation* l = lavatoio.get()) l->setupPosition(0, 0);
  if (InputObject* i = sponge.get())
    if (ChildAnimationOnDrag* s = i->object().getComponent<ChildAnimationOnDrag>()) s->destroyDrops();
  // Cleared last: from here on neither leaving the place nor a deactivation counts the baby as
  // being in the water.
  bathing = false;
}

engine::Routine WashBaby::wash() {
  broadcastMessage("startWash");
  if (LavatoioAnimation* l = lavatoio.get()) l->setEnabled(false);
  // Reset at the start, so that leaving before the sponge has finished takes the ordinary return
  // and not the one into dressing.
  completed = false;
  co_yield fade(true);
  intoWater();
  co_yield fade(false);
  // Reached only when both fades have run; a bath interrupted earlier never starts the sound.
  if (engine::AudioSource* s = sound.get()) s->play();
}

engine::Routine WashBaby::returnBack() {
  if (engine::AudioSource* s = sound.get()) s->stop();
  co_yield fade(true);
  outOfWater();
  PlayAnimation* bath = playAnimation.get();
  // Read after the fade, so a wash finished while the screen was darkening still counts.
  if (completed) {
    // The finished wash goes straight into dressing, which fades the veil back. The flag is spent here, so a
    // later visit without a bath does not undress the baby again.
    completed = false;
    if (bath) {
      bath->nextFast = true;
      bath->skipNextStack = true;
      bath->locked = false;
    }
    if (PlayAnimation* dress = playAnimationDress.get()) {
      dress->nextFast = true;
      // Chains the dressing place's entry to the bath's, which has just been unlocked above.
      if (bath) bath->playNext = dress;
    }
    if (CharacterManageDresses* d = dresses()) d->deleteAllDresses();
    co_return;
  }
  co_yield fade(false);
  // Released only once the veil has gone, so the place stays held while the picture returns.
  if (bath) bath->locked = false;
}

void WashBaby::onDisable() {
  // Only a deactivation ends the routines; a mere disable leaves the bath running.
  if (!object().activeInHierarchy()) cutOff();
}

void WashBaby::onDestroy() { cutOff(); }

// Does nothing without a bath, so the call from onDestroy() after one from onDisable() has no
// further effect. The routines are stopped first, or a pending step could move the baby again.
void WashBaby::cutOff() {
  if (!bathing) return;
  stopAllRoutines();
  if (engine::AudioSource* s = sound.get()) s->stop();
  outOfWater();
  completed = false;
  // A fade stopped halfway would leave the screen dark, as no routine remains to lift the veil.
  if (FullscreenFade* f = fadeCamera.get()) f->setFactor(0);
  if (PlayAnimation* p = playAnimation.get()) p->locked = false;
}

}  // namespace game
