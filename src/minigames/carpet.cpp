/*
 * Runs a game in which the toys dropped on a carpet are played with by the baby one by one, each
 * paying a coin. Picking an item notes its toy, the drop queues it, and update() starts a batch
 * once the queue has held still for a while. The batch draws toys at random and runs a play for
 * each: walk there, animation, coin, all cut by fades. startGame() swaps in the game's viewer,
 * monitor and walking settings and stopGame() puts them back, so the two must stay in step. When
 * no toy can be placed any more, the game closes itself after a wait.
 */
#include "minigames/carpet.h"

#include <algorithm>

#include "baby/simple_walk_cycle.h"
#include "care/objective.h"
#include "care/text_monitor.h"
#include "controls/bar_drag_info.h"
#include "controls/gui_sync.h"
#include "engine/animation/animation.h"
#include "engine/animation/clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component_log.h"
#include "engine/world.h"
#include "input/input_specialization.h"
#include "input/input_stack.h"
#include "minigames/collect_coin.h"
#include "objects/object_viewer.h"
#include "objects/slot_positioning.h"
#include "scene/back_stack.h"
#include "scene/swap_scene.h"
#include "sequences/help_slides.h"
#include "state/data.h"
#include "state/object_viewer_info.h"
#include "state/objects_data.h"

namespace game {

namespace {

// Parents `o` to `parent` with a zero local pose.
void place(engine::Object* o, engine::Object* parent) {
  // With either end missing the object keeps its old parent and pose, so a toy without a baby
  // target leaves the baby where it stood.
  if (!o || !parent) return;
  o->setParent(parent, false);
  o->transform().setLocalPosition(engine::Vec3(0));
  o->transform().setLocalRotation(engine::maths::identity());
}

// Clears the local pose but keeps the parent, for the walk cycle's base joint, which would
// otherwise hold an offset from walking after the baby is seated.
void zeroPose(engine::Object* o) {
  if (!o) return;
  o->transform().setLocalPosition(engine::Vec3(0));
  o->transform().setLocalRotation(engine::maths::identity());
}

}  // namespace

// ---- CarpetObject ----

void CarpetObject::describe(engine::TypeBuilder<CarpetObject>& b) {
  b.field("gameTarget", &CarpetObject::gameTarget)
      .field("defaultBabyTarget", &CarpetObject::defaultBabyTarget)
      .field("parentBabyTarget", &CarpetObject::parentBabyTarget)
      .field("babyTargetName", &CarpetObject::babyTargetName)
      .field("gameId", &CarpetObject::gameId)
      .field("distanceRatio", &CarpetObject::distanceRatio)
      .field("animationClip", &CarpetObject::animationClip)
      .field("animationTimes", &CarpetObject::animationTimes)
      .field("animationCorrection", &CarpetObject::animationCorrection)
      .field("referenceCoin", &CarpetObject::referenceCoin)
      .field("info", &CarpetObject::info);
}

// A directly set target wins; the search by name under the play set is the fallback, and null
// comes back when neither is configured or the name is not found.
engine::Object* CarpetObject::babyTarget() const {
  if (engine::Object* d = defaultBabyTarget.get()) return d;
  engine::Object* set = parentBabyTarget.get();
  return set && !babyTargetName.empty() ? set->findByName(babyTargetName) : nullptr;
}

float CarpetObject::animationTime() const {
  return (animationClip ? animationClip->length * animationTimes : animationTimes) + animationCorrection;
}

// Tells endCheck() whether this toy can still keep the game open. play() switches the set off once
// the toy is done, which makes this false from then on. A toy with no coin, or a coin with no
// objective, passes the objective test.
bool CarpetObject::isPositionable() const {
  const ObjectViewerInfo* item = info.get();
  const engine::Object* set = parentBabyTarget.get();
  CollectCoin* coin = referenceCoin.get();
  Objective* objective = coin ? coin->setupObjective.get() : nullptr;
  return item && item->owned() && set && set->activeSelf() && !(objective && objective->current());
}

// ---- CarpetAction ----

void CarpetAction::describe(engine::TypeBuilder<CarpetAction>& b) {
  b.field("target", &CarpetAction::target)
      .field("slides", &CarpetAction::slides)
      .field("objectsDataString", &CarpetAction::objectsDataString)
      .field("input", &CarpetAction::input)
      .field("waitAtEnd", &CarpetAction::waitAtEnd)
      .field("exclusiveShower", &CarpetAction::exclusiveShower)
      .field("showerBar", &CarpetAction::showerBar)
      .field("waitForWalking", &CarpetAction::waitForWalking)
      .field("waitForDrags", &CarpetAction::waitForDrags)
      .field("centralTarget", &CarpetAction::centralTarget)
      .field("games", &CarpetAction::games)
      .field("coins", &CarpetAction::coins)
      .field("showCoins", &CarpetAction::showCoins)
      .field("coinMonitor", &CarpetAction::coinMonitor)
      .field("objectsReference", &CarpetAction::objectsReference)
      .field("backActions", &CarpetAction::backActions)
      .method("startPlayAnimationUse", &CarpetAction::startPlayAnimationUse)
      .method("endPlayAnimationUse", &CarpetAction::endPlayAnimationUse)
      .method("objectSelectedExtra", &CarpetAction::objectSelectedExtra)
      .method("objectAdded", &CarpetAction::objectAdded)
      .method("setup", &CarpetAction::setup)
      .method("removeObjects", &CarpetAction::removeObjects)
      .routine("animate", &CarpetAction::animate)
      .routine("goBackLater", &CarpetAction::goBackLater);
}

void CarpetAction::awake() {
  MinigameController::awake();
  if (!target) engine::logError(*this, "target: none set; the baby stays where it is during the game");
  if (!coinMonitor) engine::logError(*this, "coinMonitor: none set; the carpet's coins are neither shown nor saved");
  if (!exclusiveShower) engine::logError(*this, "exclusiveShower: no toy viewer set; no toy can be picked");
  if (coins.size() != games.size())
    engine::logError(*this, "games and coins: " + std::to_string(games.size()) + " and " +
                                std::to_string(coins.size()) + " entries; a slot without its coin pays nothing");
  if (showCoins.size() > games.size())
    engine::logError(*this, "showCoins: " + std::to_string(showCoins.size()) + " objectives for " +
                                std::to_string(games.size()) + " slots; the objectives beyond are not read");
}

void CarpetAction::start() {
  // The character's own walk cycle is preferred; the child object is searched only when that finds
  // none. It may stay null, so its users test it.
  if (CharacterBase* cb = characterBase()) walkCycle = cb->object().getComponentInChildren<SimpleWalkCycle>(true);
  if (!walkCycle)
    if (engine::Object* c = child.get()) walkCycle = c->getComponentInChildren<SimpleWalkCycle>(true);
  allObjects.clear();
  if (engine::Object* root = objectsReference.get())
    for (CarpetObject* o : root->getComponentsInChildren<CarpetObject>(true)) allObjects.emplace_back(o);
  removeObjects();
}

engine::Random& CarpetAction::random() {
  if (!r_) r_ = engine::Random::fromClock();
  return *r_;
}

// Null when there is no data store, so callers must check before reading or writing the help flag.
ObjectsData* CarpetAction::objectsData() {
  Data* store = SwapScene::GetData();
  return store ? store->getData<ObjectsData>(objectsDataString) : nullptr;
}

// ---- The frame ----

void CarpetAction::startPlayAnimationUse(bool reverse) {
  stopRoutine("animate");
  if (!reverse) return;
  // Nothing of the game may run on into the exit: a closing wait would send the entry back a second time.
  stopAllRoutines();
  // A batch stopped halfway never reaches the line that clears this flag, so it is cleared here.
  inBatch_ = false;
  // Has to come after stopAllRoutines(), which would otherwise end the closing routine too.
  currentAnimation = startRoutine(stopGame());
}

void CarpetAction::endPlayAnimationUse(bool reverse) {
  if (reverse) {
    if (InputStack* s = inputStack()) s->enableInputs();
    return;
  }
  // The entry has just switched every input back on: only the game's inputs, and no back key.
  narrowInputs(false);
  replaceCurrent(startGame());
}

void CarpetAction::setup(bool show) {
  showGame(show);
  if (InputSpecialization* i = input.get()) i->setEnabled(show);
  if (HelpSlides* s = slides.get()) {
    s->actived = show;
    s->stop();
  }
  // Cleared on opening only; at closing, the queue may keep its entries because update() is
  // already shut off by the flags.
  if (show) waitingObjects.clear();
}

void CarpetAction::removeObjects() {
  for (auto& g : games)
    if (SlotPositioning* s = g.get()) s->removeObject();
}

// Writes the baby's state, then has the animation set up from it at once. During a game -1 stands
// for no toy in play: (true, -1) while walking, (true, gameId) while playing, and (false, -1) once
// off the carpet.
void CarpetAction::writeGame(bool carpet, int currentGame) {
  CharacterBase* cb = characterBase();
  if (!cb) return;
  cb->changeState([&](CharacterBase::State& s) {
    s.carpet = carpet;
    s.currentGame = currentGame;
  });
  cb->setupAnimationNow(false);
}

engine::Routine CarpetAction::startGame() {
  // A closing wait left from an earlier run would send this new one back to the room.
  stopRoutine("goBackLater");
  co_yield startFade(true, true);

  setup(true);
  if (TextMonitor* m = coinMonitor.get()) {
    // The shift starts as the number of slots out of play today and grows by one with each toy
    // paid. With 5 slots of which 2 are hidden, it begins at 2 against a total of 5, and three
    // paid toys bring it to 5.
    m->shift = 0;
    for (size_t i = 0; i < games.size(); ++i) {
      // A slot bound to no objective of the day is always in play.
      Objective* o = i < showCoins.size() ? showCoins[i].get() : nullptr;
      const bool shown = !o || o->current();
      if (!shown) m->shift += 1;
      if (SlotPositioning* s = games[i].get()) s->object().setActive(shown);
      engine::Object* coin = i < coins.size() ? coins[i].get() : nullptr;
      if (!coin) continue;
      coin->setActive(shown);
      // Paid by play only: a touch cannot collect it.
      if (CollectCoin* c = coin->getComponentInChildren<CollectCoin>(true)) c->setEnabled(false);
    }
    m->extraPoints = 0;
    m->alternativeTotal = static_cast<int>(games.size());
    m->alternativeMode = true;
    m->refreshFast();
  }

  if (SimpleWalkCycle* w = walkCycle.get()) w->initializePosition();
  if (ObjectViewer* v = exclusiveShower.get()) {
    v->exclusiveMode = true;
    // Saved before being replaced; stopGame() hands the same list back to the viewer.
    oldExtraReceivers = v->extraReceivers;
    v->extraReceivers = {engine::Ref<engine::Object>(&object())};
  }
  seatBaby(target.get());
  expandBars(false);
  // gameStarted stays false until the fade has lifted and the help has been dealt with, which
  // keeps update() from starting a batch or ending the game during the entry.
  ended = false, gameStarted = false, canGoBack = true, played = false, over = false, inBatch_ = false;
  seenWaiting_ = 0, seenAt_ = world().time();
  if (SimpleWalkCycle* w = walkCycle.get()) {
    oldFastRotation = w->rotateFast;
    w->rotateFast = true;
  }
  removeObjects();
  removePacifiers();
  stopRoutine("animate");
  startRoutine("animate", animate());
  // Only the carpet flag changes here; the current game number is written back as it was.
  writeGame(true, characterBase() ? characterBase()->state().currentGame : -1);
  co_yield startFade(false, true);

  if (ObjectsData* od = objectsData(); od && !od->helpCarpetDone) {
    // Marked and reported as changed before the slides are called up, so later games skip this.
    od->helpCarpetDone = true;
    od->change();
    if (HelpSlides* s = slides.get()) s->ButtonClicked();
  }
  seenAt_ = world().time();
  gameStarted = true;
}

engine::Routine CarpetAction::stopGame() {
  // Set before the first fade so that update() neither starts a batch nor schedules another close
  // while the game is taken down.
  ended = true, gameStarted = false;
  for (auto& r : backActions) {
    engine::Object* o = r.get();
    BackStack* s = o ? backStack() : nullptr;
    if (!s) continue;
    // Only components that implement IBackStack can be taken off the back stack; the object's
    // others are passed over.
    for (engine::Component* c : o->components())
      if (auto* element = dynamic_cast<IBackStack*>(c)) s->goBack(element);
  }
  co_yield startFade(true, true);

  if (ObjectViewer* v = exclusiveShower.get()) {
    v->exclusiveMode = false;
    v->extraReceivers = oldExtraReceivers;
  }
  setup(false);
  writeGame(false, -1);
  if (SimpleWalkCycle* w = walkCycle.get()) {
    // The walk is ended before the baby is reset and seated, since a walk still running could move
    // it off the seat.
    w->stopGoTo();
    w->rotateFast = oldFastRotation;
    w->resetBabyPosition();
  }
  seatBaby(backTarget.get());
  if (SimpleWalkCycle* w = walkCycle.get()) zeroPose(w->baseJoint.get());
  removeObjects();
  if (TextMonitor* m = coinMonitor.get()) {
    m->alternativeMode = false;
    m->finalize();
    m->refreshFast();
  }
  for (auto& c : coins)
    if (engine::Object* o = c.get()) o->setActive(false);
  for (auto& g : games) {
    SlotPositioning* s = g.get();
    if (!s) continue;
    s->object().setActive(false);
    for (auto& h : s->objectsToHide)
      if (engine::Object* o = h.get()) o->setActive(false);
  }
  co_yield startFade(false, true);
}

engine::Routine CarpetAction::animate() { co_return; }

engine::Routine CarpetAction::goBackLater() {
  // Keeps endCheck() from scheduling a second close during the wait.
  canGoBack = false;
  co_yield engine::WaitSeconds{waitAtEnd};
  goBackToRoom();
}

// ---- Picking and placing ----

void CarpetAction::objectSelectedExtra(engine::Component* o) {
  if (!o) return;
  engine::Object& item = o->object();
  // An item whose GUISync does not match leaves the previous pick in place; an item without a
  // GUISync is accepted.
  if (GUISync* sync = item.getComponent<GUISync>(); sync && !sync->match()) return;
  currentObject = item.getComponentInChildren<CarpetObject>(true);
  currentInfo = item.getComponentInChildren<ObjectViewerInfo>(true);
}

// Depends on objectSelectedExtra() having run first: the toy queued is the one picked there, while
// the landed object serves only for the log message.
void CarpetAction::objectAdded(engine::Object* t) {
  CarpetObject* toy = currentObject.get();
  if (!toy) {
    engine::logError(*this, "a toy landed on the carpet (" + (t ? t->name() : std::string("none")) +
                                ") with no picked item that carries a CarpetObject; the baby does not play with it");
    return;
  }
  waitingObjects.emplace_back(toy);
  if (ObjectViewerInfo* info = currentInfo.get()) info->insert(false, false);
}

// Takes the toy out of the queue as well as returning it. Entries whose toy is gone are dropped
// first, so the random index falls on a live one: with three waiting it is 0, 1 or 2. Null means
// the queue is empty, which ends the batch.
CarpetObject* CarpetAction::peekObject() {
  std::erase_if(waitingObjects, [](const engine::Ref<CarpetObject>& r) { return !r; });
  if (waitingObjects.empty()) return nullptr;
  const auto i = static_cast<size_t>(random().next(static_cast<int>(waitingObjects.size())));
  CarpetObject* toy = waitingObjects[i].get();
  waitingObjects.erase(waitingObjects.begin() + static_cast<std::ptrdiff_t>(i));
  return toy;
}

void CarpetAction::addCoin(CarpetObject* toy) {
  TextMonitor* m = coinMonitor.get();
  // Read before the coin is triggered and written back plus one after finalize(), so the count
  // moves by exactly one per toy whatever those calls do to the shift. From 2 it goes to 3.
  const int kept = m ? m->shift : 0;
  if (CollectCoin* c = toy ? toy->referenceCoin.get() : nullptr) c->trigger();
  if (m) {
    m->finalize();
    m->shift = kept + 1;
    m->refreshFast();
  }
}

// ---- The game loop ----

void CarpetAction::update() {
  if (!gameStarted || ended || inBatch_) return;
  std::erase_if(waitingObjects, [](const engine::Ref<CarpetObject>& r) { return !r; });
  const double now = world().time();
  if (waitingObjects.empty()) {
    seenWaiting_ = 0;
    endCheck();
    return;
  }
  const BarDragInfo* bar = showerBar.get();
  // A change in the number waiting, or a drag in progress on the bar, restarts the quiet period.
  // With waitForDrags at 3, toys dropped at 10 s and 12 s start a batch at about 15 s, so several
  // drops are played together.
  if (waitingObjects.size() != seenWaiting_ || (bar && bar->currentDragging)) {
    seenWaiting_ = waitingObjects.size();
    seenAt_ = now;
    return;
  }
  if (now - seenAt_ < waitForDrags) return;
  // Raised before the routine starts, so the next frame cannot start a second batch beside it.
  inBatch_ = true;
  startRoutine("batch", batch());
}

void CarpetAction::endCheck() {
  // Nothing closes until at least one toy has been played, and over lets the close be scheduled
  // once per game. A single toy that can still be placed keeps the game open.
  if (!played || over || !canGoBack) return;
  for (auto& r : allObjects)
    if (CarpetObject* o = r.get(); o && o->isPositionable()) return;
  over = true;
  stopRoutine("goBackLater");
  startRoutine("goBackLater", goBackLater());
}

engine::Routine CarpetAction::batch() {
  // Each play() is entered behind the fade and returns behind it, so plays can follow one another
  // without a flash of the room between them.
  co_yield startFade(true, false);
  // A toy dropped while the baby plays joins this batch.
  while (CarpetObject* toy = peekObject()) {
    played = true;
    co_yield startRoutine(play(toy));
  }
  co_yield startFade(false, false);
  seenWaiting_ = 0;
  seenAt_ = world().time();
  // Cleared last, after the fade has lifted, so update() stays out until the batch is finished.
  inBatch_ = false;
}

engine::Routine CarpetAction::play(CarpetObject* toy) {
  // The toy can disappear during any of the waits below, so it is held through a reference that is
  // tested again after them instead of trusting the raw pointer.
  engine::Ref<CarpetObject> keep(toy);
  SimpleWalkCycle* w = walkCycle.get();
  engine::Object* baby = child.get();
  if (w) w->instantRotation(toy->gameTarget.get());
  writeGame(true, -1);
  currentCarpetObject = toy;
  if (CollectCoin* c = toy->referenceCoin.get()) c->object().setActive(false);
  co_yield startFade(false, false);
  co_yield engine::WaitSeconds{waitForWalking};

  if (w && keep)
    co_yield w->startRoutine(w->goTo(keep->babyTarget(), keep->gameTarget.get(), keep->distanceRatio, true, false));
  co_yield startFade(true, false);
  // Returning here leaves the screen dark, as batch() expects: it goes on to the next toy or lifts
  // the fade itself.
  if (!keep) co_return;

  if (w) w->stopGoTo();
  writeGame(true, keep->gameId);
  engine::Object* set = keep->parentBabyTarget.get();
  if (set) {
    // Rewound before playing so that every animation of the set starts from its beginning, in step
    // with the timed wait below.
    for (engine::Animation* a : set->getComponentsInChildren<engine::Animation>(true)) {
      a->stop();
      a->rewind();
      a->play();
    }
    for (engine::AudioSource* s : set->getComponentsInChildren<engine::AudioSource>(true)) s->play();
  }
  if (w) w->resetBabyPosition();
  place(baby, keep->babyTarget());
  if (w) zeroPose(w->baseJoint.get());
  co_yield startFade(false, false);

  co_yield engine::WaitSeconds{std::max(0.0f, keep->animationTime())};
  co_yield startFade(true, false);
  if (!keep) co_return;

  if (w) w->instantRotation(centralTarget.get());
  writeGame(true, -1);
  // Out of the play set first: the seat may lie inside it.
  place(baby, keep->gameTarget.get());
  if (set) set->setActive(false);
  addCoin(keep.get());
  // The set's animations are left stopped at their start, ready for another play.
  if (set)
    for (engine::Animation* a : set->getComponentsInChildren<engine::Animation>(true)) {
      a->stop();
      a->rewind();
    }
}

}  // namespace game
