#pragma once
// A room slot: a place where one chosen item stands (a shelf board, the wall, the cot, the baby's mouth).
// Placing an item broadcasts "instantiated" to the placed object and "objectAdded"(placed object) to each
// extra receiver; removing it broadcasts "deleted" to the removed object and to the slot's own children.
// The games area is the slot kind that starts the chosen toy instead.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/area_action_base.h"

namespace game {

class AreaSelector;
class BarDragInfo;
class ButtonDragInput;
class ConnectedTemplate;
class DataField;
class DropArea;
class DropAreaCollider;
class Game;
class ObjectOwner;
class ObjectOwnerCollection;
class ObjectViewer;
class Paperelle;
class RoomData;

class SlotPositioning : public AreaActionBase {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<SlotPositioning>& b);

  // ---- Configured ----
  DraggingType slot = DraggingType::SlotRoom;
  bool automatic = true;                                 // when off, drops and hovers do nothing
  engine::Ref<ObjectViewer> viewer;                      // whose current item is placed
  engine::Ref<ButtonDragInput> button;                   // the bar button, unselected after a placement
  engine::Ref<BarDragInfo> bar;                          // its bar, whose active button is cleared
  std::vector<engine::Ref<SlotPositioning>> otherSlots;  // share this slot's filled state
  bool withCollider = true;
  engine::Ref<DropArea> parentArea;                         // rescanned after a placement
  std::vector<engine::Ref<engine::Object>> objectsToHide;   // hidden while the slot is filled
  std::vector<engine::Ref<engine::Object>> extraReceivers;  // told "objectAdded" after each placement
  int newLayer = -1;                                        // -1: the placed object keeps its layer
  bool playAnimation = false;
  engine::Ref<Paperelle> paperelle;  // the duck set handed to a placed duck
  engine::Ref<engine::AudioSource> positioning, removing;
  std::string roomDataString = "room";

  // ---- Run time ----
  engine::Ref<DropAreaCollider> mainCollider;  // disabled while filled
  engine::Ref<DropArea> secondaryCollider;     // the remove area: enabled while an item stands here
  engine::Ref<AreaSelector> area;
  engine::Ref<ObjectOwner> owner;
  std::vector<engine::Ref<ObjectOwnerCollection>> owners;  // saved after each change, set by the owner
  engine::Ref<engine::Object> currentObject;               // placed or previewed
  std::string currentObjectName;
  engine::Ref<engine::Object> currentRealObject;  // placed
  bool withObject = false;                        // a toy routed itself here
  int selectedCounter = 0;

  DraggingType type() const override { return slot; }
  void act() override;
  void partialAct(bool highlight) override;
  virtual void doAct();
  virtual void doPartialAct(bool highlight);
  // Places an item: the given template, else the viewer's current item's.
  void addObject(ConnectedTemplate* t);
  // Takes the placed item out; nothing when none is placed.
  void removeObject();
  // Takes the shown object away without any bookkeeping (a hover preview leaving).
  void removeObjectFast();
  // Filled state: counted; only filling and emptying act. Unless `fast`, the other slots follow.
  void selected(bool s, bool fast);
  // The "room" record of the current store, or null.
  RoomData* roomData();

  void awake() override;

 private:
  // Shows the item in the slot, lit or not; false when no template or object could be had.
  bool updateObject(bool highlight, ConnectedTemplate* t);
  ConnectedTemplate* currentTemplate();
  void showObjects(bool shown);
  void unselectButton();
  void saveOwners();
  engine::Ref<DataField> roomField_;
};

// A marker on slot objects.
class SlotAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
};

// A marker on connected scene objects.
class ConnectedElement : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
};

// The remove area of a slot: a drop of the remove kind takes the placed item out.
class RemoveFromSlot : public AreaActionBase {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<RemoveFromSlot>& b);

  engine::Ref<SlotPositioning> slotPositioning;  // the slot on the parent object, found when first active
  std::string audioRemotionTag = "removeSound";
  engine::Ref<engine::AudioSource> audioSource;

  DraggingType type() const override { return DraggingType::Use; }
  void act() override;
  void partialAct(bool highlight) override;
  void start() override;

 private:
  SlotPositioning* slotOnParent();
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
