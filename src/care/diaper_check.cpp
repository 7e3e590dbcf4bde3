/*
 * Chooses between the dirty and the clean diaper display and ties the player's choice to the
 * objectives. DiaperCheck and DiaperConfigurator both set the viewer through showDiapers(), the
 * first by its `dirty` flag, the second by looking for an objective in time. DiaperConfigurator
 * works from enable to disable: onEnable() stores the due objective and onDisable() completes it
 * if the dirty diaper is no longer in the centre.
 */
#include "care/diaper_check.h"

#include "care/objective_cry.h"
#include "controls/move_hand.h"
#include "engine/component_log.h"
#include "objects/object_viewer.h"
#include "objects/object_viewer_input.h"
#include "scene/reference.h"
#include "scene/swap_scene.h"
#include "sequences/help_action.h"
#include "sequences/help_element.h"
#include "state/data.h"
#include "state/game_data.h"

namespace game {

namespace {

// The viewer shows the dirty diaper (item 0) among the clean ones, or the clean diaper (item 1) alone.
void showDiapers(ObjectViewer* viewer, ObjectViewerInput* input, bool dirty) {
  if (viewer) {
    viewer->centralObject = dirty ? 0 : 1;
    viewer->showOtherObjects = dirty;
  }
  if (input) input->swipeEnabled = dirty;
}

}  // namespace

// ---- DiaperCheck ----

void DiaperCheck::describe(engine::TypeBuilder<DiaperCheck>& b) {
  b.field("dirty", &DiaperCheck::dirty)
      .field("objective", &DiaperCheck::objective)
      .field("viewer", &DiaperCheck::viewer)
      .field("input", &DiaperCheck::input);
}

void DiaperCheck::takeViewer() {
  // Set before the search, so a missing Reference is logged once and not looked for again.
  if (taken_) return;
  taken_ = true;
  Reference* r = getComponent<Reference>();
  engine::Object* holder = r ? r->referenced.get() : nullptr;
  if (!holder) {
    engine::logError(*this, "the Reference on this object points at no diaper viewer");
    return;
  }
  if (!viewer) viewer = holder->getComponent<ObjectViewer>();
  if (!input) input = holder->getComponent<ObjectViewerInput>();
}

void DiaperCheck::act() {
  takeViewer();
  // Runs before `dirty` is read, so a value it sets there already counts for this opening. The
  // viewer is then set up before expand() opens it.
  if (ObjectiveDiaper* o = objective.get()) o->setupDiaper();
  ObjectViewer* v = viewer.get();
  showDiapers(v, input.get(), dirty);
  if (v) v->expand();
}

// ---- DiaperConfigurator ----

void DiaperConfigurator::describe(engine::TypeBuilder<DiaperConfigurator>& b) {
  b.field("objectives", &DiaperConfigurator::objectives)
      .field("viewer", &DiaperConfigurator::viewer)
      .field("input", &DiaperConfigurator::input)
      .method("act", &DiaperConfigurator::act)
      .method("setupExpansionMessage", &DiaperConfigurator::act);
}

void DiaperConfigurator::takeViewer() {
  if (!viewer) viewer = getComponent<ObjectViewer>();
  if (!input) input = getComponent<ObjectViewerInput>();
}

void DiaperConfigurator::awake() { takeViewer(); }

void DiaperConfigurator::act() {
  takeViewer();
  // Cleared first so that onDisable() cannot complete an objective left from an earlier opening.
  // List order decides: if the second and third are in time, the second is kept.
  currentObjective = nullptr;
  for (auto& o : objectives)
    if (o && o->inTime()) {
      currentObjective = o;
      break;
    }
  const bool due = static_cast<bool>(currentObjective);
  if (ObjectViewer* v = viewer.get()) v->likeIfOnlyOne = !due;
  showDiapers(viewer.get(), input.get(), due);
}

void DiaperConfigurator::onEnable() { act(); }

void DiaperConfigurator::onDisable() {
  ObjectViewer* v = viewer.get();
  ObjectiveDiaper* o = currentObjective.get();
  // For a due change act() put item 0 in the centre, so a swipe to item 2 completes the objective
  // and staying on 0 leaves it open. With nothing due the centre is item 1, but there is no
  // objective to complete.
  if (v && o && v->centralObject != 0) o->setDone(true);
}

// ---- DiaperHide ----

void DiaperHide::describe(engine::TypeBuilder<DiaperHide>& b) {
  b.field("diaper", &DiaperHide::diaper)
      .field("diaperHidden", &DiaperHide::diaperHidden)
      .method("showDiaper", &DiaperHide::showDiaper);
}

void DiaperHide::showDiaper(bool show) {
  engine::Object* d = diaper.get();
  if (!d) return;
  if (show) {
    d->setActive(diaperHidden);
  } else {
    // The name reads backwards: true means the diaper was active. Hide and show must alternate,
    // because a second hide would store false and the next show would leave the diaper off.
    diaperHidden = d->activeSelf();
    d->setActive(false);
  }
}

// ---- EnableDiaperHelp ----

void EnableDiaperHelp::describe(engine::TypeBuilder<EnableDiaperHelp>& b) {
  b.field("helpAction", &EnableDiaperHelp::helpAction)
      .field("helpElement", &EnableDiaperHelp::helpElement)
      .field("objectives", &EnableDiaperHelp::objectives)
      .field("enableAfterSeconds", &EnableDiaperHelp::enableAfterSeconds)
      .field("hand", &EnableDiaperHelp::hand)
      .method("Setup", &EnableDiaperHelp::Setup);
}

void EnableDiaperHelp::onEnable() {
  invoke("Setup", enableAfterSeconds, [this] { Setup(); });
}

bool EnableDiaperHelp::helpDone() {
  Data* store = SwapScene::GetData();
  GameData* game = store ? store->getData<GameData>("game") : nullptr;
  // A missing store or record counts as help not done, so the help can still show.
  return game && game->diaperHelpDone;
}

void EnableDiaperHelp::Setup() {
  if (!hand) hand = getComponent<MoveHandBase>();
  bool due = false;
  for (auto& o : objectives)
    if (o && o->inTime()) due = true;
  if (!due || helpDone()) return;
  if (MoveHandBase* h = hand.get()) h->setEnabled(true);
  if (HelpAction* a = helpAction.get()) a->ShowElement(helpElement.get());
}

void EnableDiaperHelp::onDisable() {
  if (MoveHandBase* h = hand.get()) h->setEnabled(false);
  // Sent even when Setup() showed nothing.
  if (HelpAction* a = helpAction.get()) a->terminated();
}

}  // namespace game
