#include "controls/setup_gui.h"

#include <cmath>

#include "engine/app.h"
#include "engine/component_log.h"
#include "engine/format.h"
#include "engine/maths.h"
#include "engine/world.h"

namespace game {

void SetupGUI::describe(engine::TypeBuilder<SetupGUI>& b) {
  b.field("iconPortion", &SetupGUI::iconPortion)
      .field("iconNumber", &SetupGUI::iconNumber)
      .field("minimumSize", &SetupGUI::minimumSize)
      .field("maximumSize", &SetupGUI::maximumSize)
      .field("withoutMaxSize", &SetupGUI::withoutMaxSize)
      .field("touchAreaAdd", &SetupGUI::touchAreaAdd)
      .method("update", &SetupGUI::requestUpdate)
      .method("resendGuiSetup", &SetupGUI::resendGuiSetup);
}

void SetupGUI::awake() { resendGuiSetup(); }

void SetupGUI::requestUpdate() { broadcastMessage("updateSync"); }

void SetupGUI::resendGuiSetup() {
  if (!(iconNumber > 0)) {
    engine::logError(
        *this, "iconNumber must be above 0, not " + engine::format("{0}", iconNumber) + ": the icons keep their sizes");
    return;
  }
  const float screenHeight = static_cast<float>(world().app().screenHeight);
  float size = iconPortion * screenHeight / iconNumber;
  // A clamp that tolerates a minimum above the maximum in the data: the minimum wins below it.
  if (size < minimumSize) size = minimumSize;
  else if (!withoutMaxSize && size > maximumSize) size = maximumSize;
  // Whole pixels, rounded up, so an icon is never smaller than its share and stays centred on a pixel.
  const float half = std::ceil(size / 2);
  broadcastMessage("resizeIcon", engine::Rect{-half, -half, 2 * half, 2 * half});
  const float add = std::ceil(2 * half * touchAreaAdd / 2);
  broadcastMessage("resizeTouchSizeIcon",
                   engine::Rect{-half - add, -half - add, 2 * half + 2 * add, 2 * half + 2 * add});
  broadcastMessage("resizeIconInterSpace", screenHeight / iconNumber - 2 * half);
  broadcastMessage("numberOfIcons", iconNumber);
}

}  // namespace game
