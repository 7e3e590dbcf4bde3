/*
 * Runs a birthday party as a chain of routines, one awaiting the next. A click starts party(),
 * which dresses the set behind a fade, zooms the camera in, goes through its tasks and finishes
 * with stopBirthday(). Each task prepares its objects and waits for one shared flag, _step, which
 * the signal methods raise. back() can cut the chain in the middle, so setup(false) undoes the
 * tasks' changes whichever of them had run, and the rewards are left out. Two small components
 * stand beside this: one forwards the candle's act() as a signal, the other flickers a light.
 */
#include "minigames/birthday.h"

#include "baby/button_shot.h"
#include "baby/character_base.h"
#include "baby/generate_children.h"
#include "baby/gift_action.h"
#include "care/objective_manager.h"
#include "care/objective_shower.h"
#include "care/text_monitor.h"
#include "controls/button_input.h"
#include "controls/gui_info.h"
#include "controls/move_hand.h"
#include "controls/my_button.h"
#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/component_log.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "objects/object_viewer.h"
#include "scene/background_audio.h"
#include "scene/fullscreen_fade.h"
#include "scene/swap_scene.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/object_viewer_info.h"

namespace game {

void BirthdayPackAction::describe(engine::TypeBuilder<BirthdayPackAction>& b) {
  b.field("reference", &BirthdayPackAction::reference)
      .field("icons", &BirthdayPackAction::icons)
      .field("giftObject", &BirthdayPackAction::giftObject)
      .field("giftPack", &BirthdayPackAction::giftPack)
      .field("gift", &BirthdayPackAction::gift);
}

void BirthdayAction::describe(engine::TypeBuilder<BirthdayAction>& b) {
  b.field("babyStatusDataString", &BirthdayAction::babyStatusDataString)
      .field("otherButton", &BirthdayAction::otherButton)
      .field("hideObjects", &BirthdayAction::hideObjects)
      .field("showObjects", &BirthdayAction::showObjects)
      .field("zoomCamera", &BirthdayAction::zoomCamera)
      .field("zoomAnimation", &BirthdayAction::zoomAnimation)
      .field("fadeCamera", &BirthdayAction::fadeCamera)
      .field("fadeTime", &BirthdayAction::fadeTime)
      .field("initialWait", &BirthdayAction::initialWait)
      .field("gifts", &BirthdayAction::gifts)
      .field("baby", &BirthdayAction::baby)
      .field("startPosition", &BirthdayAction::startPosition)
      .field("endPosition", &BirthdayAction::endPosition)
      .field("generateChildren", &BirthdayAction::generateChildren)
      .field("timeWhenDoGifts", &BirthdayAction::timeWhenDoGifts)
      .field("coins", &BirthdayAction::coins)
      .field("endGift", &BirthdayAction::endGift)
      .field("endCoins", &BirthdayAction::endCoins)
      .field("parentPoints", &BirthdayAction::parentPoints)
      .field("endParentPoints", &BirthdayAction::endParentPoints)
      .field("backgroundAudio", &BirthdayAction::backgroundAudio)
      .field("baseAudio", &BirthdayAction::baseAudio)
      .field("buttonShotHand", &BirthdayAction::buttonShotHand)
      .field("buttonShot", &BirthdayAction::buttonShot)
      .field("inputs", &BirthdayAction::inputs)
      .field("wristleManager", &BirthdayAction::wristleManager)
      .field("wristleInput", &BirthdayAction::wristleInput)
      .field("wristle", &BirthdayAction::wristle)
      .field("waitHappy", &BirthdayAction::waitHappy)
      .field("giftAction", &BirthdayAction::giftAction)
      .field("giftExpander", &BirthdayAction::giftExpander)
      .field("extraReceiversGift", &BirthdayAction::extraReceiversGift)
      .field("viewerGifts", &BirthdayAction::viewerGifts)
      .field("candle", &BirthdayAction::candle)
      .field("candleInput", &BirthdayAction::candleInput)
      .field("cakeIcons", &BirthdayAction::cakeIcons)
      .field("waitCandle", &BirthdayAction::waitCandle)
      .field("waitEnding", &BirthdayAction::waitEnding)
      .field("shower", &BirthdayAction::shower)
      .field("done", &BirthdayAction::done)
      .field("inback", &BirthdayAction::inback)
      .field("paid", &BirthdayAction::paid)
      .method("ButtonClicked", &BirthdayAction::ButtonClicked)
      .method("step", &BirthdayAction::step)
      .method("shot", &BirthdayAction::shot)
      .method("draggedObject", &BirthdayAction::draggedObject)
      .method("act", &BirthdayAction::act)
      .method("objectRectractShow", &BirthdayAction::objectRectractShow);
}

// ---- Set-up and signals ----

void BirthdayAction::onEnable() {
  if (MyButton* own = getComponent<MyButton>()) own->forceSetupNow();
  // The other button stays hidden until a paid ending, where stopBirthday() shows it again just
  // before switching this object off.
  if (MyButton* other = otherButton.get()) other->object().setActive(false);
  take();
}

// Fills the references that are still empty, so party() can call it again to find what was not
// there on enabling. The back stack alone is fetched anew at each call.
void BirthdayAction::take() {
  if (!scene) scene = SwapScene::GetScene();
  if (!inputStack)
    if (SwapScene* root = scene.get()) inputStack = root->inputStack();
  backStack = BackStack::getBackStack();
  if (!character)
    if (engine::Object* b = baby.get()) character = b->getComponentInChildren<CharacterBase>(true);
  // The objectives engine is looked for among the parents; a button placed elsewhere uses the scene's.
  if (!objectiveManager) objectiveManager = object().getComponentInParent<ObjectiveManager>(true);
  if (!objectiveManager) objectiveManager = SwapScene::FindInCurrent<ObjectiveManager>(true);
}

BabyStatusData* BirthdayAction::status() {
  Data* store = SwapScene::GetData();
  return store ? store->getData<BabyStatusData>(babyStatusDataString) : nullptr;
}

void BirthdayAction::ButtonClicked() {
  // done goes up at the first click and comes down only in back(), so a second click during the
  // party does nothing. inback turns clicks away while the return to the room is running.
  if (inback || done) return;
  done = true;
  paid = false;
  startRoutine("party", party());
}

// The five signals raise the same flag and do not say which task they belong to, so whichever
// comes first ends the current wait. It is no counter: two signals before a wait end just that
// one.
void BirthdayAction::step() { _step = true; }
void BirthdayAction::shot() { _step = true; }
void BirthdayAction::draggedObject() { _step = true; }
void BirthdayAction::act() { _step = true; }
void BirthdayAction::objectRectractShow() { _step = true; }

// Leaves the party early. party() may be suspended in the middle of a task, so the routines are
// stopped before the return starts as one of its own. inback makes that return leave out the
// rewards, and lowering done allows a later party.
bool BirthdayAction::back() {
  inback = true;
  done = false;
  currentTask_.clear();
  stopAllRoutines();
  startRoutine("stopBirthday", stopBirthday());
  return true;
}

void BirthdayAction::updateGUIInfo() { world().sendUpwards(&object(), "updateGUIInfo"); }

// ---- Poses, light and music ----

void BirthdayAction::setupBabyAnimation(int waitGame, bool open, bool wirstle, bool candleOn) {
  CharacterBase* cb = character.get();
  if (!cb) return;
  CharacterBase::State s = cb->state();
  // waitGame picks a waiting pose: 0 sets the first, 1 the second, -1 neither. The five flags are
  // written on each call, so a pose that is not asked for is cleared, while the state's other
  // fields keep their values.
  s.birthdayWait1 = waitGame == 0;
  s.birthdayWait2 = waitGame == 1;
  s.birthdayOpen = open;
  s.birthdayWirstle = wirstle;
  s.birthdayCandle = candleOn;
  cb->setState(s);
}

void BirthdayAction::changeLight(bool lighted, float seconds) {
  GenerateChildren* room = generateChildren.get();
  if (!room) return;
  room->forceUpdate = true;
  room->fixedSeconds = seconds;
  room->lighted = lighted;
}

void BirthdayAction::setupAudio(engine::AudioSource* source, float nextPause) {
  BackgroundAudio* music = backgroundAudio.get();
  if (!music) return;
  music->nextPause = nextPause;
  music->changeMusic = true;
  music->fixedSource = source;
}

// ---- Fades and the camera ----

engine::Routine BirthdayAction::fade(bool fadeIn) {
  const double start = world().time();
  co_yield nullptr;
  for (;;) {
    // With a fadeTime of 2 and 0.5 seconds gone f is 0.25, which the next line turns into 0.75
    // when fading out. A fadeTime of zero or less gives 1 at once, without a division by zero.
    float f = fadeTime > 0 ? engine::maths::clamp01(static_cast<float>((world().time() - start) / fadeTime)) : 1.0f;
    if (!fadeIn) f = 1 - f;
    if (FullscreenFade* veil = fadeCamera.get()) veil->setFactor(f);
    // Tested after the veil is set, so the last factor written is exactly 1 or 0 even when a frame
    // overshoots the end.
    if (fadeIn ? f >= 1 : f <= 0) break;
    co_yield nullptr;
  }
}

engine::Routine BirthdayAction::playCamera(bool goingBack) {
  if (!goingBack && initialWait > 0) co_yield engine::WaitSeconds{initialWait};
  BackStack* stack = backStack.get();
  const bool backWithBack = stack ? stack->backWithBack : true;
  if (stack) stack->backWithBack = false;
  engine::Animation* a = zoomCamera.get();
  engine::AnimationState* s = a ? a->state(zoomAnimation) : nullptr;
  // Without the clip the routine still runs on to its last line, which restores backWithBack, and
  // the party goes on without a zoom.
  if (a && !s) engine::logError(*this, "zoomAnimation: the camera has no clip \"" + zoomAnimation + "\"; it stays");
  if (s) {
    // Held at its ends rather than stopped there: the wait below reads the end from the clip's time.
    a->rewind(zoomAnimation);
    s->wrapMode = engine::WrapMode::ClampForever;
    s->speed = goingBack ? -1.0f : 1.0f;
    s->setNormalizedTime(goingBack ? 1.0f : 0.0f);
    a->play(zoomAnimation);
    a->sample();
    for (;;) {
      co_yield nullptr;
      // Fetched again after each yield, because the camera or its clip may have gone between
      // frames; the wait then ends instead of using an old pointer.
      engine::Animation* cam = zoomCamera.get();
      s = cam ? cam->state(zoomAnimation) : nullptr;
      if (!s || (goingBack ? s->normalizedTime() <= 0 : s->normalizedTime() >= 1)) break;
    }
    // Back in the room the clip lets go of the camera, which other clips move too.
    if (goingBack && s)
      if (engine::Animation* cam = zoomCamera.get()) {
        // Playing in reverse may have run past the start, so the time is set to exactly 0 and
        // sampled to leave the camera in the clip's first pose.
        s->setNormalizedTime(0);
        cam->sample();
        cam->stop(zoomAnimation);
      }
  }
  if (BackStack* again = backStack.get()) again->backWithBack = backWithBack;
}

// ---- The set ----

void BirthdayAction::resetPack(BirthdayPackAction& pack) {
  // Clears up after setupGift() wherever it was cut off: no forced gift, no extra receivers, the
  // pack shown and the gift hidden. It also suits a present that was never reached.
  if (GiftAction* g = giftAction.get()) g->forceGift = nullptr;
  if (ObjectViewer* v = viewerGifts.get()) {
    v->extraReceivers.clear();
    // oldRefSetup is up only while the viewer is lent to this present. Without the test, another
    // present would hand the viewer an oldRef that is unset or out of date.
    if (pack.oldRefSetup) v->reference = pack.oldRef;
  }
  pack.oldRefSetup = false;
  if (engine::Object* o = pack.giftPack.get()) o->setActive(true);
  if (engine::Object* o = pack.gift.get()) o->setActive(false);
}

engine::Routine BirthdayAction::setup(bool show) {
  // 1.
  BackStack* stack = backStack.get();
  const bool backWithBack = stack ? stack->backWithBack : true;
  if (stack) stack->backWithBack = false;
  if (show) {
    if (ObjectiveManager* m = objectiveManager.get()) m->showBlocked = true;
    if (stack) stack->addToStack(this);
  }
  // 2.
  co_yield fade(true);
  // 3.
  for (auto& r : hideObjects)
    if (engine::Object* o = r.get()) o->setActive(!show);
  // Done after hideObjects, so an object on both lists ends up as this one says: active during the
  // party, inactive after it.
  for (auto& r : showObjects)
    if (engine::Object* o = r.get()) o->setActive(show);
  if (InputStack* in = inputStack.get()) {
    if (show) in->disableInputs(inputs, true, false);
    else in->enableInputs();
  }
  if (engine::Object* b = baby.get())
    if (engine::Object* place = show ? endPosition.get() : startPosition.get()) {
      // Local position zero and no rotation put the baby exactly on its place, turned the way the
      // place is. With no place set, the baby stays where it is.
      b->setParent(place, false);
      b->transform().setLocalPosition(engine::Vec3(0));
      b->transform().setLocalRotation(engine::maths::identity());
    }
  if (CharacterBase* cb = character.get()) {
    CharacterBase::State s = cb->state();
    s.birthday = show;
    cb->setState(s);
    cb->setupAnimationNow(false);
  }
  setupAudio(show ? baseAudio.get() : nullptr, -1);
  if (show) {
    changeLight(true, timeWhenDoGifts);
    if (GUIInfo* gui = guiInfo.get()) gui->place = GUIState::Place::Birthday;
  } else {
    changeLight(false, -1);
    if (GUIInfo* gui = guiInfo.get()) {
      gui->place = GUIState::Place::Room;
      gui->withPhotos = false;
    }
    // back() may have cut the party at one of several waits, so the way out does not ask which
    // task was running and switches off what each can leave on. Where a task has already tidied
    // up, this merely repeats it.
    if (ButtonShot* b = buttonShot.get()) b->receiver = nullptr;
    if (MoveHandBase* h = buttonShotHand.get()) h->setEnabled(false);
    if (TouchSpriteManager* m = wristleManager.get()) m->object().setActive(false);
    if (InputObject* i = wristleInput.get()) i->setEnabled(false);
    // setupWristle() hides the whistle once it has been used; shown again here, it is ready for
    // another party.
    if (engine::Object* w = wristle.get()) w->setActive(true);
    for (auto& g : gifts)
      if (BirthdayPackAction* pack = g.get()) resetPack(*pack);
    // Placed after the packs, because resetPack() may just have given the viewer its old reference
    // back, and the viewer is to end with none.
    if (ObjectViewer* v = viewerGifts.get()) v->reference = nullptr;
    if (GiftAction* g = giftAction.get()) g->forceGift = nullptr;
    if (ObjectViewer* v = viewerGifts.get()) v->extraReceivers.clear();
    if (engine::Object* c = candle.get()) c->setActive(false);
    if (InputObject* i = candleInput.get()) i->setEnabled(false);
    if (engine::Object* c = cakeIcons.get()) c->setActive(false);
    setupBabyAnimation(-1, false, false, false);
  }
  updateGUIInfo();
  // 4.
  co_yield fade(false);
  // 5. (The back key may have taken the action off the stack already: removing it again does nothing.)
  if (!show) {
    if (ObjectiveManager* m = objectiveManager.get()) m->showBlocked = false;
    if (BackStack* again = backStack.get()) again->removeElement(this);
  }
  if (BackStack* again = backStack.get()) again->backWithBack = backWithBack;
}

// ---- The tasks ----

engine::Routine BirthdayAction::waitStep(const char* task) {
  currentTask_ = task;
  // The signal may have come before the wait: it ends the wait in this very frame.
  while (!_step) co_yield nullptr;
  // Used up by the wait it ends, so that a single signal cannot pass the next task as well.
  _step = false;
  currentTask_.clear();
}

engine::Routine BirthdayAction::setupShot() {
  // This object is the shot button's receiver only for the length of the wait. Left in place, a
  // later shot could raise _step and end another task's wait.
  if (ButtonShot* b = buttonShot.get()) b->receiver = &object();
  if (GUIInfo* gui = guiInfo.get()) gui->withPhotos = true;
  if (MoveHandBase* h = buttonShotHand.get()) h->setEnabled(true);
  updateGUIInfo();
  co_yield waitStep("photo");
  if (ButtonShot* b = buttonShot.get()) b->receiver = nullptr;
  if (GUIInfo* gui = guiInfo.get()) gui->withPhotos = false;
  if (MoveHandBase* h = buttonShotHand.get()) h->setEnabled(false);
  updateGUIInfo();
}

engine::Routine BirthdayAction::setupWristle() {
  if (TouchSpriteManager* m = wristleManager.get()) m->object().setActive(true);
  if (InputObject* i = wristleInput.get()) i->setEnabled(true);
  co_yield waitStep("whistle");
  if (engine::Object* w = wristle.get()) w->setActive(false);
  setupBabyAnimation(-1, false, true, false);
}

engine::Routine BirthdayAction::setupGift(BirthdayPackAction* pack, int number) {
  // number counts from 1 and serves only the task names and the log: gifts[0] waits as "present
  // 1".
  const std::string name = "present " + std::to_string(number);
  if (!pack) {
    engine::logError(*this, "gifts: no present " + std::to_string(number) + "; its task is skipped");
    co_return;
  }
  // The pack may be destroyed while the routine waits, which a bare pointer would not show. ref is
  // therefore tested after both signal waits, before pack is used again.
  engine::Ref<BirthdayPackAction> ref(pack);
  // 1.
  if (engine::Object* i = pack->icons.get()) i->setActive(true);
  co_yield waitStep(name.c_str());
  if (!ref) co_return;
  // 2.
  if (engine::Object* i = pack->icons.get()) i->setActive(false);
  ObjectViewer* viewer = viewerGifts.get();
  // Kept in the pack rather than in a local variable, because back() may stop this routine during
  // the viewer's wait and the locals go with it; resetPack() can then still return the reference.
  pack->oldRef = viewer ? viewer->reference : engine::Ref<engine::SphereCollider>();
  pack->oldRefSetup = true;
  if (viewer) {
    viewer->reference = pack->reference;
    viewer->extraReceivers = extraReceiversGift;
  }
  if (GiftAction* g = giftAction.get()) g->forceGift = pack->giftObject;
  if (ButtonInput* expander = giftExpander.get()) expander->forceClick(true);
  else engine::logError(*this, "giftExpander: none set; the present cannot be opened");
  const std::string viewerTask = name + " viewer";
  co_yield waitStep(viewerTask.c_str());
  if (!ref) co_return;
  // 3.
  if (GiftAction* g = giftAction.get()) g->forceGift = nullptr;
  if (ObjectViewer* v = viewerGifts.get()) {
    v->extraReceivers.clear();
    v->reference = pack->oldRef;
  }
  // The loan is over, so a later resetPack() must not hand this reference back again.
  pack->oldRefSetup = false;
  setupBabyAnimation(-1, true, false, false);
  if (engine::Object* o = pack->giftPack.get()) o->setActive(false);
  if (engine::Object* o = pack->gift.get()) o->setActive(true);
  if (waitHappy > 0) co_yield engine::WaitSeconds{waitHappy};
}

engine::Routine BirthdayAction::setupCandle() {
  // 1.
  if (InputObject* i = candleInput.get()) i->setEnabled(false);
  // The candle input is off during the photo, since candle and shot raise the same flag: a signal
  // from the candle would count as the picture and end that wait.
  setupBabyAnimation(-1, false, false, false);
  changeLight(false, timeWhenDoGifts);
  if (engine::Object* c = candle.get()) c->setActive(true);
  co_yield setupShot();
  // 2.
  if (InputObject* i = candleInput.get()) i->setEnabled(true);
  if (engine::Object* c = cakeIcons.get()) c->setActive(true);
  co_yield waitStep("candle");
  // 3.
  if (engine::Object* c = cakeIcons.get()) c->setActive(false);
  // The candle pose lasts for waitCandle seconds; the routine's last line then clears the pose
  // flags.
  setupBabyAnimation(-1, false, false, true);
  if (waitCandle > 0) co_yield engine::WaitSeconds{waitCandle};
  // 4.
  if (engine::Object* c = candle.get()) c->setActive(false);
  if (InputObject* i = candleInput.get()) i->setEnabled(true);
  changeLight(true, -1);
  setupBabyAnimation(-1, false, false, false);
}

// ---- The party and its ending ----

engine::Routine BirthdayAction::party() {
  take();
  if (!guiInfo) guiInfo = object().getComponentInParent<GUIInfo>(true);
  co_yield setup(true);
  co_yield playCamera(false);
  co_yield setupShot();
  co_yield setupWristle();
  co_yield setupShot();
  setupBabyAnimation(0, false, false, false);
  // A missing entry is passed as null, which setupGift() logs and skips, so a list shorter than
  // two costs a present but not the party. Entries after the second are not used.
  co_yield setupGift(gifts.size() > 0 ? gifts[0].get() : nullptr, 1);
  setupBabyAnimation(1, false, false, false);
  co_yield setupGift(gifts.size() > 1 ? gifts[1].get() : nullptr, 2);
  co_yield setupCandle();
  if (waitEnding > 0) co_yield engine::WaitSeconds{waitEnding};
  co_yield stopBirthday();
}

// Reverses the way in: there the set changes before the camera moves, here the camera returns
// first and the set is changed back behind the fade.
engine::Routine BirthdayAction::stopBirthday() {
  co_yield playCamera(true);
  co_yield setup(false);
  if (!inback) {
    if (ObjectViewerInfo* g = endGift.get()) {
      g->setOwned(true);
      g->insert(false, false);
    }
    if (TextMonitor* m = coins.get()) {
      m->extraPoints = endCoins;
      m->finalize();
    }
    if (TextMonitor* m = parentPoints.get()) {
      m->extraPoints = endParentPoints;
      m->finalize();
    }
    if (BabyStatusData* s = status()) {
      s->hadBirthday = true;
      s->change();
    } else {
      engine::logError(*this, "no baby status record \"" + babyStatusDataString + "\": the birthday is not saved");
    }
    if (ObjectiveShower* card = shower.get()) card->setEnabled(true);
    paid = true;
    if (MyButton* other = otherButton.get()) other->object().setActive(true);
    // Last: switching its own object off ends this routine.
    inback = false;
    object().setActive(false);
    co_return;
  }
  // Reached only after back(), which has already lowered done, so from here ButtonClicked()
  // accepts a new party.
  inback = false;
}

// ---- The candle ----

void BirthdayCandle::describe(engine::TypeBuilder<BirthdayCandle>& b) {
  b.field("birthdayAction", &BirthdayCandle::birthdayAction);
}

// Ends the wait in setupCandle() by way of step(); with no birthdayAction set, the call does
// nothing.
void BirthdayCandle::act() {
  if (BirthdayAction* a = birthdayAction.get()) a->step();
}

// ---- The flame ----

void ManipulateFlameBirthday::describe(engine::TypeBuilder<ManipulateFlameBirthday>& b) {
  b.field("colorA", &ManipulateFlameBirthday::colorA)
      .field("colorB", &ManipulateFlameBirthday::colorB)
      .field("lightA", &ManipulateFlameBirthday::lightA)
      .field("lightB", &ManipulateFlameBirthday::lightB)
      .field("oldColorWeight", &ManipulateFlameBirthday::oldColorWeight)
      .field("oldLightWeight", &ManipulateFlameBirthday::oldLightWeight);
}

void ManipulateFlameBirthday::start() {
  light_ = getComponent<engine::Light>();
  if (!light_) engine::logError(*this, "no light on this object; the flame flickers nothing");
  // A generator set beforehand is kept. Both factors then start from a draw, so the smoothing in
  // update() has an old value to work from on the first frame.
  if (!random) random = engine::Random::fromClock();
  colorFactor = random->nextFloat();
  lightFactor = random->nextFloat();
}

void ManipulateFlameBirthday::update() {
  if (!random) return;
  const float r1 = random->nextFloat(), r2 = random->nextFloat();
  // Each draw is mixed with the old factor to smooth the flicker. With oldColorWeight 0.9, a
  // factor of 0.5 and a draw of 1 the result is 0.1 + 0.45 = 0.55; weight 0 follows the draws
  // directly and weight 1 holds the factor still.
  colorFactor = (1 - oldColorWeight) * r1 + oldColorWeight * colorFactor;
  lightFactor = (1 - oldLightWeight) * r2 + oldLightWeight * lightFactor;
  engine::Light* l = light_.get();
  if (!l) return;
  const float t = colorFactor;
  l->color = {colorA.r + (colorB.r - colorA.r) * t, colorA.g + (colorB.g - colorA.g) * t,
              colorA.b + (colorB.b - colorA.b) * t, colorA.a + (colorB.a - colorA.a) * t};
  // With lightA 1, lightB 3 and a factor of 0.25 the intensity is 1.5.
  l->intensity = lightA + (lightB - lightA) * lightFactor;
}

}  // namespace game
