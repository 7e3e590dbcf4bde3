/*
 * Plays an element's steps through its runner and decides whether the standard element is worth
 * giving now. HelpAction asks actived() while choosing and then calls execute() on the chosen
 * element. The standard rule joins its tests with "and", while the entries inside the objective,
 * state and place lists are alternatives.
 */
#include "sequences/help_element.h"

#include <algorithm>

#include "care/objective.h"
#include "controls/gui_info.h"
#include "engine/component_log.h"
#include "engine/object.h"
#include "sequences/help_action.h"
#include "sequences/sequence.h"

namespace game {

void HelpElement::describe(engine::TypeBuilder<HelpElement>& b) {
  b.field("sequence", &HelpElement::sequence)
      .field("actions", &HelpElement::actions)
      .field("priority", &HelpElement::priority);
}

void HelpElement::execute(HelpAction* helpAction) {
  Sequence* runner = sequence.get();
  if (!runner) {
    engine::logError(*this, "sequence: not set; the help ends at once");
    // No runner will report the end in this case, so the action is told here; otherwise its button
    // would stay blocked.
    if (helpAction) helpAction->terminated();
    return;
  }
  // The gathered steps are kept for later runs, so components added afterwards are not picked up.
  // A list that is already filled is played in its own order, without sorting.
  if (actions.empty()) {
    std::vector<SequenceAction*> steps;
    // The runner may sit on the same object and be found as a step; it is left out so that it does
    // not play itself.
    for (SequenceAction* step : object().getComponents<SequenceAction>())
      if (step != runner) steps.push_back(step);
    // Stable, so steps with equal `order` keep the order in which the object lists them.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const SequenceAction* a, const SequenceAction* b) { return a->order < b->order; });
    actions.assign(steps.begin(), steps.end());
  }
  runner->withBack = true;
  runner->executeActions(actions, helpAction);
}

void StandardHelpElement::describe(engine::TypeBuilder<StandardHelpElement>& b) {
  b.field("activeObjectives", &StandardHelpElement::activeObjectives)
      .field("inactiveObjectives", &StandardHelpElement::inactiveObjectives)
      .field("guiInfo", &StandardHelpElement::guiInfo)
      .field("places", &StandardHelpElement::places)
      .field("lighted", &StandardHelpElement::lighted)
      .field("wash", &StandardHelpElement::wash)
      .field("quiltUp", &StandardHelpElement::quiltUp)
      .field("gifts", &StandardHelpElement::gifts)
      .field("sleeping", &StandardHelpElement::sleeping)
      .field("states", &StandardHelpElement::states)
      .field("normallySkip", &StandardHelpElement::normallySkip);
}

namespace {
// An empty reference counts as not current: it cannot satisfy `activeObjectives` and never blocks
// through `inactiveObjectives`.
bool isCurrent(const engine::Ref<Objective>& o) {
  Objective* objective = o.get();
  return objective && objective->current();
}
}  // namespace

bool StandardHelpElement::actived() {
  if (normallySkip) return false;
  if (!activeObjectives.empty() && std::none_of(activeObjectives.begin(), activeObjectives.end(), isCurrent))
    return false;
  if (std::any_of(inactiveObjectives.begin(), inactiveObjectives.end(), isCurrent)) return false;
  if (!states.empty() && std::none_of(states.begin(), states.end(), [](const engine::Ref<GUIState>& s) {
        GUIState* state = s.get();
        return state && state->match();
      }))
    return false;
  GUIInfo* gui = guiInfo.get();
  const std::pair<BooleanValue, bool GUIInfo::*> flags[] = {{lighted, &GUIInfo::lighted},
                                                            {wash, &GUIInfo::wash},
                                                            {gifts, &GUIInfo::gifts},
                                                            {quiltUp, &GUIInfo::quiltUp},
                                                            {sleeping, &GUIInfo::sleeping}};
  for (const auto& [test, flag] : flags) {
    if (test == BooleanValue::Ignored) continue;
    // With `wash` set to True and the context's flag false, true != false rejects the element; set
    // to False, false != false lets it pass. As `lighted` defaults to True, an element left at its
    // defaults needs a context.
    if (!gui || (test == BooleanValue::True) != gui->*flag) return false;
  }
  if (!places.empty() && (!gui || std::find(places.begin(), places.end(), gui->getPlace()) == places.end()))
    return false;
  return true;
}

}  // namespace game
