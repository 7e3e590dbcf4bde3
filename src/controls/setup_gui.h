#pragma once
// The interface root's setup: sizes the item icons from the screen height and re-synchronises every control
// below it on request.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class SetupGUI : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SetupGUI>& b);

  float iconPortion = 0.7f;  // the share of the screen height that `iconNumber` icons fill
  float iconNumber = 5;
  float minimumSize = 32;   // pixels
  float maximumSize = 128;  // pixels; only without withoutMaxSize
  bool withoutMaxSize = true;
  float touchAreaAdd = 0.1f;  // the touch rectangle grows by this share of the icon on every side, halved

  // The "update" operation (named apart from the per-frame hook): broadcasts "updateSync" through this
  // object and its descendants.
  void requestUpdate();
  // Sizes the icons from the screen height and tells the buttons and bars below, in this order:
  // "resizeIcon"(rectangle), "resizeTouchSizeIcon"(rectangle), "resizeIconInterSpace"(float) and
  // "numberOfIcons"(float). Also the receiver of "resendGuiSetup".
  void resendGuiSetup();

  void awake() override;
};

}  // namespace game
