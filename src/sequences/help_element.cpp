#include "sequences/help_element.h"

#include <algorithm>

#include "sequences/help_action.h"
#include "sequences/sequence.h"

namespace game {

void HelpElement::describe(engine::TypeBuilder<HelpElement>& b) {
  b.field("sequence", &HelpElement::sequence)
      .field("actions", &HelpElement::actions)
      .field("priority", &HelpElement::priority);
}

void HelpElement::execute(HelpAction* helpAction) {
  if (actions.empty()) {
    std::vector<SequenceAction*> steps = object().getComponents<SequenceAction>();
    std::stable_sort(steps.begin(), steps.end(),
                     [](const SequenceAction* a, const SequenceAction* b) { return a->order < b->order; });
    for (SequenceAction* s : steps) actions.push_back(s);
  }
  Sequence* runner = sequence.get();
  if (!runner) return;
  runner->withBack = true;
  runner->executeActions(actions, helpAction);
}

}  // namespace game
