/*
 * Moves the shop's buttons in and out in step with a PlayAnimation. The end of a forward run
 * starts connect, the start of a reversed one starts exit, and both work through setupButtons with
 * the animation's locked flag set meanwhile. Each new run first stops the one under way.
 */
#include "care/shop_loader.h"

#include "controls/button_positioning.h"
#include "controls/my_button.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "objects/play_animation.h"
#include "scene/swap_scene.h"
#include "sequences/sequence.h"

namespace game {

void ShopLoader::describe(engine::TypeBuilder<ShopLoader>& b) {
  using L = ShopLoader;
  b.field("buttons", &L::buttons)
      .field("inputObjects", &L::inputObjects)
      .field("scene", &L::scene)
      .method("startPlayAnimation", &L::startPlayAnimation)
      .method("endPlayAnimation", &L::endPlayAnimation);
}

void ShopLoader::awake() {
  playAnimation = getComponent<PlayAnimation>();
  if (!scene) scene = SwapScene::GetScene(&transform());
  if (SwapScene* s = scene.get()) inputStack = s->inputStack();
}

bool ShopLoader::tutorial() {
  Sequence* runner = SwapScene::FindInCurrent<Sequence>();
  if (!runner) return false;
  runner->updateTutorial();
  return runner->tutorial;
}

void ShopLoader::lock(bool locked) {
  if (PlayAnimation* p = playAnimation.get()) p->locked = locked;
}

void ShopLoader::endPlayAnimation(bool reversing) {
  if (reversing || !enabled()) return;
  // A run stopped here never reaches its lock(false); the next one locks again and unlocks at its
  // own end.
  stopAllRoutines();
  startRoutine("connect", connect(!tutorial()));
}

void ShopLoader::startPlayAnimation(bool reversing) {
  if (!reversing || !enabled()) return;
  stopAllRoutines();
  startRoutine("exit", exit());
}

engine::Routine ShopLoader::connect(bool load) {
  lock(true);
  // Outside the tutorial the buttons go out first, which also switches the inputs off until the
  // showing. In the tutorial the inputs are left as they are.
  if (load) co_yield setupButtons(false, true);
  co_yield setupButtons(true, load);
  lock(false);
}

engine::Routine ShopLoader::exit() {
  lock(true);
  co_yield setupButtons(false, true);
  lock(false);
}

engine::Routine ShopLoader::setupButtons(bool show, bool activeInputs) {
  if (show && activeInputs)
    for (auto& i : inputObjects)
      if (InputObject* io = i.get()) io->setEnabled(true);
  std::vector<engine::Ref<MyButton>> fading;
  for (auto& r : buttons) {
    ButtonPositioningReference* reference = r.get();
    MyButton* button = reference ? reference->button() : nullptr;
    if (!button) continue;
    reference->setup();
    // Cleared before the fade starts, or the wait below would take an old true for the end of this
    // one.
    button->endActivation = false;
    if (show) button->setActive();
    else button->setInactive();
    fading.emplace_back(button);
  }
  // A button that cannot run its fade (gone, or switched off) is not waited for, so the way back is never
  // held for good.
  for (auto& f : fading)
    while (MyButton* button = f.get()) {
      if (button->endActivation || !button->isActiveAndEnabled()) break;
      co_yield nullptr;
    }
  // The inputs stay on until the last fade has been waited for.
  if (!show && activeInputs)
    for (auto& i : inputObjects)
      if (InputObject* io = i.get()) io->setEnabled(false);
}

}  // namespace game
