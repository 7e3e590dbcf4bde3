#include "sequences/help_action.h"

namespace game {

void HelpAction::describe(engine::TypeBuilder<HelpAction>& b) {
  b.field("executed", &HelpAction::executed)
      .field("actived", &HelpAction::actived)
      .method("terminated", &HelpAction::terminated);
}

void HelpAction::terminated() { executed = true; }

}  // namespace game
