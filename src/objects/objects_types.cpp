#include "engine/registry.h"
#include "game.h"
#include "objects/area_action_base.h"
#include "objects/connected_template.h"
#include "objects/drag_animation.h"
#include "objects/drop_area.h"
#include "objects/input_highlighter_button.h"
#include "objects/object_owner_collection.h"
#include "objects/object_viewer.h"
#include "objects/open_object_viewer.h"
#include "objects/slot_positioning.h"
#include "objects/swipe_action.h"

namespace game {
void registerObjectsTypes(engine::Registry& registry) {
  registry.add<DropArea, engine::Behaviour>("DropArea");
  registry.add<DropAreaCollection, DropArea>("DropAreaCollection");
  registry.add<DropAreaRect, DropArea>("DropAreaRect");
  registry.add<InputHighlighterButton, engine::Behaviour>("InputHighlighterButton");
  registry.add<DragAnimation, engine::Behaviour>("DragAnimation");
  registry.add<AreaActionBase, engine::Behaviour>("AreaActionBase");
  registry.add<AreaSelector, engine::Behaviour>("AreaSelector");
  registry.add<ConnectedTemplate, engine::Behaviour>("ConnectedTemplate");
  registry.add<ConnectedObject, engine::Behaviour>("ConnectedObject");
  registry.add<ObjectViewer, engine::Behaviour>("ObjectViewer");
  registry.add<ObjectViewerInput, engine::Behaviour>("ObjectViewerInput");
  registry.add<ReorderableListBoxCollider, engine::Behaviour>("ReorderableListBoxCollider");
  registry.add<OpenObjectViewer, AreaActionBase>("OpenObjectViewer");
  registry.add<SlotPositioning, AreaActionBase>("SlotPositioning");
  registry.add<SlotPositioningGames, AreaActionBase>("SlotPositioningGames");
  registry.add<SwipeAction, engine::Behaviour>("SwipeAction");
  registry.add<ObjectOwnerCollection, engine::Behaviour>("ObjectOwnerCollection");
  registry.add<ObjectOwnerDresses, engine::Behaviour>("ObjectOwnerDresses");
}
}  // namespace game
