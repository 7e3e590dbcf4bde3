/*
 * Switches the parts of one control on or off according to the first of its states that holds.
 * setup() fills in references, either from awake() or from the first updateSync() if that comes
 * earlier. updateSync() then picks the deciding state and hands the result to the children, the
 * parts and the button. It acts only while a Sequence is known and its tutorial flag is clear.
 * Area lists are built during setup and again a frame later on an active object.
 */
#include "controls/gui_sync.h"

#include <algorithm>

#include "controls/button_input.h"
#include "controls/gui_state.h"
#include "controls/my_button.h"
#include "input/input_object.h"
#include "objects/area_action_base.h"
#include "objects/drop_area.h"
#include "scene/swap_scene.h"
#include "sequences/sequence.h"
#include "state/object_viewer_info.h"

namespace game {

void GUISync::describe(engine::TypeBuilder<GUISync>& b) {
  b.field("states", &GUISync::states)
      .field("autoUpdateStates", &GUISync::autoUpdateStates)
      .field("behaviours", &GUISync::behaviours)
      .field("button", &GUISync::button)
      .field("skipButton", &GUISync::skipButton)
      .field("buttonInput", &GUISync::buttonInput)
      .field("clickable", &GUISync::clickable)
      .field("draggable", &GUISync::draggable)
      .field("unclick", &GUISync::unclick)
      .field("unclickFast", &GUISync::unclickFast)
      .field("inputObjects", &GUISync::inputObjects)
      .field("autoInputObjects", &GUISync::autoInputObjects)
      .field("info", &GUISync::info)
      .field("autoInfo", &GUISync::autoInfo)
      .field("addAreaActions", &GUISync::addAreaActions)
      .field("areaActions", &GUISync::areaActions)
      .field("areaTypes", &GUISync::areaTypes)
      .field("activeAreaObjects", &GUISync::activeAreaObjects)
      .field("addCollidersWithAreas", &GUISync::addCollidersWithAreas)
      .field("addAreaSelectors", &GUISync::addAreaSelectors)
      .method("updateSync", &GUISync::updateSync)
      .method("setupAreaActions", static_cast<void (GUISync::*)()>(&GUISync::setupAreaActions))
      .method("doLateSetup", &GUISync::doLateSetup);
}

void GUISync::awake() {
  if (!setupDone_) setup();
}

void GUISync::setup() {
  if (autoUpdateStates && states.empty())
    for (GUIState* s : object().getComponents<GUIState>()) states.emplace_back(s);
  if (!button && !skipButton) button = getComponent<MyButton>();
  if (MyButton* b = button.get(); b && !buttonInput) buttonInput = b->getComponent<ButtonInput>();
  if (autoInputObjects && inputObjects.empty())
    if (InputObject* input = getComponent<InputObject>()) inputObjects.emplace_back(input);
  // Unlike the lookups above, this one replaces a configured reference, with null when the object
  // has no such component.
  if (autoInfo) info = getComponent<ObjectViewerInfo>();
  setupAreaActions(false);
  setupDone_ = true;
}

void GUISync::lookUpSequence() {
  if (sequenceLookedUp_) return;
  // Set before the search, so the search happens once whether or not it finds a Sequence.
  sequenceLookedUp_ = true;
  sequence = SwapScene::FindInCurrent<Sequence>();
  if (Sequence* s = sequence.get()) s->updateTutorial();
}

// With fast set, only the lists are refreshed. The late pass relies on this: without it, each pass
// would schedule another one for the following frame.
void GUISync::setupAreaActions(bool fast) {
  lookUpSequence();
  Sequence* s = sequence.get();
  if (!s || s->tutorial) return;
  if (addAreaActions) {
    areaActions.clear();
    colliders.clear();
    for (AreaActionBase* a : object().getComponentsInChildren<AreaActionBase>()) {
      // A type must be listed to be taken, so an empty areaTypes collects no actions.
      if (a->skipInEnumerations || std::find(areaTypes.begin(), areaTypes.end(), a->type()) == areaTypes.end())
        continue;
      areaActions.emplace_back(a);
      if (addCollidersWithAreas)
        if (DropArea* area = a->getComponent<DropArea>()) colliders.emplace_back(area);
    }
  }
  if (addAreaSelectors) {
    areaSelectors.clear();
    for (AreaSelector* selector : object().getComponentsInChildren<AreaSelector>())
      areaSelectors.emplace_back(selector);
  }
  if (fast) return;
  doLateSetup();
  // While setup() runs, setupDone_ is still false. Calling updateSync() then would enter setup()
  // again, and the two would recurse.
  if (setupDone_) updateSync();
}

void GUISync::doLateSetup() {
  // Routines do not run on inactive objects (starting one is an error): an inactive control skips it.
  if (object().activeInHierarchy()) startRoutine(lateSetup());
}

engine::Routine GUISync::lateSetup() {
  co_yield nullptr;  // children made during the first frame are there now
  setupAreaActions(true);
}

void GUISync::updateSync() {
  if (!setupDone_) setup();
  Sequence* s = sequence.get();
  // An early return leaves the parts and the button as they were, rather than switching them off.
  if (!s || s->tutorial || !enabled()) return;

  // A control without states matches from the start; one with states has to be matched by one of
  // them.
  bool matched = states.empty();
  bool effectiveClickable = clickable, effectiveDraggable = draggable;
  // Items of all states are cleared first, because the loop below stops at the deciding state and
  // the items of those behind it would keep an old true.
  for (auto& state : states)
    if (GUIState* st = state.get())
      for (auto& item : st->draggableObjects)
        if (ObjectViewerInfo* i = item.get()) i->draggable = false;
  for (auto& state : states) {
    GUIState* st = state.get();
    if (!st || !st->match()) continue;
    for (auto& item : st->draggableObjects)
      if (ObjectViewerInfo* i = item.get()) i->draggable = true;
    matched = true;
    // Each override touches only its own setting: with both defaults true and a state that has
    // changeClick set and clickable false, the control stops being clickable but stays draggable.
    if (st->changeClick) effectiveClickable = st->clickable;
    if (st->changeDrag) effectiveDraggable = st->draggable;
    break;
  }
  match_ = matched;
  // Written after the states' item lists, so if this item is also in one of them, the overall
  // match has the last word.
  if (ObjectViewerInfo* i = info.get()) i->draggable = matched;
  broadcastMessage("syncMatch", matched);
  switchParts(matched);

  MyButton* b = button.get();
  if (!b) return;
  if (matched) b->setActive();
  else b->setInactive();
  ButtonInput* input = buttonInput.get();
  if (!input) return;
  // Without a match both settings are false, even when the defaults are true.
  input->clickable = effectiveClickable && matched;
  input->draggable = effectiveDraggable && matched;
  input->setupActions();
  if (input->clicked && unclick) unclickInput(*input);
}

void GUISync::switchParts(bool matched) {
  for (auto& behaviour : behaviours)
    if (engine::Behaviour* x = behaviour.get()) x->setEnabled(matched);
  for (auto& action : areaActions)
    if (AreaActionBase* a = action.get()) {
      // One of the two is switched, not both: with activeAreaObjects the action keeps its enabled
      // state and only activedArea follows the match.
      if (activeAreaObjects) a->activedArea = matched;
      else a->setEnabled(matched);
    }
  // Drop areas are switched only in the activedArea mode. Their list is filled by
  // setupAreaActions() when addAreaActions and addCollidersWithAreas are both set.
  if (activeAreaObjects && addCollidersWithAreas)
    for (auto& area : colliders)
      if (DropArea* d = area.get()) d->setEnabled(matched);
  if (addAreaSelectors)
    for (auto& selector : areaSelectors)
      if (AreaSelector* x = selector.get()) x->setEnabled(matched);
  for (auto& input : inputObjects)
    if (InputObject* x = input.get()) x->setEnabled(matched);
}

void GUISync::unclickInput(ButtonInput& input) {
  // The fast way clears the flag without calling act(), so it cannot lead back here and needs no
  // guard.
  if (unclickFast) {
    input.clicked = false;
    return;
  }
  // A tap that leaves the input selected (not deselectable) and announces the click makes its bar refresh
  // the context, which evaluates this synchroniser again before the tap returns. That evaluation must not
  // tap once more, or the two would call each other without end.
  if (tapping_) return;
  tapping_ = true;
  // Clears the guard whenever the function is left, also by an exception from act(); a guard stuck
  // at true would block later taps.
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{tapping_};
  input.act();
}

}  // namespace game
