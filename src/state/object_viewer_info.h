#pragma once
// ObjectViewerInfo: the descriptor of one collectible item (a garment, a toy, a room object, a hair style, a
// quilt, a consumable), on the item's scene object. It holds the item's key and configuration and the
// player's counts for it; the "objects" record pushes the saved counts in and gathers them back on every
// save. Its queries answer whether the item suits the baby, is owned, bought or in use; inserting a copy
// earns parent points.
#include <string>
#include <vector>

#include "controls/editor_event.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/swipe_action.h"
#include "scene/extended_behaviour.h"
#include "state/objects_data.h"

namespace game {

class BabyData;
class BabyStatusData;
class CharacterHairSetup;
class DataField;
class Objective;
class ObjectsData;
class RoomData;
class SwapScene;

class ObjectViewerInfo : public ExtendedBehaviour, public ItemCounts {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<ObjectViewerInfo>& b);

  enum class Cathegory { Home = 0, Games = 1, Dresses = 2 };
  enum class Sex { Male = 0, Female = 1, Both = 2 };

  // ---- Configured (the key, kind and counts come from ItemCounts) ----
  Cathegory cathegory = Cathegory::Home;
  SwipeAction::Cathegory swipeCathegory = SwipeAction::Cathegory::None;  // the viewer category it is listed under
  float ordering = 0;
  Sex sex = Sex::Both;
  int parentPoints = 1000;  // earned when a copy is inserted
  int maximumObjects = 1;   // copy limit of a non-consumable item
  int selectedObjects = 0;  // run time: copies placed or worn at present
  int coinPrice = -1;
  bool withCoins = true;
  int buyQuantity = 1;
  std::string productName;
  std::vector<std::string> extraProductNames;
  std::vector<int> extraProductQuantities;
  int extraDays = 0;  // days added to the baby's age with each bought copy
  bool canBeBuyed = true;
  bool alwaysBuyable = false;
  bool forceAvoidBuy = false;
  EditorEvent<> beforeBuyable;
  EditorEvent<> whenBought;
  bool partialBuy = false;  // run time
  bool canBeOwned = true;
  bool quiltMode = false;  // a quilt: "selected" is the room's quilt choice
  int quiltNumber = 0;
  bool buyableQuilt = false;
  std::vector<int> hairList;  // hair colours (additive items) or hair numbers
  bool hairAdditive = false;  // an accessory for any hair of the listed colours; else a hair style
  engine::Ref<CharacterHairSetup> hairSetup;
  bool changeCoins = false;          // the shop shows the coin price of the item
  engine::Ref<Objective> objective;  // the objective linked to the item, or none
  bool draggable = true;
  bool worksWithExclusiveMode = false;
  int layer = -1;
  bool outdoor = false;  // a garment that can be worn outdoors
  std::string placeIndex;
  bool feedBonus = false;
  float feedCenter = 10, feedHalfSize = 3;
  bool stableFeedBonus = false, permanentFeedBonus = true;
  // Gift options.
  bool generable = true;
  bool isGeneratedRandom = false;
  bool testGift = true;
  bool giveAsGift = true;
  bool giveAlways = false;
  std::string giftTransformString, dirGift = "gifts", endGift = "_Reg";
  int removeDirs = 1;
  bool transformGift = true;
  std::string connectedObjectiveParameter;
  std::string babyStatusDataString = "babyStatus", objectsDataString = "objects", roomDataString = "room";

  // ---- Counts ----
  // Owned plus bought copies.
  int totalObjects() const;
  // Some copy is owned or bought; setting adds (true) or removes (false) one owned copy.
  bool owned() const { return totalObjects() > 0; }
  void setOwned(bool value);
  // Every copy that can still be had is bought.
  bool buyed() const { return buyedObjects >= maximumObjects - ownedObjects; }
  // Adds (true) or removes (false) one bought copy; a bought copy adds the item's extraDays to the baby's
  // age (saving the status).
  void setBuyed(bool value);
  // Every copy is in use; a quilt: it is the room's quilt. Setting adds or removes one copy in use.
  bool selected();
  void setSelected(bool value);
  // Every copy is counted for points. Setting true inserts one copy with points and saves; false takes one
  // inserted copy back, not below 0.
  bool inserted() const { return insertedObjects >= totalObjects(); }
  void setInserted(bool value);
  // Counts one more copy as inserted when fewer are inserted than owned and bought; with `addPoints` the
  // status record's parent points grow by parentPoints, and unless `skipSave` the status is saved.
  void insert(bool addPoints, bool skipSave);
  // A consumable earns its points at once (unless skipIfConsumable) and saves the status; any other item
  // is inserted with points when not every copy is.
  void tryInsert(bool skipIfConsumable, bool skipSave);
  // Placed in a room slot: tryInsert(false, false), then one more copy in use, within 0..the total.
  void addObject();
  // Taken out of a room slot: one copy less in use, within 0..the total.
  void removeObject();
  // Uses up one copy of a consumable through the "objects" record (which saves).
  void consume();
  // A viewer shows the item now: a copy is left to show and the item suits the baby; a quilt: bought when it
  // must be, and not the room's current quilt.
  bool showed();
  // The shop sells the item now (fires beforeBuyable first).
  bool buyable();
  // The item may be given as an owned copy: it can be owned, the player has no copy, none is in use (a
  // quilt: it is not the room's quilt) and its sex suits the baby.
  bool ownable();

  // The resource path of the item's gift model: giftTransformString, else the template name of the item's
  // ConnectedTemplate without its first removeDirs parts, under dirGift, with endGift appended
  // ("objects/toys/duck" gives "gifts/toys/duck_Reg"); empty without either.
  std::string giftTransform();

  // ---- The baby ----
  // The item suits the current baby: its hair (for hair items) and its sex. A store without a "baby"
  // record counts as a boy.
  bool forBaby();
  // The item suits the baby and is its current hair (colour for an accessory, hair number for a style).
  bool hairCurrent();
  // The item is among the garments worn now (the "dressed" record).
  bool hairAccessoryCurrent();
  // The item suits the baby and its hair for these hair groups: an accessory by the baby's hair colour, a
  // style by its first hair number (an empty list suits none).
  bool canBeHair(const std::vector<CharacterHairSetup*>& setups);

 private:
  // Record lookups through the current scene root's store, cached by section. A missing record of the
  // expected type throws std::runtime_error naming the section.
  BabyStatusData& statusRecord();
  // Adds the item's parent points to the status record, with a line in the log.
  void earnPoints(BabyStatusData& status);
  RoomData& roomRecord();
  ObjectsData& objectsRecord();
  // The store's "baby" record, or null when the store holds none.
  BabyData* babyRecord();
  int clampCount(int n) const;
  // The sex test of forBaby alone.
  bool suitsSex(const BabyData* baby) const;
  engine::Ref<DataField> babyStatus_, roomData_, objectsData_;
};

}  // namespace game
