#include "sequences/help_action.h"

namespace game {

void HelpAction::describe(engine::TypeBuilder<HelpAction>& b) { b.field("actived", &HelpAction::actived); }

}  // namespace game
