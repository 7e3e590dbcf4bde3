/*
 * Runs two timed actions on the baby, a bottle feed and a spoonful of medicine, and draws the
 * gauge for the next feed. In both actions act starts a named routine that sets a flag in the
 * baby's state, locks the hug and plays a clip; stopFeed then undoes this and sends the hug back
 * through the back stack. isFeeding and giving_ mark the span in which a stop has work to do, so a
 * second stop is harmless.
 */
#include "care/feed_milk.h"

#include "baby/character_base.h"
#include "care/ciuccio.h"
#include "care/hug_baby.h"
#include "care/illness_object.h"
#include "care/input_hug_baby.h"
#include "care/objective_recurring.h"
#include "controls/gui_info.h"
#include "controls/my_button.h"
#include "controls/progressive_texture.h"
#include "engine/animation/animation.h"
#include "engine/component_log.h"
#include "engine/render/screen_picture.h"
#include "engine/world.h"
#include "input/input_stack.h"
#include "objects/drag_animation.h"
#include "scene/reference.h"
#include "scene/swap_scene.h"

namespace game {

namespace {

void removePacifiers(const std::vector<engine::Ref<Ciuccio>>& ciucci) {
  for (const auto& c : ciucci)
    if (Ciuccio* p = c.get()) p->remove();
}

CharacterBase* babyBehaviour(const engine::Ref<engine::Object>& child) {
  engine::Object* b = child.get();
  return b ? b->getComponentInChildren<CharacterBase>(true) : nullptr;
}

// A hug that is not holding the baby (idle, entering or leaving: stopping included) is no place to feed or give
// medicine: the end of either closes the hug, which would then run its way back from a pose it never had.
bool notHolding(const engine::Ref<HugBaby>& hug) { return hug && !hug->held(); }

}  // namespace

// ---- FeedMilk ----

void FeedMilk::describe(engine::TypeBuilder<FeedMilk>& b) {
  b.field("child", &FeedMilk::child)
      .field("milk", &FeedMilk::milk)
      .field("biberonAnimation", &FeedMilk::biberonAnimation)
      .field("tollerance", &FeedMilk::tollerance)
      .field("hugBaby", &FeedMilk::hugBaby)
      .field("objectives", &FeedMilk::objectives)
      .field("ciucci", &FeedMilk::ciucci)
      .field("feedTerminator", &FeedMilk::feedTerminator)
      .method("act", &FeedMilk::act)
      .method("stopFeed", &FeedMilk::stopFeed);
}

void FeedMilk::awake() { backStack_ = BackStack::getBackStack(); }

BackStack* FeedMilk::backStack() {
  if (!backStack_) backStack_ = BackStack::getBackStack();
  return backStack_.get();
}

CharacterBase* FeedMilk::characterBase() {
  if (!characterBase_) characterBase_ = babyBehaviour(child);
  return characterBase_.get();
}

void FeedMilk::act() {
  // A missing hug does not block the feed; only one that exists and is not held does.
  if (isFeeding || notHolding(hugBaby)) return;
  stopRoutine("feeding");
  startRoutine("feeding", feeding());
}

engine::Routine FeedMilk::feeding() {
  removePacifiers(ciucci);
  HugBaby* hug = hugBaby.get();
  if (hug) hug->setupHugAction();
  CharacterBase* cb = characterBase();
  if (cb) {
    cb->changeState([](CharacterBase::State& s) { s.feeding = true; });
    cb->exitSleepNow();
  }
  if (hug)
    if (InputHugBaby* tilt = hug->inputHug()) tilt->canStopCrying = false;
  if (engine::Object* b = child.get()) biberon = b->getComponentInChildren<MilkReference>(true);
  // The feed registers itself so that the back key can reach back() while the bottle is being
  // given.
  if (BackStack* s = backStack()) s->addToStack(this);
  isFeeding = true;
  if (hug) hug->lockedWithAction = true;
  // The level is sampled once. The clip's starting point, the wait below and the objectives' limit
  // check in stopFeed all use this same value.
  position = milk ? milk->realPosition : 0;
  float length = 0;
  if (MilkReference* bottle = biberon.get()) {
    bottle->object().setActive(true);
    if (auto* a = bottle->object().getComponentInChildren<engine::Animation>(true)) {
      a->stop();
      if (a->play(biberonAnimation))
        if (engine::AnimationState* st = a->state(biberonAnimation)) {
          st->setNormalizedTime(position);
          length = st->length();
        }
    }
  }
  // Waits for the rest of the clip: from level 0.25 a 4 second clip leaves (1 - 0.25) * 4 = 3
  // seconds. Without a bottle or a clip the length is 0, and the feed goes on to its normal end
  // with no timed wait.
  co_yield engine::WaitSeconds{(1 - position) * length};
  // The entry is taken off before stopFeed asks the stack to go back to the hug, so a finished
  // feed is no longer on it.
  if (BackStack* s = backStack()) s->removeElement(this);
  stopFeed();
}

void FeedMilk::stopFeed() {
  if (!isFeeding) return;
  // Cleared before the calls below, so that a stopFeed reached again through the broadcast or the
  // closing hug returns at once.
  isFeeding = false;
  // A feed ended early must not be ended again by its own routine when a later feed runs.
  stopRoutine("feeding");
  CharacterBase* cb = characterBase();
  if (cb) cb->changeState([](CharacterBase::State& s) { s.feeding = false; });
  if (MilkReference* bottle = biberon.get()) bottle->object().setActive(false);
  if (!inBack)
    for (const auto& o : objectives) {
      // Position grows as the bottle empties, so the limit sets how empty it may be at the start.
      // With a limit of 0.5 and a tollerance of 0.05, a level of 0.54 counts and 0.6 does not.
      // Several current objectives can be met by one feed.
      ObjectiveFeed* f = o.get();
      if (f && f->current() && !f->done() && position <= f->calculatedMaxValue() + tollerance) f->tryDone();
    }
  if (engine::Object* t = feedTerminator.get()) world().broadcast(t, "feedTerminated");
  if (HugBaby* hug = hugBaby.get()) {
    hug->lockedWithAction = false;
    if (!inBack)
      if (BackStack* s = backStack()) s->goBack(hug);
  }
  if (cb) cb->setCanSleep(true);
}

bool FeedMilk::back() {
  if (!isFeeding) return false;
  // Raised only around stopFeed, which then skips the objectives and its own goBack. The hug is
  // handed to the stack through removeNextElement instead, because this call already comes from a
  // back step.
  inBack = true;
  stopFeed();
  inBack = false;
  if (BackStack* s = backStack(); s && hugBaby) s->removeNextElement = hugBaby.get();
  return true;
}

// ---- FeedMedicine ----

void FeedMedicine::describe(engine::TypeBuilder<FeedMedicine>& b) {
  b.field("child", &FeedMedicine::child)
      .field("hugBaby", &FeedMedicine::hugBaby)
      .field("ciucci", &FeedMedicine::ciucci)
      .field("feedTerminator", &FeedMedicine::feedTerminator)
      .field("referenceNumber", &FeedMedicine::referenceNumber)
      .method("act", &FeedMedicine::act)
      .method("stopFeed", &FeedMedicine::stopFeed);
}

void FeedMedicine::awake() { backStack_ = BackStack::getBackStack(); }

engine::Object* FeedMedicine::medicineModel() {
  // Looked up again on each call until it is found, then kept. stopFeed reads the kept reference
  // directly and so does no search of its own.
  if (!referencedObject)
    if (engine::Object* b = child.get())
      if (Reference* r = Reference::find(*b, referenceNumber)) referencedObject = r->referenced;
  return referencedObject.get();
}

void FeedMedicine::act() {
  if (giving_ || notHolding(hugBaby)) return;
  stopRoutine("spoonful");
  startRoutine("spoonful", spoonful());
}

engine::Routine FeedMedicine::spoonful() {
  if (!inputStack_)
    if (SwapScene* root = SwapScene::GetScene()) inputStack_ = root->inputStack();
  if (InputStack* in = inputStack_.get()) in->disableInputs({}, true, false);
  removePacifiers(ciucci);
  HugBaby* hug = hugBaby.get();
  if (hug) hug->setupHugAction();
  if (CharacterBase* cb = babyBehaviour(child)) cb->changeState([](CharacterBase::State& s) { s.curingSneeze = true; });
  if (!backStack_) backStack_ = BackStack::getBackStack();
  // Held false for the whole spoonful; stopFeed sets it true again as its last step, after the hug
  // has been sent back.
  if (BackStack* s = backStack_.get()) s->backWithBack = false;
  if (hug) hug->lockedWithAction = true;
  // Nothing may yield before this line: stopFeed does nothing while giving_ is false, so a routine
  // stopped earlier would leave the inputs disabled and the hug locked.
  giving_ = true;
  engine::Animation* clip = nullptr;
  if (engine::Object* model = medicineModel()) {
    model->setActive(true);
    clip = model->getComponentInChildren<engine::Animation>(true);
    if (clip) {
      clip->rewind();
      clip->play();
    }
  }
  // The spoonful ends when its clip passes its end; a clip that wraps back to its start, or stops, ends it
  // after its length, so the inputs never stay held.
  const std::string name = clip && clip->defaultClip() ? clip->defaultClip()->clipName() : std::string();
  float elapsed = 0;
  for (;;) {
    // The state is fetched anew on each pass, since frames go by between them. Without a clip or a
    // state the loop ends on its first pass and stopFeed still releases everything.
    engine::AnimationState* st = clip && !name.empty() ? clip->state(name) : nullptr;
    if (!st || st->normalizedTime() > 1 || elapsed >= st->length()) break;
    co_yield nullptr;
    elapsed += static_cast<float>(world().deltaTime());
  }
  stopFeed();
}

void FeedMedicine::stopFeed() {
  if (!giving_) return;
  giving_ = false;
  stopRoutine("spoonful");
  if (CharacterBase* cb = babyBehaviour(child))
    cb->changeState([](CharacterBase::State& s) { s.curingSneeze = false; });
  if (InputStack* in = inputStack_.get()) in->enableInputs();
  if (engine::Object* model = referencedObject.get()) model->setActive(false);
  if (IllnessObject* item = feedTerminator.get()) item->feedTerminated();
  BackStack* s = backStack_ ? backStack_.get() : BackStack::getBackStack();
  if (HugBaby* hug = hugBaby.get()) {
    hug->lockedWithAction = false;
    if (s) s->goBack(hug);
  }
  if (s) s->backWithBack = true;
}

// ---- FeedUpdater ----

void FeedUpdater::describe(engine::TypeBuilder<FeedUpdater>& b) {
  b.field("objective", &FeedUpdater::objective)
      .field("progression", &FeedUpdater::progression)
      .field("lastTexture", &FeedUpdater::lastTexture)
      .field("guiInfo", &FeedUpdater::guiInfo);
}

void FeedUpdater::awake() {
  button = object().getComponent<MyButton>();
  progressive = object().getComponent<ProgressiveTexture>();
  if (!progressive) engine::logError(*this, "no ProgressiveTexture on the button: its gauge is not drawn");
}

void FeedUpdater::update() {
  ProgressiveTexture* gauge = progressive.get();
  if (!gauge) return;
  ObjectiveFeed* due = objective.get();
  // A progression of 0 or more wins over the objective's own, but the next line still needs an
  // objective that should be current: 0.4 with no objective gives a factor of 0.
  const float p = progression >= 0 ? progression : due ? due->progression() : 0;
  const float factor = due && due->shouldBeCurrent() ? p : 0;
  gauge->setFactor(factor);
  const bool full = factor >= 1;
  // True for one update as the factor reaches 1, for example from 0.9. Falling below 1 clears the
  // memory, so the next filling is noticed again.
  const bool justFull = full && !lastProgressiveEnded;
  lastProgressiveEnded = full;
  if (!gauge->changed && !justFull) return;
  std::shared_ptr<engine::Texture> picture = gauge->texture();
  if (justFull || gauge->ended()) {
    picture = lastTexture;
    if (GUIInfo* gui = guiInfo.get()) gui->change();
  }
  if (MyButton* b = button.get()) {
    b->pressedImage = picture;
    if (auto* screen = b->object().getComponent<engine::ScreenPicture>()) screen->texture = picture;
  }
  // Consumed here; left set, it would make every update assign the picture again.
  gauge->changed = false;
}

}  // namespace game
