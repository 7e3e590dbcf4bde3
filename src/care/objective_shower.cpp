/*
 * Shows an objective's card on a shared set of scene objects, the proxy, and holds the inputs
 * meanwhile. Enabling an ObjectiveShower claims the proxy; after the delay, Show() fills the card
 * and starts the intro, act() skips the intro or sends the card away, and endAnimationEnded()
 * releases everything and disables the component. The proxy passes its events on to whichever
 * shower holds it. The flags shown_, ended and ending_ keep these steps in order, so an event that
 * comes too early or twice is ignored. Separately, a polling routine hides an object while its
 * objective is inactive.
 */
#include "care/objective_shower.h"

#include "care/objective.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/configured_check.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "scene/destroyer.h"
#include "scene/swap_scene.h"
#include "text/internationalization_named_parameter.h"
#include "text/language_selector.h"
#include "text/syncronize_text.h"

namespace game {
namespace {

// Empty or vanished entries are skipped, so a list may have gaps.
void showAll(const std::vector<engine::Ref<engine::Object>>& list, bool on) {
  for (const auto& o : list)
    if (o) o->setActive(on);
}

// The code of the language in use: the scene's localisation service's, else that of the shared tree.
std::string currentLanguageCode() {
  if (SwapScene* root = SwapScene::GetScene())
    if (auto* selector = dynamic_cast<LanguageSelector*>(root->internationalization()))
      if (const Language* l = selector->currentLanguage()) return l->lang;
  return Internationalize::CurrentLanguage();
}

}  // namespace

// ---- ObjectiveShowerLanguage ----

void ObjectiveShowerLanguage::describe(engine::TypeBuilder<ObjectiveShowerLanguage>& b) {
  b.field("language", &ObjectiveShowerLanguage::language).field("showed", &ObjectiveShowerLanguage::showed);
}

// ---- ObjectiveShowerProxy ----

void ObjectiveShowerProxy::describe(engine::TypeBuilder<ObjectiveShowerProxy>& b) {
  b.field("icon", &ObjectiveShowerProxy::icon)
      .field("coins", &ObjectiveShowerProxy::coins)
      .field("points", &ObjectiveShowerProxy::points)
      .field("coinsElement", &ObjectiveShowerProxy::coinsElement)
      .field("coinsPos", &ObjectiveShowerProxy::coinsPos)
      .field("pointsPos", &ObjectiveShowerProxy::pointsPos)
      .field("objects", &ObjectiveShowerProxy::objects)
      .field("position", &ObjectiveShowerProxy::position)
      .field("OnSentAway", &ObjectiveShowerProxy::OnSentAway)
      .method("animationEnded", &ObjectiveShowerProxy::animationEnded)
      .method("endAnimationEnded", &ObjectiveShowerProxy::endAnimationEnded)
      .method("act", &ObjectiveShowerProxy::act)
      .method("posted", &ObjectiveShowerProxy::posted)
      .method("ActionSelected", &ObjectiveShowerProxy::ActionSelected);
}

// Takes the configured value as already handled, so that lateUpdate() forwards only later changes.
void ObjectiveShowerProxy::awake() { lastPosition = position; }

void ObjectiveShowerProxy::lateUpdate() {
  if (position == lastPosition) return;
  lastPosition = position;
  // The change is recorded even when no shower holds the card, so a later shower is not handed a
  // stale movement.
  if (ObjectiveShower* card = shower.get()) card->setupPosition(position);
}

void ObjectiveShowerProxy::animationEnded() {
  // Between shows the reference is null, and an event arriving then is dropped.
  if (ObjectiveShower* card = shower.get()) card->animationEnded();
}

void ObjectiveShowerProxy::endAnimationEnded() {
  if (ObjectiveShower* card = shower.get()) card->endAnimationEnded();
}

void ObjectiveShowerProxy::act() {
  if (ObjectiveShower* card = shower.get()) card->act();
}

// ---- ObjectiveShower ----

void ObjectiveShower::describe(engine::TypeBuilder<ObjectiveShower>& b) {
  b.field("proxy", &ObjectiveShower::proxy)
      .field("anim", &ObjectiveShower::anim)
      .field("animName", &ObjectiveShower::animName)
      .field("endAnimName", &ObjectiveShower::endAnimName)
      .field("showed", &ObjectiveShower::showed)
      .field("hideAtEnd", &ObjectiveShower::hideAtEnd)
      .field("skipInputs", &ObjectiveShower::skipInputs)
      .field("inputs", &ObjectiveShower::inputs)
      .field("icon", &ObjectiveShower::icon)
      .field("coins", &ObjectiveShower::coins)
      .field("points", &ObjectiveShower::points)
      .field("showCoins", &ObjectiveShower::showCoins)
      .field("coinsPos", &ObjectiveShower::coinsPos)
      .field("pointsPos", &ObjectiveShower::pointsPos)
      .field("syncronizer", &ObjectiveShower::syncronizer)
      .field("baseString", &ObjectiveShower::baseString)
      .field("objectiveName", &ObjectiveShower::objectiveName)
      .field("specificBaseName", &ObjectiveShower::specificBaseName)
      .field("specificBaseNameParameter", &ObjectiveShower::specificBaseNameParameter)
      .field("sound", &ObjectiveShower::sound)
      .field("delay", &ObjectiveShower::delay)
      .field("targetIcon", &ObjectiveShower::targetIcon)
      .field("targetPosition", &ObjectiveShower::targetPosition)
      .field("referenceCameraTargetIcon", &ObjectiveShower::referenceCameraTargetIcon)
      .method("show", &ObjectiveShower::show)
      .method("Show", &ObjectiveShower::Show)
      .method("act", &ObjectiveShower::act)
      .method("posted", &ObjectiveShower::posted)
      .method("animationEnded", &ObjectiveShower::animationEnded)
      .method("endAnimationEnded", &ObjectiveShower::endAnimationEnded)
      .method("setupPosition", &ObjectiveShower::setupPosition)
      .method("setupBasePosition", &ObjectiveShower::setupBasePosition)
      .method("resetPosition", &ObjectiveShower::resetPosition)
      .method("setup", &ObjectiveShower::setup);
}

void ObjectiveShower::awake() {
  // The first variant of the current language, else the last default one.
  const std::string code = currentLanguageCode();
  // The search stops at the first exact match, but the fallback is overwritten as it goes: with
  // variants "", "it", "", the code "it" picks the second and an unmatched "en" picks the third.
  ObjectiveShowerLanguage* fallback = nullptr;
  for (ObjectiveShowerLanguage* variant : object().getComponents<ObjectiveShowerLanguage>()) {
    if (variant->language == code) {
      languageVariant = variant;
      break;
    }
    if (variant->language.empty()) fallback = variant;
  }
  if (!languageVariant && fallback) languageVariant = fallback;
  // Called for its side effect: it looks the stack up early and keeps it.
  inputStack();
}

InputStack* ObjectiveShower::inputStack() {
  // A failed lookup is not remembered, so a call made before the scene root exists is simply tried
  // again next time.
  if (!inputStack_)
    if (SwapScene* root = SwapScene::GetScene()) inputStack_ = root->inputStack();
  return inputStack_.get();
}

void ObjectiveShower::onEnable() {
  ObjectiveShowerProxy* card = proxy.get();
  if (!card) {
    // Without the shared card nothing could end the show, and the room's inputs would stay held.
    engine::Log::warning("ObjectiveShower on \"" + object().name() +
                         "\": no proxy (the shared card) is set; the card is skipped");
    setEnabled(false);
    return;
  }
  // Claims the card before the delay has run out. From here on its events reach this shower, where
  // the shown_ checks drop them until Show() has run.
  card->shower = this;
  // The parameter has to be set before Show(), since setup() refreshes the text that can use it.
  InternationalizationNamedParameter::setupValue(specificBaseNameParameter, specificBaseName + objectiveName);
  // Clears what an earlier show left; recorded_ in particular, so that an old start position is
  // not applied to the icon.
  ended = ending_ = recorded_ = false;
  if (delay <= 0) Show();
  else invokeReplacing("Show", delay, [this] { Show(); });
}

void ObjectiveShower::onDisable() {
  cancelInvoke("Show");
  // After a normal end release() has already cleared shown_ and the claim on the proxy, so the
  // disabling that follows stops here and the inputs are not enabled a second time. A shower still
  // waiting out its delay holds the claim and goes on.
  if (!shown_ && !(proxy && proxy->shower.get() == this)) return;
  // Taken down before its end: nothing of the card may stay up or hold the inputs.
  if (InputStack* stack = inputStack(); stack && shown_) stack->enableInputs();
  release(false);
}

void ObjectiveShower::Show() {
  // Show() can also be called by name from outside. The check on shown_ keeps a second call from
  // disabling the inputs again and restarting the intro.
  if (!isActiveAndEnabled() || shown_) return;
  setup(true);
  if (InputStack* stack = inputStack()) stack->disableInputs(skipInputs, true, false);
  if (engine::Animator* a = anim.get()) a->play(animName);
  if (engine::AudioSource* s = sound.get()) s->play();
}

std::shared_ptr<engine::Texture> ObjectiveShower::texture(const std::string& name) {
  // An empty name is a normal "no picture" and is not logged; a name that fails to load is. Both
  // give null.
  if (name.empty()) return nullptr;
  auto t = world().resources().load<engine::Texture>(name);
  if (!t) engine::Log::error("ObjectiveShower on \"" + object().name() + "\": no texture resource \"" + name + "\"");
  return t;
}

void ObjectiveShower::setTexture(engine::Renderer* r, const std::string& name) {
  // A null texture is set as well, so a missing picture blanks the element instead of leaving the
  // previous card's.
  if (r) r->material()->setMainTexture(texture(name));
}

void ObjectiveShower::placeElement(engine::Object* o, float x) {
  if (!o) return;
  engine::Vec3 p = o->transform().localPosition();
  p.x = x;
  o->transform().setLocalPosition(p);
}

void ObjectiveShower::setup(bool show) {
  if (!show) return takeDown(true);
  ObjectiveShowerProxy* card = proxy.get();
  showAll(showed, show);
  if (ObjectiveShowerLanguage* variant = languageVariant.get()) showAll(variant->showed, show);
  // Set even without a proxy, because the objects switched on above still have to be taken down
  // later.
  shown_ = true;
  if (!card) return;
  showAll(card->objects, true);
  if (SyncronizeOverText* text = syncronizer.get()) {
    // The base string goes in first, since updateText() builds from it.
    text->baseString = baseString;
    text->updateText();
  }
  setTexture(card->icon.get(), icon);
  // The shared card may come from a show with coins, so the element is switched off explicitly
  // when this one has none.
  if (engine::Object* element = card->coinsElement.get()) element->setActive(showCoins);
  if (showCoins) {
    setTexture(card->coins.get(), coins);
    placeElement(card->coinsPos.get(), coinsPos);
  }
  setTexture(card->points.get(), points);
  placeElement(card->pointsPos.get(), pointsPos);
}

void ObjectiveShower::takeDown(bool clean) {
  ObjectiveShowerProxy* card = proxy.get();
  showAll(showed, false);
  if (ObjectiveShowerLanguage* variant = languageVariant.get()) showAll(variant->showed, false);
  // These objects are not switched on by setup(); they belong to the scene and go away with the
  // card.
  showAll(hideAtEnd, false);
  if (card) {
    // The card outlives the show, so its materials would otherwise go on holding this card's
    // textures. They are emptied before cleanMemory() is called below.
    for (engine::Renderer* r : {card->icon.get(), card->coins.get(), card->points.get()})
      if (r) r->material()->setMainTexture(nullptr);
    showAll(card->objects, false);
    // Another shower may have claimed the proxy since; its claim must stay.
    if (card->shower.get() == this) card->shower = nullptr;
  }
  shown_ = false;
  // onDisable() passes false: a card taken down before its end skips the memory cleaning.
  if (!clean) return;
  if (Destroyer* d = SwapScene::GetDestroyer()) d->cleanMemory();
}

void ObjectiveShower::animationEnded() {
  // `ended` makes this run once per show, whether the intro's event or act() gets here first.
  if (!shown_ || ended) return;
  if (ObjectiveShowerProxy* card = proxy.get()) card->broadcastMessage("generateRectMessage");
  if (InputStack* stack = inputStack()) stack->disableInputs(inputs, true, false);
  // The icon's resting place is recorded before `ended` is set, because `ended` is what lets
  // setupPosition() move the icon.
  setupBasePosition();
  ended = true;
}

void ObjectiveShower::act() {
  // Once the card is on its way out, further calls do nothing, so the end animation does not
  // restart and OnSentAway is raised once per show.
  if (!shown_ || ending_) return;
  if (!ended) {
    // The jump lands past the intro's end event, so the end is reached here rather than by the event.
    if (engine::Animator* a = anim.get()) a->play(animName, -1, 1);
    animationEnded();
    return;
  }
  ending_ = true;
  // The intro passes skipInputs, the resting card passes inputs, and the closing card passes an
  // empty list. One enableInputs() at the end follows all three calls.
  if (InputStack* stack = inputStack()) stack->disableInputs({}, true, false);
  if (engine::Animator* a = anim.get()) a->play(endAnimName);
  if (ObjectiveShowerProxy* p = proxy.get()) p->OnSentAway.raise();
}

void ObjectiveShower::endAnimationEnded() {
  // Without a preceding act() the event is ignored, so a stray one cannot close a card that is
  // still being read.
  if (!shown_ || !ending_) return;
  if (InputStack* stack = inputStack()) stack->enableInputs();
  // Must come before setEnabled(false): onDisable() would otherwise still find shown_ set and
  // enable the inputs again.
  release(true);
  setEnabled(false);
}

void ObjectiveShower::release(bool clean) {
  takeDown(clean);
  // Needs recorded_, which is still set here if the intro ended; after it the next show starts
  // with the icon in its place.
  resetPosition();
  ended = ending_ = false;
}

void ObjectiveShower::setupBasePosition() {
  engine::Object* flier = targetIcon.get();
  if (!flier) return;
  iconStart_ = flier->transform().position();
  iconScale_ = flier->transform().localScale();
  // The start serves as the target until a better one is known: without a camera or target object
  // the icon shrinks on the spot.
  iconTarget_ = iconStart_;
  recorded_ = true;
  engine::Camera* camera = referenceCameraTargetIcon.get();
  engine::Object* at = targetPosition.get();
  if (!camera || !at) return;
  const engine::App& app = world().app();
  // The target's position is read as fractions of the screen, not as a place in the world: x 0.9
  // on a screen 1000 wide becomes 900. The icon's own z is passed along as the third coordinate.
  const engine::Vec3 fraction = at->transform().position();
  iconTarget_ = camera->screenToWorldPoint(
      engine::Vec3(fraction.x * app.screenWidth, fraction.y * app.screenHeight, iconStart_.z));
}

void ObjectiveShower::setupPosition(float t) {
  engine::Object* flier = targetIcon.get();
  // Before the intro ends no start is recorded, and moving the icon then would use values of an
  // earlier show.
  if (!flier || !recorded_ || !ended || !isActiveAndEnabled()) return;
  // At t = 0 the icon rests at its start; at 0.25 it has gone a quarter of the way at three
  // quarters of its size; at 1 it is at the target with scale 0.
  flier->transform().setPosition(engine::maths::lerp(iconStart_, iconTarget_, t));
  flier->transform().setLocalScale(engine::maths::lerp(iconScale_, engine::Vec3(0), t));
}

void ObjectiveShower::resetPosition() {
  engine::Object* flier = targetIcon.get();
  if (!flier || !recorded_) return;
  flier->transform().setPosition(iconStart_);
  flier->transform().setLocalScale(iconScale_);
  // The recorded start is used up, so a second call does not move the icon.
  recorded_ = false;
}

// ---- HideWithObjectiveInactive ----

void HideWithObjectiveInactive::describe(engine::TypeBuilder<HideWithObjectiveInactive>& b) {
  b.field("target", &HideWithObjectiveInactive::target)
      .field("checkingTime", &HideWithObjectiveInactive::checkingTime)
      .field("objective", &HideWithObjectiveInactive::objective)
      .method("ForceUpdate", &HideWithObjectiveInactive::ForceUpdate);
}

void HideWithObjectiveInactive::start() {
  // Comes first because the routine started below waits by checkingTime.
  engine::checkConfigured(*this, "checkingTime", checkingTime, kCheckingTime, 0);
  ForceUpdate();
}

void HideWithObjectiveInactive::ForceUpdate() {
  // Stopping the old loop first keeps a single one per component. The new one tests the objective
  // before its first wait, which is what makes this an immediate update.
  stopRoutine("check");
  startRoutine(std::string("check"), check());
}

engine::Routine HideWithObjectiveInactive::check() {
  while (true) {
    Objective* o = objective.get();
    // With either reference missing the target keeps its state, and the loop goes on, so an
    // objective assigned later is picked up in the next round.
    if (engine::Object* t = target.get(); t && o) t->setActive(!o->inactive());
    co_yield engine::WaitSeconds{checkingTime};
  }
}

}  // namespace game
