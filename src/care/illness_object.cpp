/*
 * Carries out the use of an illness viewer item on the baby and keeps the care bar in step with
 * the illness. A drop reaches the button's act, which hands over to the viewer's current item;
 * that item either plays the thermometer routine or gives a medicine, whose end starts the cure.
 * Items and button meet through the IllnessObjective: what an item writes there, the button picks
 * up in its next update. While the thermometer panel is up, showed records that it still has to be
 * closed and the input given back.
 */
#include "care/illness_object.h"

#include <algorithm>

#include "baby/character_base.h"
#include "care/feed_milk.h"
#include "care/illness_objective.h"
#include "controls/gui_info.h"
#include "controls/my_button.h"
#include "controls/progressive_texture.h"
#include "engine/animation/animation.h"
#include "engine/component_log.h"
#include "engine/ui/graphic.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "scene/swap_scene.h"
#include "state/object_viewer_info.h"

namespace game {

namespace {
// Keys of the two routines. The fade-out has its own key so that it can run after the thermometer
// routine has been stopped.
constexpr const char* kTermometer = "termometer";
constexpr const char* kHide = "hide";

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The fraction of `seconds` that `elapsed` covers; a span of zero or less is over at once.
float fraction(double elapsed, float seconds) {
  // With the default fade of 0.5 s, 0.25 s elapsed gives 0.5. Testing seconds first keeps a span
  // of zero out of the division.
  return seconds > 0 ? clamp01(static_cast<float>(elapsed / seconds)) : 1.0f;
}

// The baby's behaviour on the object or below it, inactive parts included.
CharacterBase* behaviourOf(engine::Object* o) {
  if (!o) return nullptr;
  if (auto* c = o->getComponent<CharacterBase>()) return c;
  return o->getComponentInChildren<CharacterBase>(true);
}
}  // namespace

// ---- IllnessObject ----

void IllnessObject::describe(engine::TypeBuilder<IllnessObject>& b) {
  b.field("illness", &IllnessObject::illness)
      .field("objective", &IllnessObject::objective)
      .field("termometer", &IllnessObject::termometer)
      .field("termometerGUI", &IllnessObject::termometerGUI)
      .field("termometerGraphic", &IllnessObject::termometerGraphic)
      .field("termometerGUIProgressiveTexture", &IllnessObject::termometerGUIProgressiveTexture)
      .field("showHideSeconds", &IllnessObject::showHideSeconds)
      .field("minigameSeconds", &IllnessObject::minigameSeconds)
      .field("child", &IllnessObject::child)
      .field("permanentInputs", &IllnessObject::permanentInputs)
      .field("viewer", &IllnessObject::viewer)
      .field("termometerAnimation", &IllnessObject::termometerAnimation)
      .field("feverIllness", &IllnessObject::feverIllness)
      .field("minTemperatureWithoutFever", &IllnessObject::minTemperatureWithoutFever)
      .field("maxTemperatureWithoutFever", &IllnessObject::maxTemperatureWithoutFever)
      .field("minTemperatureWithFever", &IllnessObject::minTemperatureWithFever)
      .field("maxTemperatureWithFever", &IllnessObject::maxTemperatureWithFever)
      .field("route", &IllnessObject::route)
      .field("feeder", &IllnessObject::feeder)
      .method("act", &IllnessObject::act)
      .method("feedTerminated", &IllnessObject::feedTerminated)
      .method("startTermometer", &IllnessObject::startTermometer)
      .method("stopTermometer", &IllnessObject::stopTermometer);
}

BackStack* IllnessObject::backStack() {
  if (!backStack_) backStack_ = BackStack::getBackStack();
  return backStack_.get();
}

InputStack* IllnessObject::inputStack() {
  // Without a scene the result stays null and the lookup is tried again on the next call, so
  // callers test what they get.
  if (!inputStack_)
    if (SwapScene* root = SwapScene::GetScene()) inputStack_ = root->inputStack();
  return inputStack_.get();
}

void IllnessObject::act() {
  IllnessObject* target = this;
  for (int hops = 0; target->route; ++hops) {
    // The limit is tested only while another route is set: 16 links are followed, a seventeenth
    // stops the action. An item routed to itself ends here too.
    if (hops == kMaxRoutes) {
      engine::logError(*this, "the route of illness items loops or runs longer than " + std::to_string(kMaxRoutes) +
                                  " items; nothing is used");
      return;
    }
    target = target->route.get();
  }
  if (target != this) {
    // The last item of the chain has no route, so this goes one call deep. It works with its own
    // objective, feeder and child, not with those of this item.
    target->act();
    return;
  }
  if (!characterBase) characterBase = behaviourOf(child.get());
  if (illness < 0) {
    startTermometer();
    return;
  }
  if (CharacterBase* baby = characterBase.get()) {
    // The state is read whole, one flag is raised and the rest is written back unchanged.
    CharacterBase::State s = baby->state();
    s.curingIllness = true;
    baby->setState(s);
  }
  // Both ways are meant to end in feedTerminated, which is registered by name above; without a
  // feeder it is called directly.
  if (FeedMedicine* f = feeder.get()) f->act();
  else feedTerminated();
}

void IllnessObject::feedTerminated() {
  // The copy is used up whatever the objective says; only the start of the cure depends on
  // current().
  if (ObjectViewerInfo* info = object().getComponent<ObjectViewerInfo>()) info->consume();
  if (IllnessObjective* o = objective.get(); o && o->current()) o->startDone();
}

bool IllnessObject::draggable() {
  if (illness < 0) return true;
  IllnessObjective* o = objective.get();
  // Once startDone has run, the current disease is -1 and matches no medicine, so a second one
  // cannot be dragged during the cure. A medicine without an objective is refused too.
  if (!o || o->currentDisease() != illness) return false;
  return !termometer || o->termometerGiven();
}

void IllnessObject::startTermometer() {
  // A fade-out still running would lower the alpha and close the panel under the new game, so both
  // routines stop first. Leaving the back stack here keeps a restart from entering this item
  // twice.
  stopRoutine(kHide);
  stopRoutine(kTermometer);
  if (BackStack* s = backStack()) s->removeElement(this);
  startRoutine(kTermometer, termometerRoutine());
}

void IllnessObject::stopTermometer() {
  // When the routine is cut off before its own fade-out ends, its last steps are not reached: no
  // reading is shown and the measurement does not count.
  stopRoutine(kTermometer);
  stopRoutine(kHide);
  if (BackStack* s = backStack()) s->removeElement(this);
  if (object().activeInHierarchy()) {
    startRoutine(kHide, hide());
    return;
  }
  // No routine runs on an inactive item: the panel goes at once.
  if (!showed) return;
  setAlpha(0);
  closePanel();
}

bool IllnessObject::back() {
  stopTermometer();
  return true;
}

void IllnessObject::onDisable() {
  if (!showed) return;
  if (BackStack* s = backStack()) s->removeElement(this);
  setAlpha(0);
  closePanel();
}

void IllnessObject::setAlpha(float a) {
  if (engine::Graphic* g = termometerGraphic.get()) g->color.a = a;
}

engine::Routine IllnessObject::termometerRoutine() {
  if (BackStack* s = backStack()) s->addToStack(this);
  ProgressiveTexture* gauge = termometerGUIProgressiveTexture.get();
  if (gauge) gauge->setFactor(0);
  if (engine::Object* panel = termometerGUI.get()) panel->setActive(true);
  if (!permanentInputs.empty())
    if (InputStack* in = inputStack()) in->disableInputs(permanentInputs, true, false);
  // From here on hide, stopTermometer and onDisable have a panel to take down; while this is false
  // they leave panel and input alone.
  showed = true;

  // The panel fades in.
  double begin = world().time();
  for (;;) {
    const double elapsed = world().time() - begin;
    // The end is tested before anything is drawn, so a fade of 0 seconds passes without a frame.
    // The exact end value is set after the loop, whatever the last frame's time was.
    if (elapsed >= showHideSeconds) break;
    setAlpha(fraction(elapsed, showHideSeconds));
    co_yield nullptr;
  }
  setAlpha(1);

  // The gauge game.
  begin = world().time();
  // The clock was restarted after the fade, so the gauge gets its full length: with 3 s it stands
  // at 0.5 after 1.5 s.
  for (;;) {
    const double elapsed = world().time() - begin;
    if (elapsed >= minigameSeconds) break;
    if (gauge) gauge->setFactor(fraction(elapsed, minigameSeconds));
    co_yield nullptr;
  }
  if (gauge) gauge->setFactor(1);

  // The fade-out runs as a nested routine, and the result is recorded after it. That flag is what
  // lets draggable release the medicines that need the thermometer.
  co_yield hide();
  if (IllnessObjective* o = objective.get()) o->setTermometerGiven(true);
  if (BackStack* s = backStack()) s->removeElement(this);
  showReading();
  if (ObjectViewer* v = viewer.get()) v->expand();
}

void IllnessObject::showReading() {
  engine::Animation* clip = termometerAnimation.get();
  if (!clip) return;
  IllnessObjective* o = objective.get();
  // Without an objective the normal range is used.
  const bool fever = o && o->currentDisease() == feverIllness;
  const float lo = fever ? minTemperatureWithFever : minTemperatureWithoutFever;
  const float hi = fever ? maxTemperatureWithFever : maxTemperatureWithoutFever;
  // With the default fever range of 0.6 to 0.9, a draw of 0.5 gives 0.75, a position in the clip
  // and not a temperature in degrees.
  const float at = clamp01(lo + static_cast<float>(r_.nextDouble()) * (hi - lo));
  // Playing comes first because the loop skips states that are not enabled. Speed 0 then holds the
  // pose at the chosen position, and sample applies it at once.
  clip->play();
  for (engine::AnimationState* s : clip->states()) {
    if (!s->enabled) continue;
    s->speed = 0;
    s->setNormalizedTime(at);
  }
  clip->sample();
}

engine::Routine IllnessObject::hide() {
  if (!showed) co_return;
  const double begin = world().time();
  for (;;) {
    const double elapsed = world().time() - begin;
    if (elapsed >= showHideSeconds) break;
    setAlpha(1 - fraction(elapsed, showHideSeconds));
    co_yield nullptr;
  }
  setAlpha(0);
  closePanel();
}

// Input is given back under the same test on permanentInputs that guarded taking it, so the list
// must not change while the panel shows. Callers check showed before they come here.
void IllnessObject::closePanel() {
  if (engine::Object* panel = termometerGUI.get()) panel->setActive(false);
  if (!permanentInputs.empty())
    if (InputStack* in = inputStack()) in->enableInputs();
  showed = false;
}

// ---- IllnessButton ----

void IllnessButton::describe(engine::TypeBuilder<IllnessButton>& b) {
  b.field("normalButton", &IllnessButton::normalButton)
      .field("illnessButton", &IllnessButton::illnessButton)
      .field("objective", &IllnessButton::objective)
      .field("progressiveTexture", &IllnessButton::progressiveTexture)
      .field("viewer", &IllnessButton::viewer)
      .field("guiInfo", &IllnessButton::guiInfo);
}

void IllnessButton::act() {
  ObjectViewer* v = viewer.get();
  engine::Object* item = v ? v->currentItem() : nullptr;
  if (!item) return;
  // The viewer puts its chosen item away when it closes, so the item is looked up inactive too.
  if (auto* used = item->getComponentInChildren<IllnessObject>(true)) used->act();
}

void IllnessButton::update() {
  IllnessObjective* o = objective.get();
  // A completed cure counts as healthy although the day count is still 0, which brings the normal
  // button back.
  const bool ill = o && o->daysToIllness() == 0 && !o->done();
  const bool cure = ill && o->currentDisease() < 0;
  // The buttons are switched only on a change. The first pass is forced because withIllness starts
  // false, and a healthy baby would otherwise never set them.
  if (firstTime || ill != withIllness) {
    if (MyButton* b = illnessButton.get()) b->activate(ill);
    if (MyButton* b = normalButton.get()) b->activate(!ill);
  }
  const bool cureChanged = cure != withCure;
  withIllness = ill;
  withCure = cure;
  firstTime = false;
  if (cureChanged)
    if (GUIInfo* g = guiInfo.get()) g->change();

  // withIllness implies an objective, so o needs no test in this block. While shouldBeCurrent is
  // false the gauge stays at 0 and the cure cannot be completed from here.
  if (withIllness) {
    const float progress = o->shouldBeCurrent() ? o->progression() : 0;
    if (ProgressiveTexture* gauge = progressiveTexture.get()) gauge->setFactor(progress);
    if (progress >= 1) o->setDone(true);
  }

  if (!characterBase)
    if (SwapScene* root = SwapScene::GetScene()) characterBase = behaviourOf(&root->object());
  // The look follows curingDisease, because the current disease turns to -1 when the cure starts
  // while this field keeps the index. A healthy baby gets -1.
  if (CharacterBase* baby = characterBase.get()) baby->setupIllness(withIllness && o ? o->curingDisease() : -1);
}

}  // namespace game
