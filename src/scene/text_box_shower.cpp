/*
 * Shows and hides a modal box by switching its components and telling the input stack which inputs
 * may work. Both directions pass through the virtual setup(): show() opens with it, and back()
 * closes with it. act() hands the closing to the back stack, or calls back() itself when there is
 * none. The open flag is shared by all boxes, so show() does nothing while another is open.
 */
#include "scene/text_box_shower.h"

#include "controls/selectable_text.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "minigames/buggy_mover.h"
#include "scene/swap_scene.h"
#include "text/font_formatter_base.h"

namespace game {
namespace {

void switchOn(engine::Behaviour* b, bool on) {
  if (b) b->setEnabled(on);
}

// The renderer and the rich-text component of an object.
void switchTextOf(engine::Object& o, bool on) {
  switchOn(o.getComponent<engine::Renderer>(), on);
  switchOn(o.getComponent<FontFormatterBase>(), on);
}

}  // namespace

bool TextBoxShower::inShow = false;

void TextBoxShower::describe(engine::TypeBuilder<TextBoxShower>& b) {
  b.field("gui", &TextBoxShower::gui)
      .field("text", &TextBoxShower::text)
      .field("input", &TextBoxShower::input)
      .field("texts", &TextBoxShower::texts)
      .field("buggyMover", &TextBoxShower::buggyMover)
      .field("blockForSync", &TextBoxShower::blockForSync)
      .method("show", &TextBoxShower::show)
      .method("act", &TextBoxShower::act);
}

InputStack* TextBoxShower::inputStack() {
  if (!inputStack_)
    if (SwapScene* root = SwapScene::GetScene()) inputStack_ = root->inputStack();
  return inputStack_.get();
}

BackStack* TextBoxShower::backStack() {
  if (!backStack_) backStack_ = BackStack::getBackStack();
  return backStack_.get();
}

void TextBoxShower::show() {
  // Tested before the back stack is touched, so a refused box leaves no entry there.
  if (inShow) return;
  if (BackStack* stack = backStack()) {
    if (blockForSync) stack->addToStack(this);
    else stack->blockForSync = true;
  }
  setup(true);
}

void TextBoxShower::switchFrame(bool enable) {
  switchOn(gui.get(), enable);
  if (engine::Renderer* r = text.get()) switchTextOf(r->object(), enable);
  switchOn(input.get(), enable);
}

std::vector<engine::Ref<InputObject>> TextBoxShower::switchOptions(bool enable) {
  std::vector<engine::Ref<InputObject>> collected;
  for (const auto& option : texts) {
    SelectableText* t = option.get();
    if (!t) continue;
    InputObject* in = t->getComponent<InputObject>();
    switchOn(in, enable);
    switchTextOf(t->object(), enable);
    // An option without an input is still switched but adds nothing here: three texts, one of them
    // without, give two inputs plus the box's own.
    if (in) collected.emplace_back(in);
  }
  if (input) collected.push_back(input);
  return collected;
}

// The list counts only when showing; closing ignores it and uses nextInputs, or lifts exclusive
// mode when that is empty.
void TextBoxShower::applyInputs(bool enable, const std::vector<engine::Ref<InputObject>>& boxInputs) {
  InputStack* stack = inputStack();
  if (!stack) return;
  if (enable) {
    stack->disableInputs(boxInputs, true, false);
  } else if (!nextInputs.empty()) {
    stack->disableInputs(nextInputs, true, false);
    nextInputs.clear();
  } else {
    stack->enableInputs();
  }
}

void TextBoxShower::setup(bool enable) {
  inShow = enable;
  switchFrame(enable);
  applyInputs(enable, switchOptions(enable));
  pauseWalk(enable);
}

void TextBoxShower::pauseWalk(bool enable) {
  if (BuggyMover* walk = buggyMover.get()) walk->setPause(enable);
}

void TextBoxShower::act() {
  if (BackStack* stack = backStack()) stack->goBack(this);
  else back();
}

bool TextBoxShower::back() {
  setup(false);
  return true;
}

void TextBoxShowerSync::describe(engine::TypeBuilder<TextBoxShowerSync>& b) {
  b.field("waitTime", &TextBoxShowerSync::waitTime);
}

void TextBoxShowerSync::setup(bool enable) {
  // Showing and hiding share one routine name, so a close during the wait cancels the pending
  // show, which would otherwise bring up the options of a closed box.
  stopRoutine("setupRoutine");
  // A box on an inactive object cannot run its wait: it switches at once, its options included.
  if (!object().activeInHierarchy()) return TextBoxShower::setup(enable);
  startRoutine(std::string("setupRoutine"), setupRoutine(enable));
}

engine::Routine TextBoxShowerSync::setupRoutine(bool enable) {
  inShow = enable;
  switchFrame(enable);
  switchOptions(false);
  // The empty list keeps the box's own input from working during the wait, although switchFrame()
  // has just enabled it.
  if (InputStack* stack = inputStack()) stack->disableInputs({}, true, false);
  if (enable) co_yield engine::WaitSeconds{waitTime};
  // Collects the inputs again, since the list from the first call was dropped; when hiding, this
  // follows without a wait.
  applyInputs(enable, switchOptions(enable));
  pauseWalk(enable);
}

}  // namespace game
