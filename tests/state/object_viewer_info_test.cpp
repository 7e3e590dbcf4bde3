// The item descriptor: its counts and their limits, the parent points that inserting a copy earns, the
// baby it suits and its quilt choice, over the game's save store.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "baby/character_generate_child.h"
#include "baby/character_hair_setup.h"
#include "baby/character_manage_dresses.h"
#include "item_fixture.h"
#include "objects/room_data.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/object_viewer_info.h"
#include "state/objects_data.h"

namespace {

using game::ObjectViewerInfo;
using testing_support::ObjectViewerInfoTest;

TEST_F(ObjectViewerInfoTest, countsAndTheirLimits) {
  loadItem();
  // Owned and bought copies share one limit. With a maximum of 2 and one owned, one can still be
  // bought, so buyed is false; with a maximum of 1 and that one owned, none is left to buy, so
  // buyed is true with nothing bought.
  struct Case {
    int maximum, owned, bought;
    bool consumable;
    bool isOwned, isBought;
  };
  // `buyed`: every copy that can still be had is bought.
  for (Case c : {Case{1, 1, 0, false, true, true}, Case{2, 1, 0, false, true, false}, Case{2, 0, 2, false, true, true},
                 Case{1, 0, 0, false, false, false}, Case{1, 0, 3, true, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.maximum << " " << c.owned << " " << c.bought);
    info->maximumObjects = c.maximum;
    info->ownedObjects = c.owned;
    info->buyedObjects = c.bought;
    info->consumable = c.consumable;
    EXPECT_EQ(info->totalObjects(), c.owned + c.bought);
    EXPECT_EQ(info->owned(), c.isOwned);
    EXPECT_EQ(info->buyed(), c.isBought);
  }
  // A non-consumable item stays within 0..maximumObjects; a consumable does not.
  for (bool consumable : {false, true}) {
    SCOPED_TRACE(consumable);
    info->consumable = consumable;
    info->maximumObjects = 1;
    // Both passes use the same item, so the counts the first one leaves are cleared here.
    info->ownedObjects = info->buyedObjects = info->selectedObjects = 0;
    info->setOwned(true);
    info->setOwned(true);
    EXPECT_EQ(info->ownedObjects, consumable ? 2 : 1);
    info->setSelected(false);
    EXPECT_EQ(info->selectedObjects, consumable ? -1 : 0);
    info->setSelected(true);
    info->setSelected(true);
    // The same result by two paths: the ordinary item goes 0, 1 and stops at its limit of 1, while
    // the consumable climbs from -1 through 0 to 1.
    EXPECT_EQ(info->selectedObjects, consumable ? 1 : 1);
    // The ordinary item has one copy and one in use. The consumable has two copies and only one in
    // use, so it does not count as selected.
    EXPECT_EQ(info->selected(), !consumable) << "in use while every copy is";
  }
}

TEST_F(ObjectViewerInfoTest, insertingEarnsThePointsOncePerCopy) {
  loadItem(R"(, "parentPoints": 40)");
  status->parentPoints = 100;
  // One copy had and none inserted leaves exactly one insertion that can earn points.
  info->ownedObjects = 1;
  int saves = counter.saves;
  // Counts the copy, adds 40 to the 100 points already there and saves the status.
  info->insert(true, false);
  EXPECT_EQ(info->insertedObjects, 1);
  EXPECT_EQ(status->parentPoints, 140);
  EXPECT_GT(counter.saves, saves) << "the status is saved";
  saves = counter.saves;
  info->insert(true, false);  // every copy is inserted: nothing
  info->tryInsert(false, false);
  EXPECT_EQ(info->insertedObjects, 1);
  EXPECT_EQ(status->parentPoints, 140);
  EXPECT_EQ(counter.saves, saves);
  // A second copy, counted without points and without saving.
  info->maximumObjects = 2;
  // One owned and one bought make two copies with one inserted, so there is room for a second
  // insertion.
  info->buyedObjects = 1;
  info->insert(false, true);
  EXPECT_EQ(info->insertedObjects, 2);
  EXPECT_EQ(status->parentPoints, 140);
  EXPECT_EQ(counter.saves, saves);
}

TEST_F(ObjectViewerInfoTest, consumableEarnsItsPointsEveryTime) {
  loadItem(R"(, "parentPoints": 5, "consumable": true)");
  info->buyedObjects = 3;
  int saves = counter.saves;
  // The consumable path adds the points and saves but leaves insertedObjects at 0, so no copy
  // limit ever stops the next award: two calls give 2 * 5 = 10.
  info->tryInsert(false, true);
  EXPECT_GT(counter.saves, saves) << "saved whatever skipSave says";
  saves = counter.saves;
  info->tryInsert(false, true);
  EXPECT_GT(counter.saves, saves);
  EXPECT_EQ(status->parentPoints, 10);
  EXPECT_EQ(info->insertedObjects, 0);
  // Skipped as a consumable: counted as a copy instead.
  saves = counter.saves;
  // With the first argument true the item takes the ordinary path: the copy is counted, the points
  // rise from 10 to 15, and this time the request to skip the save is honoured.
  info->tryInsert(true, true);
  EXPECT_EQ(info->insertedObjects, 1);
  EXPECT_EQ(status->parentPoints, 15);
  EXPECT_EQ(counter.saves, saves);
}

TEST_F(ObjectViewerInfoTest, missingRecordIsAnErrorAndChangesNoCount) {
  // Two different failures: "nowhere" names no section of the store, while "baby" names one that
  // exists but holds a record of another type.
  loadItem(R"(, "babyStatusDataString": "nowhere", "roomDataString": "baby", "quiltMode": true)");
  info->ownedObjects = 1;
  EXPECT_THROW(info->insert(true, false), std::runtime_error);
  // The lookup must fail before the count is raised. Otherwise the copy would be marked as
  // inserted without its points, and a later attempt would find nothing left to insert.
  EXPECT_EQ(info->insertedObjects, 0);
  // The consumable path needs the status record as well, so it fails in the same way.
  info->consumable = true;
  EXPECT_THROW(info->tryInsert(false, false), std::runtime_error);
  EXPECT_THROW(info->selected(), std::runtime_error) << "the section \"baby\" holds no room record";
  info->consumable = false;
  info->insert(false, true);  // needs no record
  EXPECT_EQ(info->insertedObjects, 1);
}

TEST_F(ObjectViewerInfoTest, quiltIsSelectedWhenItIsTheRoomsQuilt) {
  loadItem(R"(, "quiltMode": true, "quiltNumber": 3)");
  auto* room = store->getData<game::RoomData>("room");
  ASSERT_NE(room, nullptr);
  room->quiltNumber = 3;
  EXPECT_TRUE(info->selected());
  room->quiltNumber = 2;
  // A count that could not be mistaken for none in use; only the room's quilt number, 2 against
  // the item's 3, decides the answer.
  info->selectedObjects = 5;
  EXPECT_FALSE(info->selected()) << "the copies in use do not count for a quilt";
}

TEST_F(ObjectViewerInfoTest, suitsTheBabyBySexAndHair) {
  loadItem();
  using Sex = ObjectViewerInfo::Sex;
  struct Case {
    Sex sex;
    bool boy, suits;
  };
  for (Case c : {Case{Sex::Both, true, true}, Case{Sex::Both, false, true}, Case{Sex::Male, true, true},
                 Case{Sex::Male, false, false}, Case{Sex::Female, true, false}, Case{Sex::Female, false, true}}) {
    info->sex = c.sex;
    baby->male = c.boy;
    EXPECT_EQ(info->forBaby(), c.suits) << static_cast<int>(c.sex) << " " << c.boy;
  }
  // A hair accessory: by the colour of the baby's hair.
  baby->male = false;
  baby->hairNumber = 3;
  // The lists below are built from the colour the baby really has, so the test does not depend on
  // which colour hair number 3 stands for.
  const int colour = baby->HairColor();
  ASSERT_GE(colour, 0);
  info->sex = Sex::Female;
  // For an accessory, hairList holds hair colours; once hairAdditive is off, it holds hair
  // numbers.
  info->hairAdditive = true;
  info->hairList = {colour};
  EXPECT_TRUE(info->forBaby());
  EXPECT_TRUE(info->hairCurrent());
  info->hairList = {colour + 1};
  EXPECT_FALSE(info->forBaby());
  EXPECT_FALSE(info->hairCurrent());
  // A hair style: by the baby's hair number within the style's hair group.
  auto* group = world().find("Item")->getComponent<game::CharacterHairSetup>();
  info->hairAdditive = false;
  info->hairSetup = group;
  // Styles are compared with the normalized number, not with the raw hairNumber set above.
  const int hair = game::CharacterGenerateChild::normalizedHairNumber(*baby);
  // The group lacks the baby's hair although hairList has it. Both answers are false, so a
  // matching style number alone is not enough for hairCurrent.
  group->hairColors = {hair + 1};
  info->hairList = {hair};
  EXPECT_FALSE(info->forBaby()) << "not in the group";
  EXPECT_FALSE(info->hairCurrent());
  group->hairColors = {hair, hair + 1};
  EXPECT_TRUE(info->forBaby());
  EXPECT_TRUE(info->hairCurrent());
  // The group holds hair and hair + 1, so the style still suits the baby, but its own number is
  // hair + 1 and the baby wears hair.
  info->hairList = {hair + 1};
  EXPECT_TRUE(info->forBaby());
  EXPECT_FALSE(info->hairCurrent()) << "another style of the group";
  // The hair matches again here, which leaves the sex as the only reason for the refusal.
  info->sex = Sex::Male;
  info->hairList = {hair};
  EXPECT_FALSE(info->hairCurrent()) << "a boy's style on a girl";
}

TEST_F(ObjectViewerInfoTest, withoutABabyRecordTheBabyCountsAsABoy) {
  // Loads the scene without the store's root, so store, status and baby stay null and only info
  // may be used.
  loadItem(R"(, "sex": 0)", false);
  EXPECT_TRUE(info->forBaby());
  info->sex = ObjectViewerInfo::Sex::Female;
  EXPECT_FALSE(info->forBaby());
  // Sex::Both takes the sex out of the question, so the refusal must come from the hair, whatever
  // colours the list offers.
  info->sex = ObjectViewerInfo::Sex::Both;
  info->hairAdditive = true;
  info->hairList = {0, 1, 2, 3};
  EXPECT_FALSE(info->forBaby()) << "no hair to match";
}

TEST_F(ObjectViewerInfoTest, whatTheShopSellsAndTheViewersShow) {
  ASSERT_NO_FATAL_FAILURE(loadItemForABoysRoom());
  using Sex = ObjectViewerInfo::Sex;
  // Many cases pair up so that one field explains the result. "none yet" and "not for sale" have
  // the same counts, a maximum of 2 and no copies, and differ only in canBeBuyed. forceAvoidBuy
  // wins over alwaysBuyable, which in turn wins over both canBeBuyed and the copy limit.
  struct Case {
    const char* what;
    int maximum, owned, bought, selected;
    bool consumable = false;
    Sex sex = Sex::Both;
    bool forceAvoidBuy = false, alwaysBuyable = false, canBeBuyed = true;
    bool quilt = false, buyableQuilt = false;
    int quiltNumber = 0;
    bool buyable, showed;
  } cases[] = {
      {.what = "one copy owned",
       .maximum = 1,
       .owned = 1,
       .bought = 0,
       .selected = 0,
       .buyable = false,
       .showed = true},
      {.what = "one copy owned and in use",
       .maximum = 1,
       .owned = 1,
       .bought = 0,
       .selected = 1,
       .buyable = false,
       .showed = false},
      {.what = "none yet", .maximum = 2, .owned = 0, .bought = 0, .selected = 0, .buyable = true, .showed = false},
      {.what = "one of two bought",
       .maximum = 2,
       .owned = 0,
       .bought = 1,
       .selected = 0,
       .buyable = true,
       .showed = true},
      {.what = "a consumable has no copy limit",
       .maximum = 1,
       .owned = 0,
       .bought = 3,
       .selected = 0,
       .consumable = true,
       .buyable = true,
       .showed = true},
      {.what = "for girls, shown to a boy",
       .maximum = 2,
       .owned = 1,
       .bought = 0,
       .selected = 0,
       .sex = Sex::Female,
       .buyable = false,
       .showed = false},
      {.what = "barred from sale",
       .maximum = 2,
       .owned = 0,
       .bought = 0,
       .selected = 0,
       .forceAvoidBuy = true,
       .alwaysBuyable = true,
       .buyable = false,
       .showed = false},
      {.what = "always for sale",
       .maximum = 1,
       .owned = 1,
       .bought = 0,
       .selected = 0,
       .alwaysBuyable = true,
       .canBeBuyed = false,
       .buyable = true,
       .showed = true},
      {.what = "not for sale",
       .maximum = 2,
       .owned = 0,
       .bought = 0,
       .selected = 0,
       .canBeBuyed = false,
       .buyable = false,
       .showed = false},
      {.what = "a quilt to buy, not bought",
       .maximum = 1,
       .owned = 0,
       .bought = 0,
       .selected = 0,
       .quilt = true,
       .buyableQuilt = true,
       .quiltNumber = 5,
       .buyable = true,
       .showed = false},
      {.what = "a quilt to buy, bought",
       .maximum = 1,
       .owned = 0,
       .bought = 1,
       .selected = 0,
       .quilt = true,
       .buyableQuilt = true,
       .quiltNumber = 5,
       .buyable = false,
       .showed = true},
      {.what = "a free quilt",
       .maximum = 1,
       .owned = 0,
       .bought = 0,
       .selected = 0,
       .quilt = true,
       .quiltNumber = 5,
       .buyable = false,
       .showed = true},
      {.what = "the room's quilt",
       .maximum = 1,
       .owned = 1,
       .bought = 0,
       .selected = 0,
       .quilt = true,
       .quiltNumber = 2,
       .buyable = false,
       .showed = false},
  };
  // All cases share one item, so each pass writes every field that any case changes. A field added
  // to Case must be written here too, or it has no effect.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    info->maximumObjects = c.maximum;
    info->ownedObjects = c.owned;
    info->buyedObjects = c.bought;
    info->selectedObjects = c.selected;
    info->consumable = c.consumable;
    info->sex = c.sex;
    info->forceAvoidBuy = c.forceAvoidBuy;
    info->alwaysBuyable = c.alwaysBuyable;
    info->canBeBuyed = c.canBeBuyed;
    // In quilt mode the room's quilt number, 2, matters. Quilt 5 is shown if it is free or bought;
    // quilt 2 is already on the bed and is not shown, even with a copy owned.
    info->quiltMode = c.quilt;
    info->buyableQuilt = c.buyableQuilt;
    info->quiltNumber = c.quiltNumber;
    EXPECT_EQ(info->buyable(), c.buyable);
    // An ordinary item is shown while it suits the baby and has a copy that is not in use: one
    // owned is shown, one owned and in use is not.
    EXPECT_EQ(info->showed(), c.showed);
  }
}

TEST_F(ObjectViewerInfoTest, buyingAddsDaysAndPlacingCountsCopiesInUse) {
  loadItem(R"(, "maximumObjects": 2, "extraDays": 3, "parentPoints": 10)");
  // Starts at 1 and not 0, to show that a purchase adds its days to those already there: 1 + 3 =
  // 4.
  status->extraDays = 1;
  int saves = counter.saves;
  info->setBuyed(true);
  EXPECT_EQ(info->buyedObjects, 1);
  EXPECT_EQ(status->extraDays, 4);
  EXPECT_GT(counter.saves, saves);
  info->setBuyed(true);
  info->setBuyed(true);  // beyond the copy limit
  EXPECT_EQ(info->buyedObjects, 2);
  info->setBuyed(false);  // taking a copy back adds no age
  EXPECT_EQ(info->buyedObjects, 1);
  // Three calls with true add 3 days each, 1 + 9 = 10, including the one that left the count at
  // its limit of 2.
  EXPECT_EQ(status->extraDays, 10);

  // Cleared so that the points of placing can be read alone. One bought copy is left at this
  // point, which allows one placement and one award of 10.
  status->parentPoints = 0;
  info->addObject();
  info->addObject();  // one copy: one in use at most, its points once
  EXPECT_EQ(info->selectedObjects, 1);
  EXPECT_EQ(status->parentPoints, 10);
  info->removeObject();
  // The second removal finds nothing in use and leaves the count at 0 instead of taking it below.
  info->removeObject();
  EXPECT_EQ(info->selectedObjects, 0);
}

TEST_F(ObjectViewerInfoTest, consumingUsesUpOneBoughtCopyOfTheRecord) {
  loadItem(R"(, "consumable": true)");
  auto* objects = store->getData<game::ObjectsData>("objects");
  ASSERT_NE(objects, nullptr);
  // "duck" is the index the fixture gives the item, and the record keeps its quantities by that
  // index. Setting the field on the item does not fill the record, so both start at 3 by hand, and
  // consume must lower both to 2.
  objects->consumeObjects["duck"] = 3;
  info->buyedObjects = 3;
  info->consume();
  EXPECT_EQ(info->buyedObjects, 2);
  EXPECT_EQ(objects->getConsumableObjectQuantity("duck"), 2);
}

TEST_F(ObjectViewerInfoTest, hairAccessoriesAndStylesForHairGroups) {
  loadItem(R"(, "hairAdditive": true)");
  auto* dressed = store->getData<game::CharacterManageDresses::DressingData>("dressed");
  ASSERT_NE(dressed, nullptr);
  // The item counts as worn when its index, "duck", is among the dresses, whatever else is worn
  // with it.
  dressed->dresses = {"bow", "duck"};
  EXPECT_TRUE(info->hairAccessoryCurrent());
  dressed->dresses = {"bow"};
  EXPECT_FALSE(info->hairAccessoryCurrent());

  baby->male = true;
  baby->hairNumber = 3;
  const int colour = baby->HairColor();
  info->hairList = {colour};
  // The empty list of groups shows that an accessory does not need one.
  EXPECT_TRUE(info->canBeHair({}));  // an accessory: by the baby's hair colour alone
  info->hairList = {colour + 1};
  EXPECT_FALSE(info->canBeHair({}));

  auto* group = world().find("Item")->getComponent<game::CharacterHairSetup>();
  // The numbers are chosen so that order matters: 8 is in the group and 1 is not, so {8, 1} passes
  // while {1, 8} fails.
  group->hairColors = {7, 8};
  info->hairAdditive = false;
  info->hairList = {8, 1};
  // The null entry comes first, so it must be passed over for the real group behind it to be
  // found.
  EXPECT_TRUE(info->canBeHair({nullptr, group}));  // a style: its first hair number is in some group
  info->hairList = {1, 8};
  EXPECT_FALSE(info->canBeHair({group}));
  // Without a first number there is nothing to look up, so the answer is false and no element may
  // be read.
  info->hairList = {};
  EXPECT_FALSE(info->canBeHair({group}));
  // 8 is in the group, so the style would pass by its hair; only the sex, female for a boy, rules
  // it out.
  info->hairList = {8};
  info->sex = ObjectViewerInfo::Sex::Female;
  EXPECT_FALSE(info->canBeHair({group})) << "not for this baby";
}

}  // namespace
