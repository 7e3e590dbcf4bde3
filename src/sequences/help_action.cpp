#include "sequences/help_action.h"

#include "scene/swap_scene.h"
#include "sequences/help_element.h"
#include "state/data.h"
#include "state/game_data.h"

namespace game {

void HelpAction::describe(engine::TypeBuilder<HelpAction>& b) {
  b.field("executed", &HelpAction::executed)
      .field("actived", &HelpAction::actived)
      .field("gameDataString", &HelpAction::gameDataString)
      .method("terminated", &HelpAction::terminated);
}

void HelpAction::terminated() { executed = true; }

void HelpAction::ShowElement(HelpElement* element) {
  Data* store = SwapScene::GetData();
  GameData* game = store ? store->getData<GameData>(gameDataString) : nullptr;
  if (!actived || !executed || (game && game->withTutorial)) return;
  if (!element) return;
  executed = false;
  element->execute(this);
}

}  // namespace game
