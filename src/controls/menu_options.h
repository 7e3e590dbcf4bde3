#pragma once
// What the options of the settings and title menus mean: the game language, the saved music and
// cloud-sync settings, a modal box, a panel of text faded in over the menu and back out, a web link.
#include <string>
#include <vector>

#include "controls/selectable_text.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"
#include "engine/ui/text/rich_text.h"

namespace game {

class SwapScene;
class LanguageSelector;
class TextBoxShower;
class GameData;

// A language option beside a SelectableText whose radio group holds the other languages.
class SelectLanguage : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SelectLanguage>& b);
  std::string language;
  engine::Ref<LanguageSelector> i18n;
  engine::Ref<SelectableText> selectableText;
  engine::Ref<SwapScene> scene;
  // Shows itself selected exactly when its language is the current one.
  void start() override;
  // Stores the choice, refreshes every shown text of the scene and tells the parents "setupNotifications".
  void ActionSelected();
};

// Opens its box when its option is activated.
class ShowBoxAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ShowBoxAction>& b);
  engine::Ref<TextBoxShower> box;
  engine::Ref<SelectableText> text;
  void ActionSelected();
};

// Shows the saved music and cloud-sync settings on its option when first active.
class SyncronizeOptions : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SyncronizeOptions>& b);
  engine::Ref<SwapScene> scene;
  std::string gameDataString = "game";
  bool music = false, noMusic = false, sync = false, noSync = false;
  GameData* game = nullptr;
  engine::Ref<SelectableText> selectableText;
  void start() override;
};

// Fades a panel of text in over the menu ("ActionSelected") and back out (goBack).
class ShowTextAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ShowTextAction>& b);
  engine::Ref<engine::Renderer> plane;
  std::vector<engine::Ref<engine::Renderer>> objects, hiddenObjects;
  std::vector<engine::Ref<engine::RichText>> textObjects, hiddenObjectsTexts;
  std::vector<engine::Ref<engine::Behaviour>> toDisable, toEnableFirstBehaviours, toEnableEnd;
  std::vector<engine::Ref<engine::Object>> toEnableFirst, toEnableInit;
  float planeTransparency = 0.5f;
  float objectsTransparency = 1;
  float time = 1;

  void ActionSelected();
  void goBack();

 private:
  engine::Routine showing();
  engine::Routine hiding();
  void setAlphas(float a);
  void enableInputs(bool on);
};

// The back of a text panel: the first press (or held back key) after each enabling hides the panel.
class GoBackShowText : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<GoBackShowText>& b);
  engine::Ref<ShowTextAction> caller;
  bool canGoBack = false;
  void onEnable() override { canGoBack = true; }
  void update() override;
  void ActionSelected();
};

class GoToLinkText : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<GoToLinkText>& b);
  std::string url;
  void ActionSelected();
};

}  // namespace game
