/*
 * Makes the component classes of this folder known to the engine's type registry, each under a
 * string equal to its class name. registerObjectsTypes() does it in one pass with one add() per
 * class and keeps no state of its own. Classes such as ObjectViewerShower and EntryAnimation
 * supply a static describe() that binds their fields and methods by name, so a new class needs
 * both a describe() and a line here.
 */
#include "engine/registry.h"
#include "game.h"
#include "objects/area_action_base.h"
#include "objects/collider_creator.h"
#include "objects/connected_template.h"
#include "objects/drag_animation.h"
#include "objects/drop_area.h"
#include "objects/extra_text.h"
#include "objects/input_highlighter_button.h"
#include "objects/object_owner_collection.h"
#include "objects/object_viewer.h"
#include "objects/object_viewer_shower.h"
#include "objects/open_object_viewer.h"
#include "objects/overlay_text_shower.h"
#include "objects/play_animation.h"
#include "objects/slot_object.h"
#include "objects/slot_positioning.h"
#include "objects/swipe_action.h"

namespace game {
void registerObjectsTypes(engine::Registry& registry) {
  registry.add<DropArea>("DropArea");
  registry.add<DropAreaCollection>("DropAreaCollection");
  registry.add<DropAreaRect>("DropAreaRect");
  registry.add<DropAreaCollider>("DropAreaCollider");
  registry.add<DropAreaRectTransform>("DropAreaRectTransform");
  registry.add<DropAreaRendererBounds>("DropAreaRendererBounds");
  registry.add<DropAreaBaby>("DropAreaBaby");
  registry.add<ColliderCreator>("ColliderCreator");
  registry.add<InputHighlighterButton>("InputHighlighterButton");
  registry.add<DragAnimation>("DragAnimation");
  registry.add<AreaActionBase>("AreaActionBase");
  registry.add<AreaSelector>("AreaSelector");
  registry.add<AreaActionDispatcher>("AreaActionDispatcher");
  registry.add<PlayAction>("PlayAction");
  registry.add<PlayAnimationAction>("PlayAnimationAction");
  // EntryAnimation has pure virtual methods and cannot be instantiated itself; its describe()
  // binds the fields and methods that PlayAnimation and PlayAnimationUse share. It stands after
  // its base AreaActionBase and before those two.
  registry.add<EntryAnimation>("EntryAnimation");
  registry.add<PlayAnimation>("PlayAnimation");
  // Its own describe() adds nothing, so what it exposes is bound by EntryAnimation.
  registry.add<PlayAnimationUse>("PlayAnimationUse");
  registry.add<OpenViewer>("OpenViewer");
  registry.add<ConnectedTemplate>("ConnectedTemplate");
  registry.add<ConnectedObject>("ConnectedObject");
  registry.add<ObjectViewer>("ObjectViewer");
  registry.add<ObjectViewerInput>("ObjectViewerInput");
  registry.add<ReorderableListBoxCollider>("ReorderableListBoxCollider");
  registry.add<ReorderableListBoxColliderCathegories>("ReorderableListBoxColliderCathegories");
  registry.add<ObjectViewerShower>("ObjectViewerShower");
  registry.add<OverlayTextShower>("OverlayTextShower");
  registry.add<ExtraText>("ExtraText");
  // Not the same class as OpenViewer above: this one has the fixed dragging type Observe, while
  // OpenViewer's is a configured field that starts as Use.
  registry.add<OpenObjectViewer>("OpenObjectViewer");
  registry.add<SlotObject>("SlotObject");
  registry.add<SlotPositioning>("SlotPositioning");
  registry.add<SlotPositioningGames>("SlotPositioningGames");
  registry.add<SwipeAction>("SwipeAction");
  registry.add<RemoveFromSlot>("RemoveFromSlot");
  registry.add<SlotAction>("SlotAction");
  registry.add<ConnectedElement>("ConnectedElement");
  registry.add<ObjectCollection>("ObjectCollection");
  registry.add<ObjectOwner>("ObjectOwner");
  registry.add<ObjectOwnerCollection>("ObjectOwnerCollection");
  registry.add<ObjectOwnerDresses>("ObjectOwnerDresses");
}
}  // namespace game
