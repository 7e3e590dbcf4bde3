/*
 * Connects a scene to the cloud copy at three moments: the fade-in asks for the polling to start,
 * the scene's start shows the conflict box or turns to the rating reminder, and the player's press
 * in the box settles the conflict. awake() must have looked up DataSync before start() reads its
 * conflicting flag. The running flag goes up once the box is shown and comes down in SyncBoxAction
 * when the device's copy is kept.
 */
#include "state/sync_box.h"

#include "engine/log.h"
#include "engine/world.h"
#include "input/input_stack.h"
#include "scene/back_stack.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "scene/text_box_shower.h"
#include "state/data_sync.h"
#include "state/settings_actions.h"

namespace game {

void StartStopAutoSyncInFade::describe(engine::TypeBuilder<StartStopAutoSyncInFade>& b) {
  b.field("force", &StartStopAutoSyncInFade::force);
}

engine::Routine StartStopAutoSyncInFade::fadeIn() {
  // Scene roots are not below the scene manager: it is asked directly when nothing upwards answers.
  if (world().sendUpwards(&object(), "startDataSync", force, false) == 0)
    if (MySceneManager* m = MySceneManager::getManager()) m->startDataSync(force);
  co_yield nullptr;
}

void TextBoxShowerSyncronizer::describe(engine::TypeBuilder<TextBoxShowerSyncronizer>& b) {
  b.field("box", &TextBoxShowerSyncronizer::box)
      .field("blocked", &TextBoxShowerSyncronizer::blocked)
      .field("running", &TextBoxShowerSyncronizer::running)
      .field("waitRateForDays", &TextBoxShowerSyncronizer::waitRateForDays);
}

void TextBoxShowerSyncronizer::awake() {
  dataSync = world().findObjectOfType<DataSync>();
  scene = SwapScene::GetScene();
}

void TextBoxShowerSyncronizer::start() {
  DataSync* sync = dataSync.get();
  // Without a DataSync there is no conflict to show, so the rating test runs; blocked leads there
  // as well, even while a conflict waits.
  if (!sync || !sync->conflicting || blocked) {
    if (rating::reviewDue(world(), waitRateForDays)) rating::requestReview(world());
    return;
  }
  SwapScene* root = scene ? scene.get() : SwapScene::GetScene();
  BackStack* stack = root ? root->backStack() : nullptr;
  if (!box) {
    engine::Log::error("TextBoxShowerSyncronizer on \"" + object().name() + "\": a conflict waits but no box is set");
    return;
  }
  // Raised only after the missing-box return above, so that exit cannot leave the flag set. It
  // covers show() and disableInputs() and drops right after them.
  if (stack) stack->blockForSync = true;
  box->show();
  running = true;
  if (InputStack* inputs = root ? root->inputStack() : nullptr) inputs->disableInputs({}, true, false);
  if (stack) stack->blockForSync = false;
}

void SyncBoxAction::describe(engine::TypeBuilder<SyncBoxAction>& b) {
  b.field("syncronizer", &SyncBoxAction::syncronizer)
      .field("box", &SyncBoxAction::box)
      .field("remote", &SyncBoxAction::remote)
      .method("ActionSelected", &SyncBoxAction::ActionSelected);
}

void SyncBoxAction::ActionSelected() {
  MySceneManager* manager = MySceneManager::getManager();
  if (remote) {
    // This path returns before discardUpdate(), so the waiting update is not dropped here, and box
    // and running are left as they are.
    if (manager) manager->reloadAndForceUpdate();
    return;
  }
  if (manager)
    if (DataSync* sync = manager->dataSync.get()) sync->discardUpdate(true);
  SwapScene* root = SwapScene::GetScene();
  if (BackStack* stack = root ? root->backStack() : nullptr; stack && box) stack->goBack(box.get());
  if (syncronizer) syncronizer->running = false;
}

}  // namespace game
