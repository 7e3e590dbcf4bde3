#pragma once
// A room slot: a place where one chosen item stands (a shelf board, the wall, the cot, the baby's mouth).
// Placing an item broadcasts "instantiated" to the placed object and "objectAdded"(placed object) to each
// extra receiver; removing it broadcasts "deleted" to the removed object and to the slot's own children.
// The games area is the slot kind that starts the chosen toy instead.
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/area_action_base.h"

namespace game {

class ConnectedTemplate;
class Game;
class ObjectViewer;

class SlotPositioning : public AreaActionBase {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<SlotPositioning>& b);

  DraggingType slot = DraggingType::SlotRoom;
  bool automatic = true;  // when off, drops and hovers do nothing
  engine::Ref<ObjectViewer> viewer;
  std::vector<engine::Ref<engine::Object>> objectsToHide;  // hidden while the slot is filled
  std::vector<engine::Ref<engine::Object>> extraReceivers;
  std::string roomDataString = "room";

  engine::Ref<engine::Object> currentObject;  // placed or previewed
  std::string currentObjectName;
  engine::Ref<engine::Object> currentRealObject;  // placed
  bool withObject = false;

  DraggingType type() const override { return slot; }
  void act() override;
  // Places an item: the given template, else the viewer's current item's.
  void addObject(ConnectedTemplate* t);
  // Takes the placed item out; nothing when none is placed.
  void removeObject();

 private:
  void showObjects(bool shown);
};

class SlotPositioningGames : public AreaActionBase {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<SlotPositioningGames>& b);
  engine::Ref<ObjectViewer> viewer;  // set by the room's start-up
  bool forRoom = false;
  engine::Ref<SlotPositioning> slotPositioningRoute;  // the slot a toy asks to be placed in during its init
  engine::Ref<Game> game;                             // the toy started last
  std::string roomDataString = "room";

  DraggingType type() const override { return forRoom ? DraggingType::SlotRoom : DraggingType::SlotAccessories; }
  // The drop: the viewer's current item's toy is initialised, placed in the slot it routes to (if any),
  // counted as inserted and started.
  void act() override;
  // Hover feedback goes to the routed slot while one is set.
  void partialAct(bool highlight) override;
  // The toy is stopped and the route cleared.
  void removeObject();
};

}  // namespace game
