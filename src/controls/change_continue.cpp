/*
 * Matches a menu entry to whether the saved record has an account, by switching two lists of
 * components and choosing a text key. It applies the record once at start, then again after each
 * successful load reported by the manager's DataSync, to which it stays subscribed until
 * destroyed.
 */
#include "controls/change_continue.h"

#include "engine/log.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/data_sync.h"
#include "state/game_data.h"
#include "text/syncronize_text.h"

namespace game {

void changeContinue::describe(engine::TypeBuilder<changeContinue>& b) {
  b.field("scene", &changeContinue::scene)
      .field("game", &changeContinue::game)
      .field("withoutAccountString", &changeContinue::withoutAccountString)
      .field("withAccountString", &changeContinue::withAccountString)
      .field("toEnable", &changeContinue::toEnable)
      .field("toDisable", &changeContinue::toDisable)
      .method("selectFunction", &changeContinue::selectFunction)
      .method("OnEnabled", &changeContinue::OnEnabled);
}

void changeContinue::start() {
  // Runs before subscribing, so the entry is right from the local record even when there is no
  // manager or sync.
  selectFunction();
  MySceneManager* manager = MySceneManager::getManager();
  if (DataSync* sync = manager ? manager->dataSync.get() : nullptr) {
    sync_ = sync;
    listener_ = sync->loaded.add([this](bool success) { loaded(success); });
  }
}

void changeContinue::onDestroy() {
  // The listener holds a bare `this`, so it must be gone before the object is.
  if (DataSync* sync = sync_.get()) sync->loaded.remove(listener_);
}

void changeContinue::loaded(bool success) {
  if (success) selectFunction();
}

void changeContinue::selectFunction() {
  SwapScene* root = scene ? scene.get() : SwapScene::GetScene();
  Data* store = root ? root->data() : nullptr;
  GameData* record = store ? store->getData<GameData>(game) : nullptr;
  // Without a record nothing is switched, and the components and text stay as they were.
  if (!record) {
    engine::Log::error("changeContinue on \"" + object().name() + "\": no \"" + game + "\" record to read");
    return;
  }
  const bool account = record->withAccount;
  for (auto& c : toEnable)
    if (c) c->setEnabled(account);
  for (auto& c : toDisable)
    if (c) c->setEnabled(!account);
  if (auto* text = object().getComponent<SyncronizeOverText>()) {
    text->baseString = account ? withAccountString : withoutAccountString;
    text->updateText();
  }
}

}  // namespace game
