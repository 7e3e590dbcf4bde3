#include "controls/dialog.h"

#include <algorithm>

#include "engine/world.h"
#include "input/input_stack.h"
#include "scene/swap_scene.h"
#include "scene/switches.h"

namespace game {

namespace {
constexpr const char* kSwapRoutine = "swap";
}

void Dialog::describe(engine::TypeBuilder<Dialog>& b) {
  b.field("renderers", &Dialog::renderers)
      .field("behaviours", &Dialog::behaviours)
      .field("inputs", &Dialog::inputs)
      .field("transitionTime", &Dialog::transitionTime)
      .method("start", &Dialog::startDialog)
      .method("stop", &Dialog::stop);
}

void Dialog::startDialog() { setFade(true); }

// A dialog still waiting in its stack's queue is not shown: stopping it only takes it out of the queue, and
// the shown dialog keeps the inputs.
void Dialog::stop() {
  if (DialogStack* stack = dialogStack.get(); stack && !stack->isHead(this)) return stack->dialogHidden(this);
  setFade(false);
}

void Dialog::setFade(bool starting) {
  stopRoutine(kSwapRoutine);
  startRoutine(kSwapRoutine, swap(starting));
}

void Dialog::applyAlpha() {
  for (const auto& r : renderers)
    if (engine::Renderer* renderer = r.get()) {
      auto material = renderer->material();
      engine::Color c = material->color();
      c.a = t * 0.5f;
      material->setColor(c);
    }
}

// Showing takes the input stack into exclusive mode with the dialog's inputs, hiding with none; the back
// key is off for both. A fade in holds its alpha until a stop replaces it; a fade out ends the exclusive
// mode and hands the stack on to the next dialog.
engine::Routine Dialog::swap(bool starting) {
  if (!inputStack)
    if (SwapScene* root = SwapScene::GetScene()) inputStack = root->inputStack();
  if (starting) switchBehaviours(behaviours, true);
  if (InputStack* s = inputStack.get())
    s->disableInputs(starting ? inputs : std::vector<engine::Ref<InputObject>>{}, true, false);
  const float target = starting ? 1.0f : 0.0f;
  for (;;) {
    co_yield nullptr;
    float step = transitionTime > 0 ? static_cast<float>(world().deltaTime()) / transitionTime : 1.0f;
    t = std::clamp(starting ? t + step : t - step, 0.0f, 1.0f);
    applyAlpha();
    if (!starting && t == target) break;
  }
  switchBehaviours(behaviours, false);
  if (InputStack* s = inputStack.get()) s->enableInputs();
  if (DialogStack* stack = dialogStack.get()) stack->dialogHidden(this);
}

void DialogStack::describe(engine::TypeBuilder<DialogStack>& b) {
  b.method("addDialog", &DialogStack::addDialog).method("removeDialog", &DialogStack::removeDialog);
}

void DialogStack::addDialog(Dialog* dialog) {
  if (!dialog) return;
  queue.emplace_back(dialog);
  dialog->dialogStack = this;
  if (queue.size() == 1) dialog->startDialog();
}

bool DialogStack::isHead(const Dialog* dialog) const { return !queue.empty() && queue.front().get() == dialog; }

void DialogStack::dialogHidden(Dialog* dialog) {
  if (isHead(dialog)) return removeDialog();
  std::erase_if(queue, [dialog](const engine::Ref<Dialog>& d) { return d.get() == dialog; });
  dialog->dialogStack = nullptr;
}

void DialogStack::removeDialog() {
  if (queue.empty()) return;
  queue.pop_front();
  // A dialog destroyed while it waited is skipped.
  while (!queue.empty() && !queue.front()) queue.pop_front();
  if (!queue.empty()) queue.front()->startDialog();
}

}  // namespace game
