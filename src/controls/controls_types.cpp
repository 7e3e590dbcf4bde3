/*
 * Enters the control components in the engine's type registry, each under a string equal to its
 * C++ class name. The work is one flat run of calls on the registry passed in, with no conditions
 * and no state kept here. The headers above are needed because each call names its class as a
 * template argument. A new control takes both its include and an entry in the matching group.
 */
#include "controls/bar.h"
#include "controls/bar_drag_info.h"
#include "controls/bar_input.h"
#include "controls/box.h"
#include "controls/button_drag_input.h"
#include "controls/button_input.h"
#include "controls/button_overlay.h"
#include "controls/button_positioning.h"
#include "controls/canvas_layout.h"
#include "controls/canvas_widgets.h"
#include "controls/change_continue.h"
#include "controls/dialog.h"
#include "controls/gui_info.h"
#include "controls/gui_state.h"
#include "controls/gui_sync.h"
#include "controls/hand_base.h"
#include "controls/hand_movements.h"
#include "controls/hiding.h"
#include "controls/icon.h"
#include "controls/icon_pannel.h"
#include "controls/menu_options.h"
#include "controls/move_hand.h"
#include "controls/move_icon.h"
#include "controls/my_button.h"
#include "controls/panel_manager.h"
#include "controls/pointer_click_event.h"
#include "controls/progressive_texture.h"
#include "controls/push_button.h"
#include "controls/screen_fitting.h"
#include "controls/selectable_text.h"
#include "controls/setup_gui.h"
#include "controls/sex_looks.h"
#include "controls/text_box.h"
#include "controls/toggle_button.h"
#include "controls/trigger_action_sprite.h"
#include "controls/wait.h"
#include "engine/registry.h"
#include "game.h"

namespace game {
// The string and the template argument are separate: the compiler checks the class but not the
// text in quotes, so a mistyped name still builds. Renaming a class means changing both.
void registerControlsTypes(engine::Registry& registry) {
  registry.add<GUIInfo>("GUIInfo");
  registry.add<GUIState>("GUIState");
  registry.add<GUISync>("GUISync");
  registry.add<SetupGUI>("SetupGUI");
  registry.add<Wait>("Wait");
  // The small first letter is part of the class name, as it is for resizeText, screenPosition and
  // the scaleDimension pair below; the strings repeat it exactly.
  registry.add<changeContinue>("changeContinue");
  registry.add<MyButton>("MyButton");
  registry.add<ButtonOverlay>("ButtonOverlay");
  registry.add<ButtonInput>("ButtonInput");
  registry.add<ButtonDragInput>("ButtonDragInput");
  registry.add<ButtonExpandInput>("ButtonExpandInput");
  registry.add<ButtonContainer>("ButtonContainer");
  registry.add<SimpleButton>("SimpleButton");
  registry.add<BarDragInfo>("BarDragInfo");
  registry.add<BarDragInput>("BarDragInput");
  registry.add<BarInput>("BarInput");
  registry.add<Bar>("Bar");
  registry.add<ButtonDraggable>("ButtonDraggable");
  // Its describe() also lists setup, expansion and resizeIconInterSpace as methods, so they are
  // known by name as well as its fields.
  registry.add<ButtonPositioning>("ButtonPositioning");
  // Shares a header with ButtonPositioning but not a base of its own: both derive straight from
  // engine::Behaviour, so neither entry stands in for the other.
  registry.add<ButtonPositioningReference>("ButtonPositioningReference");
  registry.add<Box>("Box");
  registry.add<BoxButton>("BoxButton");
  registry.add<Dialog>("Dialog");
  registry.add<DialogStack>("DialogStack");
  registry.add<SelectableText>("SelectableText");
  registry.add<SelectLanguage>("SelectLanguage");
  registry.add<ShowBoxAction>("ShowBoxAction");
  registry.add<SyncronizeOptions>("SyncronizeOptions");
  registry.add<ShowTextAction>("ShowTextAction");
  registry.add<GoBackShowText>("GoBackShowText");
  registry.add<GoToLinkText>("GoToLinkText");
  registry.add<PushButtonBase>("PushButtonBase");
  registry.add<PushableGUI>("PushableGUI");
  registry.add<resizeText>("resizeText");
  registry.add<TextBox>("TextBox");
  registry.add<TextBoxExit>("TextBoxExit");
  registry.add<TopLevelGUI>("TopLevelGUI");
  registry.add<TextBoxSyncronizer>("TextBoxSyncronizer");
  registry.add<InputBox>("InputBox");
  registry.add<ToggleButton>("ToggleButton");
  registry.add<SaveValue>("SaveValue");
  registry.add<SaveInput>("SaveInput");
  registry.add<PanelManager>("PanelManager");
  registry.add<OnOpenPanel>("OnOpenPanel");
  // The selector and its elements are separate components that find each other through the object
  // tree, the selector looking down in awake() and an element looking up on a click, so a radio
  // group needs this entry and the next.
  registry.add<MultipleChoiceSelector>("MultipleChoiceSelector");
  registry.add<MultipleChoiceSingleElement>("MultipleChoiceSingleElement");
  registry.add<ToggleText>("ToggleText");
  // Its describe() is empty: the animator it drives is looked up on the same object in start(), so
  // there is nothing to set from outside.
  registry.add<OverAnimation>("OverAnimation");
  registry.add<PressGestures>("PressGestures");
  registry.add<OpenLink>("OpenLink");
  // Looks chosen by the baby's sex.
  registry.add<MaleFemaleButton>("MaleFemaleButton");
  registry.add<MaleFemaleEnable>("MaleFemaleEnable");
  registry.add<ScreenTextureSex>("ScreenTextureSex");
  registry.add<UIImageSex>("UIImageSex");
  registry.add<SexActions>("SexActions");
  // Components that switch other things off while enabled.
  registry.add<HideBaby>("HideBaby");
  registry.add<DisableMainGUI>("DisableMainGUI");
  registry.add<ActivateInBook>("ActivateInBook");
  registry.add<DisableWhenWithText>("DisableWhenWithText");
  registry.add<Icon>("Icon");
  registry.add<DraggableIcon>("DraggableIcon");
  // The class and the string share this spelling; correcting it in one place alone would make them
  // differ.
  registry.add<IconPannel>("IconPannel");
  registry.add<DraggableInputStateMachine>("DraggableInputStateMachine");
  registry.add<ExpandibleIcon>("ExpandibleIcon");
  registry.add<MoveIcon>("MoveIcon");
  // Screen fitting and layout.
  registry.add<ProgressiveTexture>("ProgressiveTexture");
  registry.add<ScreenTextureScale>("ScreenTextureScale");
  registry.add<RepositionScreenTexture>("RepositionScreenTexture");
  registry.add<ResizeScreenTexture>("ResizeScreenTexture");
  registry.add<screenPosition>("screenPosition");
  registry.add<scaleDimension>("scaleDimension");
  registry.add<scaleDimensionPlanePercent>("scaleDimensionPlanePercent");
  registry.add<ResizeToScreen>("ResizeToScreen");
  // The shared base of the next two entries. Its fit() is pure virtual, so no object of this class
  // itself can exist; the two below supply fit() and name this class as their Base.
  registry.add<SlicedImageFitter>("SlicedImageFitter");
  registry.add<EnvelopeWithSlicedImage>("EnvelopeWithSlicedImage");
  registry.add<FillInSlicedImage>("FillInSlicedImage");
  // Adds only aspectRatio to the engine's grid group; the grid class it builds on is not entered
  // by this function.
  registry.add<LayoutGroupWithConstantAspectRatio>("LayoutGroupWithConstantAspectRatio");
  // Only followingObjects is described. The remaining fields are run-time state, filled in start()
  // and at the beginning of each drag.
  registry.add<ScrollArea>("ScrollArea");
  // Describes just the two radii; the children are read from the object tree in start(), in their
  // order there.
  registry.add<DisposeGUICircularly>("DisposeGUICircularly");
  // Tutorial pointing hands.
  registry.add<HandBase>("HandBase");
  registry.add<HandMovements>("HandMovements");
  registry.add<HandDragBar>("HandDragBar");
  registry.add<MoveHandBase>("MoveHandBase");
  registry.add<MoveHandButton>("MoveHandButton");
  registry.add<MoveHandDragButton>("MoveHandDragButton");
  registry.add<MoveHandDragInPlace>("MoveHandDragInPlace");
  // In-scene sprite buttons.
  registry.add<ManageSpriteInScene>("ManageSpriteInScene");
  registry.add<ManageTextWithSprite>("ManageTextWithSprite");
  registry.add<TriggerActionSprite>("TriggerActionSprite");
  registry.add<TouchSpriteManager>("TouchSpriteManager");
  // Entries added after this one follow the same pattern, with the quoted name spelled as the
  // class is, capitals included.
  registry.add<PointerClickEvent>("PointerClickEvent");
}
}  // namespace game
