/*
 * Connects a screen button and closable panels to the scene's back stack. A panel joins the stack
 * when enabled, and the stack closes it through back(), whose true answer makes the stack drop it.
 */
#include "scene/back_button.h"

#include "engine/log.h"
#include "input/input_object.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/game_data.h"

namespace game {

void BackButton::describe(engine::TypeBuilder<BackButton>& b) {
  b.field("gameDataString", &BackButton::gameDataString)
      .field("permitInTutorial", &BackButton::permitInTutorial)
      .method("ButtonClicked", &BackButton::ButtonClicked);
}

void BackButton::start() { backStack = BackStack::getBackStack(); }

GameData* BackButton::gameData() {
  Data* store = SwapScene::GetData();
  return store ? store->getData<GameData>(gameDataString) : nullptr;
}

void BackButton::ButtonClicked() {
  // Without a game record the click counts as outside the tutorial. A permitted tutorial click
  // uses up the permission and disables the button's input before going on to the stack.
  if (GameData* game = gameData(); game && game->withTutorial) {
    if (!permitInTutorial) return;
    if (auto* in = getComponent<InputObject>()) in->setEnabled(false);
    permitInTutorial = false;
  }
  if (!backStack) backStack = BackStack::getBackStack();
  if (BackStack* stack = backStack.get()) stack->goBack();
}

void BackableObject::describe(engine::TypeBuilder<BackableObject>& b) {
  b.field("showHideAnimator", &BackableObject::showHideAnimator)
      .field("showTrigger", &BackableObject::showTrigger)
      .field("hideTrigger", &BackableObject::hideTrigger)
      .method("Back", &BackableObject::Back);
}

void BackableObject::onEnable() {
  if (BackStack* stack = BackStack::getBackStack()) stack->addToStack(this);
  added = true;
  if (engine::Animator* a = showHideAnimator.get()) a->setTrigger(showTrigger);
}

void BackableObject::onDisable() {
  if (!added) return;
  if (BackStack* stack = BackStack::getBackStack()) stack->removeElement(this);
}

bool BackableObject::back() {
  if (!added) return false;
  // Cleared before setEnabled(false), so that an onDisable() caused by it leaves the removal to
  // the stack. With an animator the component stays enabled, and the cleared flag makes a second
  // back() answer false.
  added = false;
  if (engine::Animator* a = showHideAnimator.get()) a->setTrigger(hideTrigger);
  else setEnabled(false);
  return true;
}

void BackableObject::Back() {
  if (BackStack* stack = BackStack::getBackStack()) stack->goBack(this);
}

}  // namespace game
