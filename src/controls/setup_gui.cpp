#include "controls/setup_gui.h"

namespace game {

void SetupGUI::describe(engine::TypeBuilder<SetupGUI>& b) {
  b.field("iconPortion", &SetupGUI::iconPortion)
      .field("iconNumber", &SetupGUI::iconNumber)
      .field("minimumSize", &SetupGUI::minimumSize)
      .field("maximumSize", &SetupGUI::maximumSize)
      .field("withoutMaxSize", &SetupGUI::withoutMaxSize)
      .field("touchAreaAdd", &SetupGUI::touchAreaAdd)
      .method("update", &SetupGUI::update);
}

void SetupGUI::update() { broadcastMessage("updateSync"); }

}  // namespace game
