// The item descriptor's counts: every read and every write of the counts, for situations from a new item to
// counts beyond the copy limit (as a file may hold them), for ordinary and consumable items.
#include <gtest/gtest.h>

#include "item_fixture.h"
#include "objects/room_data.h"

namespace {

using game::ObjectViewerInfo;
using testing_support::ObjectViewerInfoTest;

// One row of the table: five starting counts, the answers expected from the reads, and the count
// expected after each write. The rows are filled by position, so a field added or moved here
// shifts every value after it, and the table must change with it.
struct Situation {
  const char* what;
  int maximum, owned, bought, inserted, selected;
  bool consumable;
  // Reads.
  bool isOwned, isBought, isSelected, isInserted, isOwnable, isShowed, isBuyable;
  // Writes, each from the situation: the count it leaves.
  int ownedUp, ownedDown, boughtUp, boughtDown, selectedUp, selectedDown, insertedUp, insertedDown;
  // For an ordinary item addObject is held to the copies had, setSelected to maximumObjects. With
  // one copy of two had and in use, setSelected(true) leaves 2 but addObject leaves 1; with a
  // maximum of 1, 3 copies had and 4 in use, setSelected(true) leaves 1 and addObject 3.
  int selectedAfterAdd, insertedAfterAdd, selectedAfterRemove;
  // A consumable earns either way, yet setInserted(true) raises its inserted count to 1 while
  // addObject leaves it at 0.
  bool insertEarns, addEarns;  // inserting (setInserted(true)) and placing earn the item's points
};

// Columns: maximum, owned, bought, inserted, selected, consumable | owned, buyed, selected, inserted, ownable,
// showed, buyable | owned +1 -1, bought +1 -1, selected +1 -1, inserted +1 -1 | selected and inserted after
// addObject, selected after removeObject | points for inserting, for placing.
// clang-format off
const Situation kSituations[] = {
    {"nothing yet",
     1, 0, 0, 0, 0, false,  false, false, true,  true,  true,  false, true,
     1, 0,  1, 0,  1, 0,  0, 0,  0, 0, 0,  false, false},
    {"one owned and counted",
     1, 1, 0, 1, 0, false,  true,  true,  false, true,  false, true,  false,
     1, 0,  1, 0,  1, 0,  1, 0,  1, 1, 0,  false, false},
    {"one owned of two, placed, not counted",
     2, 1, 0, 0, 1, false,  true,  false, true,  false, false, false, true,
     2, 0,  1, 0,  2, 0,  1, 0,  1, 1, 0,  true,  true},
    {"both copies bought, one in use",
     2, 0, 2, 2, 1, false,  true,  true,  false, true,  false, true,  false,
     1, 0,  2, 1,  2, 0,  2, 1,  2, 2, 0,  false, false},
    {"a consumable with three bought",
     1, 0, 3, 0, 0, true,   true,  true,  false, false, false, true,  true,
     1, -1, 4, 2,  1, -1, 1, 0,  1, 0, 0,  true,  true},
    {"counts beyond the limit",
     1, 2, 1, 5, 4, false,  true,  true,  true,  true,  false, false, false,
     1, 1,  1, 0,  1, 1,  5, 4,  3, 5, 3,  false, false},
};
// clang-format on

TEST_F(ObjectViewerInfoTest, everyReadAndWriteOfTheCounts) {
  loadItem(R"(, "parentPoints": 7)");
  // The baby's sex is fixed because ownable, showed and buyable are false for an item that does
  // not suit the baby.
  baby->male = true;
  for (const Situation& c : kSituations) {
    SCOPED_TRACE(c.what);
    // Writes the fields directly, since the setters would not keep counts beyond the limit: with a
    // maximum of 1, setOwned(true) turns 2 owned copies into 1. Clearing parentPoints lets the
    // checks below see a single award.
    auto reset = [&] {
      info->maximumObjects = c.maximum;
      info->ownedObjects = c.owned;
      info->buyedObjects = c.bought;
      info->insertedObjects = c.inserted;
      info->selectedObjects = c.selected;
      info->consumable = c.consumable;
      status->parentPoints = 0;
    };
    reset();
    EXPECT_EQ(info->totalObjects(), c.owned + c.bought);
    EXPECT_EQ(info->owned(), c.isOwned);
    EXPECT_EQ(info->buyed(), c.isBought);
    EXPECT_EQ(info->selected(), c.isSelected);
    EXPECT_EQ(info->inserted(), c.isInserted);
    EXPECT_EQ(info->ownable(), c.isOwnable);
    EXPECT_EQ(info->showed(), c.isShowed);
    EXPECT_EQ(info->buyable(), c.isBuyable);

    struct Write {
      const char* name;
      std::function<void()> act;
      // Names the count to check after the call. addObject is listed twice because it can change
      // both selected and inserted, and an entry checks only one.
      int ObjectViewerInfo::*count;
      int expected;
    } writes[] = {
        {"owned = true", [&] { info->setOwned(true); }, &ObjectViewerInfo::ownedObjects, c.ownedUp},
        {"owned = false", [&] { info->setOwned(false); }, &ObjectViewerInfo::ownedObjects, c.ownedDown},
        {"buyed = true", [&] { info->setBuyed(true); }, &ObjectViewerInfo::buyedObjects, c.boughtUp},
        {"buyed = false", [&] { info->setBuyed(false); }, &ObjectViewerInfo::buyedObjects, c.boughtDown},
        {"selected = true", [&] { info->setSelected(true); }, &ObjectViewerInfo::selectedObjects, c.selectedUp},
        {"selected = false", [&] { info->setSelected(false); }, &ObjectViewerInfo::selectedObjects, c.selectedDown},
        {"inserted = true", [&] { info->setInserted(true); }, &ObjectViewerInfo::insertedObjects, c.insertedUp},
        {"inserted = false", [&] { info->setInserted(false); }, &ObjectViewerInfo::insertedObjects, c.insertedDown},
        {"addObject", [&] { info->addObject(); }, &ObjectViewerInfo::selectedObjects, c.selectedAfterAdd},
        {"addObject", [&] { info->addObject(); }, &ObjectViewerInfo::insertedObjects, c.insertedAfterAdd},
        {"removeObject", [&] { info->removeObject(); }, &ObjectViewerInfo::selectedObjects, c.selectedAfterRemove},
    };
    // Each write starts from the row's own counts. Without the reset, "owned = false" in the row
    // with one copy of two would start from the 2 left by "owned = true" and end at 1, not 0.
    for (const Write& w : writes) {
      reset();
      w.act();
      EXPECT_EQ(info->*w.count, w.expected) << w.name;
    }
    // With both copies bought, 2 of 2 are already inserted, so neither call earns anything; with
    // one copy placed but not counted, both earn the 7.
    reset();
    info->setInserted(true);
    EXPECT_EQ(status->parentPoints, c.insertEarns ? 7 : 0) << "inserted = true";
    reset();
    info->addObject();
    EXPECT_EQ(status->parentPoints, c.addEarns ? 7 : 0) << "addObject";
  }
}

TEST_F(ObjectViewerInfoTest, ownableWithoutACopy) {
  ASSERT_NO_FATAL_FAILURE(loadItemForABoysRoom());
  using Sex = ObjectViewerInfo::Sex;
  // The defaults describe an item that may be owned, suits either sex and has no copies, so a case
  // names only what differs. Designated initializers must follow the order of these fields.
  struct Case {
    const char* what;
    bool canBeOwned = true;
    Sex sex = Sex::Both;
    bool quilt = false;
    int quiltNumber = 0, owned = 0, selected = 0;
    bool ownable;
  } cases[] = {
      {.what = "an item nobody has", .ownable = true},
      {.what = "one copy owned", .owned = 1, .ownable = false},
      {.what = "not to be owned", .canBeOwned = false, .ownable = false},
      {.what = "for girls, the baby a boy", .sex = Sex::Female, .ownable = false},
      {.what = "a copy in use though none is had", .selected = 1, .ownable = false},
      {.what = "a quilt", .quilt = true, .quiltNumber = 5, .ownable = true},
      {.what = "the room's quilt", .quilt = true, .quiltNumber = 2, .ownable = false},
  };
  // Every field the cases vary is written on each pass, so nothing carries over. The two quilt
  // cases differ only in number: 5 is not the room's quilt and can be owned, 2 is and cannot.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    info->canBeOwned = c.canBeOwned;
    info->sex = c.sex;
    info->quiltMode = c.quilt;
    info->quiltNumber = c.quiltNumber;
    info->ownedObjects = c.owned;
    info->buyedObjects = 0;
    info->selectedObjects = c.selected;
    EXPECT_EQ(info->ownable(), c.ownable);
  }
}

}  // namespace
