#include "controls/bar_drag_info.h"
#include "controls/box.h"
#include "controls/button_input.h"
#include "controls/gui_info.h"
#include "controls/gui_state.h"
#include "controls/icon.h"
#include "controls/icon_pannel.h"
#include "controls/my_button.h"
#include "controls/panel_manager.h"
#include "controls/push_button.h"
#include "controls/selectable_text.h"
#include "controls/text_box.h"
#include "controls/toggle_button.h"
#include "controls/wait.h"
#include "engine/registry.h"
#include "game.h"

namespace game {
void registerControlsTypes(engine::Registry& registry) {
  registry.add<GUIInfo, engine::Behaviour>("GUIInfo");
  registry.add<GUIState, engine::Behaviour>("GUIState");
  registry.add<Wait, engine::Behaviour>("Wait");
  registry.add<MyButton, engine::Behaviour>("MyButton");
  registry.add<ButtonInput, engine::Behaviour>("ButtonInput");
  registry.add<ButtonContainer, engine::Behaviour>("ButtonContainer");
  registry.add<SimpleButton, engine::Behaviour>("SimpleButton");
  registry.add<BarDragInfo, engine::Behaviour>("BarDragInfo");
  registry.add<Box, engine::Behaviour>("Box");
  registry.add<BoxButton, engine::Behaviour>("BoxButton");
  registry.add<SelectableText, engine::Behaviour>("SelectableText");
  registry.add<PushableGUI, engine::Behaviour>("PushableGUI");
  registry.add<resizeText, engine::Behaviour>("resizeText");
  registry.add<TextBox, engine::Behaviour>("TextBox");
  registry.add<ToggleButton, ExtendedBehaviour>("ToggleButton");
  registry.add<PanelManager, engine::Behaviour>("PanelManager");
  registry.add<Icon, engine::Behaviour>("Icon");
  registry.add<DraggableIcon, Icon>("DraggableIcon");
  registry.add<IconPannel, engine::Behaviour>("IconPannel");
  registry.add<DraggableInputStateMachine, engine::Behaviour>("DraggableInputStateMachine");
}
}  // namespace game
