// The room's items: the descriptors of its lists in the "objects" record, the items always given and a new
// game's starter set, the restored pending gifts, the random item choice, and the saved garments put on in
// the room's first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "baby/character_dress.h"
#include "baby/character_manage_dresses.h"
#include "baby/generate_children.h"
#include "engine/physics/collider.h"
#include "objects/connected_template.h"
#include "objects/object_viewer.h"
#include "objects/swipe_action.h"
#include "room_items_fixture.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/object_viewer_info.h"
#include "state/objects_data.h"

namespace babytest {
namespace {

using game::GenerateChildren;
using game::ObjectViewerInfo;

// Starts with a comma because loadRoom splices it straight after the controller's "child" field.
// The first five fields each name a list object; "Extra" is a single item standing outside any
// list, so the test also covers descriptors reached without one.
const char* kListFields = R"(, "dressesObjects": "Dresses", "homeObjects": "Home", "gamesObjects": "Games",
  "otherObjects": "Other", "hairObjects": "Hair", "additionalObjects": ["Extra"])";

TEST_F(RoomItemsTest, roomsDescriptorsMakeTheRecordsItemListWithTheSavedCounts) {
  loadRoom(
      [](game::Data& d) {
        // These counts reach the descriptors only through the save files: loadRoom saves the store
        // after this callback, and the room's scene then reads it back. The duck is owned without
        // being bought and the lamp is bought and inserted, so the checks can tell the three
        // counts apart.
        auto* o = d.getData<game::ObjectsData>("objects");
        o->owned["duck"] = 1;
        o->buyed["lamp"] = 1;
        o->inserted["lamp"] = 1;
      },
      ", " + itemList("Dresses", {{"shirt", ""}}) + ", " + itemList("Home", {{"lamp", R"(, "coinReceived": 7)"}}) +
          ", " + itemList("Games", {{"duck", ""}}) + ", " + itemList("Other", {{"pill", R"(, "consumable": true)"}}) +
          ", " + itemList("Hair", {{"curls", ""}}) + ", " + item("Extra") +
          R"(, {"name": "Bare", "components": [{"type": "BoxCollider"}]})",
      kListFields);
  // A list entry without a descriptor is left out.
  auto* home = world().find("Home")->getComponent<game::ReorderableListBoxCollider>();
  EXPECT_EQ(recordKeys(), (std::vector<std::string>{"shirt", "lamp", "duck", "pill", "curls", "Extra"}));
  EXPECT_EQ(info("Games/duck")->ownedObjects, 1);
  EXPECT_EQ(info("Home/lamp")->buyedObjects, 1);
  EXPECT_EQ(info("Home/lamp")->insertedObjects, 1);
  // One lamp bought at a coinReceived of 7 gives 7 coins, on top of the record's free ones. The
  // duck is owned but not bought and adds nothing.
  EXPECT_EQ(objects()->buyedCoins, 7 + objects()->extraCoinsFree);
  // The record gathers the descriptors' counts when it is saved.
  info("Dresses/shirt")->setOwned(true);
  // The duck is checked along with the shirt to show that gathering the counts keeps one restored
  // at load while it picks up the one just changed.
  objects()->change();
  EXPECT_EQ(objects()->owned.get("shirt"), 1);
  EXPECT_EQ(objects()->owned.get("duck"), 1);
  // Colliders without a descriptor in a list are skipped.
  home->list.emplace_back(world().find("Bare")->getComponent<engine::BoxCollider>());
  // Home now holds two colliders, the lamp and the bare one, and one descriptor comes back.
  EXPECT_EQ(GenerateChildren::descriptors(home).size(), 1u);
  EXPECT_EQ(errors(), "");
}

// Descriptor fields of a starter candidate of a category.
std::string starter(int category) {
  // The leading comma lets item() append the text right behind the descriptor's "index" field.
  return R"(, "isGeneratedRandom": true, "swipeCathegory": )" + std::to_string(category);
}

// The empty set-up callback leaves the store as the first scene made it, which is what makes this
// a new game. The later-game test starts from an owned item instead and expects no starter set.
TEST_F(RoomItemsTest, newGameGetsTheAlwaysGivenItemsAndAStarterSet) {
  // Set before the room loads, because start-up stamps the objects record with the current time
  // and the test compares that date exactly.
  clock.setLocal(engine::DateTime::make(2024, 5, 1, 12, 0, 0, 0, engine::DateKind::Local));
  loadRoom([](game::Data&) {},
           ", " +
               itemList("Dresses", {{"bib", R"(, "giveAlways": true, "swipeCathegory": 1)"},
                                    {"frock", R"(, "giveAlways": true, "sex": 1)"},
                                    {"shirtA", starter(3)},
                                    {"shirtB", starter(3)},
                                    {"shirtC", R"(, "swipeCathegory": 3)"},
                                    {"pants", starter(4)}}) +
               ", " + itemList("Home", {{"rug", starter(7)}, {"shelf", starter(10)}}) + ", " +
               itemList("Games", {{"ball", starter(0)}, {"car", starter(0)}}) +
               R"(, {"name": "Cats", "children": [
                 {"name": "Shirts", "components": [{"type": "SwipeAction", "cathegory": 3, "generateObjects": true}]},
                 {"name": "Pants", "components": [{"type": "SwipeAction", "cathegory": 4}]},
                 {"name": "Floor", "components": [{"type": "SwipeAction", "cathegory": 7}]}]})",
           R"(, "dressesObjects": "Dresses", "homeObjects": "Home", "gamesObjects": "Games",
               "dressCathegories": ["Cats/Shirts", "Cats/Pants"], "homeCathegories": ["Cats/Floor"])");
  // Always given to a suitable baby (a boy here), without points: the copy is owned after the insert.
  EXPECT_EQ(info("Dresses/bib")->ownedObjects, 1);
  // An always-given item is owned but not counted as inserted, whereas the starter items below
  // must have equal owned and inserted counts.
  EXPECT_EQ(info("Dresses/bib")->insertedObjects, 0);
  // The frock is marked for sex 1 and the baby is a boy, so giveAlways alone does not hand it out.
  EXPECT_EQ(info("Dresses/frock")->ownedObjects, 0);
  // One starter item per eligible dress category and per home category, one game; each counted inserted.
  auto given = [&](std::vector<std::string> paths) {
    // The starter draw is not seeded here, so the test cannot name the winner. It adds up the
    // owned copies over all candidates instead: shirtA 1 and shirtB 0, or the reverse, both give
    // 1. Each candidate is also checked on its own, so one that was not drawn must have both
    // counts at zero.
    int n = 0;
    for (const auto& p : paths) {
      ObjectViewerInfo* i = info(p);
      EXPECT_EQ(i->insertedObjects, i->ownedObjects) << p;
      n += i->ownedObjects;
    }
    return n;
  };
  EXPECT_EQ(given({"Dresses/shirtA", "Dresses/shirtB"}), 1);
  EXPECT_EQ(given({"Dresses/shirtC"}), 0) << "not drawn at random";
  EXPECT_EQ(given({"Dresses/pants"}), 0) << "its category takes no part";
  // The home category needs no generateObjects flag: "Floor" lacks it and the rug is still given,
  // while "Pants" lacks it and gets nothing. The shelf stays out because no listed home category
  // has number 10.
  EXPECT_EQ(given({"Home/rug"}), 1);
  EXPECT_EQ(given({"Home/shelf"}), 0);
  EXPECT_EQ(given({"Games/ball", "Games/car"}), 1);
  EXPECT_EQ(objects()->date, engine::DateTime::make(2024, 5, 1, 12, 0, 0, 0, engine::DateKind::Local));
  EXPECT_EQ(objects()->owned.get("bib"), 1) << "the record is saved";
  EXPECT_EQ(store->getData<game::BabyStatusData>("babyStatus")->parentPoints, 0);
  EXPECT_EQ(errors(), "");
}

TEST_F(RoomItemsTest, laterGameRestoresThePendingGiftsAndOwesMissingAlwaysItems) {
  loadRoom(
      [](game::Data& d) {
        auto* o = d.getData<game::ObjectsData>("objects");
        o->owned["toy"] = 1;
        // Traced in order: "gone" has no descriptor, the first "lamp" stays and the second is a
        // duplicate, "toy" is already owned, "frock" does not suit a boy, and "bib" stays. The
        // scarf, always given but neither owned nor pending, is then appended, which leaves lamp,
        // bib, scarf.
        o->gifts = {"gone", "lamp", "lamp", "toy", "frock", "bib"};
      },
      ", " +
          itemList("Dresses", {{"bib", R"(, "giveAlways": true)"},
                               {"frock", R"(, "sex": 1)"},
                               {"hat", R"(, "giveAlways": true, "giveAsGift": false)"},
                               {"scarf", R"(, "giveAlways": true)"},
                               {"spare", starter(0)}}) +
          ", " + itemList("Home", {{"lamp", ""}, {"toy", ""}}),
      R"(, "dressesObjects": "Dresses", "homeObjects": "Home")");
  // Kept: with a descriptor, suiting the baby, not owned, once each; the record follows.
  EXPECT_EQ(pending(), (std::vector<std::string>{"lamp", "bib", "scarf"}));
  EXPECT_EQ(objects()->gifts, (std::vector<std::string>{"lamp", "bib", "scarf"}));
  EXPECT_EQ(info("Dresses/hat")->ownedObjects, 1) << "an always-given item that is not a gift is owned at once";
  // The bib is both always given and already pending, so it remains a gift still to be handed over
  // and is not queued a second time.
  EXPECT_EQ(info("Dresses/bib")->ownedObjects, 0);
  EXPECT_EQ(info("Dresses/spare")->ownedObjects, 0) << "no starter set in a later game";
  EXPECT_EQ(errors(), "");

  // The next room start finds the same pending gifts, unduplicated.
  loadRoom([](game::Data&) {},
           ", " +
               itemList("Dresses", {{"bib", R"(, "giveAlways": true)"},
                                    {"hat", R"(, "giveAlways": true, "giveAsGift": false)"},
                                    {"scarf", R"(, "giveAlways": true)"}}) +
               ", " + itemList("Home", {{"lamp", ""}}),
           R"(, "dressesObjects": "Dresses", "homeObjects": "Home")");
  // The store already exists, so loadRoom skips the first scene and only saves and reloads. It
  // also renews gc, so pending() reads the new controller's list rather than the old one's.
  EXPECT_EQ(pending(), (std::vector<std::string>{"lamp", "bib", "scarf"}));
  EXPECT_EQ(info("Dresses/hat")->ownedObjects, 1) << "the owned copy was saved";
}

TEST_F(RoomItemsTest, selectObjectDrawsAmongTheCandidatesOfTheFlagsCategoryAndSkipList) {
  // The zero count belongs to no item in this room. It keeps the start from being a new game,
  // where a starter draw could make the ball owned and so remove the only game from the draws
  // below.
  loadRoom([](game::Data& d) { d.getData<game::ObjectsData>("objects")->owned["x"] = 0; },
           ", " +
               itemList("Dresses", {{"shirt", starter(3)},
                                    {"giftShirt", R"(, "swipeCathegory": 3, "generable": false)"},
                                    {"frock", R"(, "sex": 1, "swipeCathegory": 3)"},
                                    {"socks", R"(, "swipeCathegory": 5, "generable": false, "giveAsGift": false)"}}) +
               ", " + itemList("Home", {{"rug", R"(, "maximumObjects": 2)"}, {"owned", ""}}) + ", " +
               itemList("Games", {{"ball", starter(0)}}) + ", " +
               itemList("Other", {{"pill", R"(, "testGift": false)"}}) +
               R"(, {"name": "Shirts", "components": [{"type": "SwipeAction", "cathegory": 3}]},
                  {"name": "Bare", "components": [{"type": "BoxCollider"}]})",
           R"(, "dressesObjects": "Dresses", "homeObjects": "Home", "gamesObjects": "Games", "otherObjects": "Other")");
  // Set on the descriptor after start-up, so the draw has to read the live count. This item
  // appears in none of the expected sets, not even the test mode's.
  info("Home/owned")->ownedObjects = 1;
  // A list entry without a descriptor is skipped by the draw.
  world().find("Other")->getComponent<game::ReorderableListBoxCollider>()->list.emplace_back(
      world().find("Bare")->getComponent<engine::BoxCollider>());
  const auto* shirts = world().find("Shirts")->getComponent<game::SwipeAction>();
  std::vector<engine::Ref<ObjectViewerInfo>> skip{info("Home/rug"), info("Other/pill")};
  std::vector<engine::Ref<ObjectViewerInfo>> none;
  // Seeded once for all the cases, so each case continues the random sequence of the one before.
  // Adding or moving a case changes the draws of those after it.
  gc->r = engine::Random(7);
  // Collects the distinct results of 200 draws. Comparing whole sets checks both directions: no
  // unwanted item turns up, and each of the few candidates does. A null result is recorded as
  // "(none)", so an empty candidate set can be compared the same way.
  auto draws = [&](std::function<ObjectViewerInfo*()> draw) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
      ObjectViewerInfo* d = draw();
      seen.insert(d ? d->index : "(none)");
    }
    return seen;
  };
  using Set = std::set<std::string>;
  struct Case {
    const char* what;
    std::function<ObjectViewerInfo*()> draw;
    Set expected;
  };
  // In the long overload the third flag admits the games, a null category means any category, and
  // the last flag decides whether items without isGeneratedRandom take part. With it false, only
  // the two starters, shirt and ball, remain. giftShirt qualifies although it is not generable;
  // socks, which is not a gift either, does not.
  const Case cases[] = {
      {"all lists, with all", [&] { return gc->selectObject(none); }, Set{"shirt", "giftShirt", "rug", "ball", "pill"}},
      {"skip list", [&] { return gc->selectObject(skip); }, Set{"shirt", "giftShirt", "rug", "ball"}},
      {"games only", [&] { return gc->selectObject(false, false, true, false, nullptr, nullptr, true); }, Set{"ball"}},
      {"category", [&] { return gc->selectObject(true, true, true, true, shirts, nullptr, true); },
       Set{"shirt", "giftShirt"}},
      {"random ones only", [&] { return gc->selectObject(true, true, true, true, nullptr, nullptr, false); },
       Set{"shirt", "ball"}},
      {"no candidate", [&] { return gc->selectObject(false, true, false, false, shirts, nullptr, true); },
       Set{"(none)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(draws(c.draw), c.expected) << c.what;
  // Test mode: every test gift, whatever else it is.
  gc->generateAllTheGifts = true;
  // Compared with the normal draw, the frock comes in despite its sex and the socks despite their
  // flags, while the pill drops out because its testGift is false.
  EXPECT_EQ(draws([&] { return gc->selectObject(none); }),
            (Set{"shirt", "giftShirt", "frock", "socks", "rug", "ball"}));
  // The same seed draws the same items.
  gc->generateAllTheGifts = false;
  // Reseeds on each call, so both runs start from the same state. They can match only because
  // drawing an item does not change its counts or the candidates. The result is used without a
  // null check, since this set-up always has candidates.
  auto sequence = [&] {
    gc->r = engine::Random(11);
    std::vector<std::string> s;
    for (int i = 0; i < 20; ++i) s.push_back(gc->selectObject(none)->index);
    return s;
  };
  EXPECT_EQ(sequence(), sequence());
}

// The baby's garment manager and the wardrobe the room holds.
class RoomGarmentsTest : public RoomItemsTest {
 protected:
  // Runs after the base set-up because it replaces the plain "Kid" written there with one that has
  // a garment manager. Bib gets dress part 5 while Hat and Cap share part 3, which makes those two
  // compete for one slot.
  void SetUp() override {
    RoomItemsTest::SetUp();
    writeResource("Kid", R"({"object": {"name": "Kid", "components": [{"type": "CharacterManageDresses"}]}})");
    for (const char* g : {"Bib", "Hat", "Cap"})
      writeResource(std::string("garments/") + g,
                    std::string(R"({"object": {"name": ")") + g +
                        R"(", "components": [{"type": "CharacterDress", "dressParts": [)" + (g[0] == 'B' ? "5" : "3") +
                        R"(]}]}})");
  }
  // The key is the lower-case index used in the saved records, and the template gives the object
  // name that worn() returns. This is why the tests expect "hat" in the record but "Hat" on the
  // baby.
  static std::string garment(const std::string& key, const std::string& templ) {
    return R"({"name": ")" + key + R"(", "components": [{"type": "BoxCollider"},
      {"type": "ConnectedTemplate", "templateName": "garments/)" +
           templ + R"("},
      {"type": "ObjectViewerInfo", "index": ")" +
           key + R"(", "parentPoints": 10}]})";
  }
  void loadDressedRoom(const std::function<void(game::Data&)>& setUp) {
    // The wardrobe's second holder is inactive; its garments count as well.
    loadRoom(setUp,
             R"(, {"name": "Wardrobe", "components": [{"type": "ReorderableListBoxCollider",
        "list": ["Wardrobe/bib", "Wardrobe/Drawer/hat", "Wardrobe/Drawer/cap"]}],
      "children": [)" +
                 garment("bib", "Bib") + R"(, {"name": "Drawer", "active": false, "children": [)" +
                 garment("hat", "Hat") + ", " + garment("cap", "Cap") + "]}]}",
             R"(, "dressesObjects": "Wardrobe", "baseDresses": ["Wardrobe", "Wardrobe/Drawer"])");
    // Fetched again after each load, because the reloaded room has a new baby and the old pointer
    // would be stale.
    manager = gc->baby->getComponent<game::CharacterManageDresses>();
    ASSERT_NE(manager, nullptr);
  }
  std::vector<std::string> worn() const {
    std::vector<std::string> names;
    for (const auto& d : manager->dresses)
      if (d) names.push_back(d->object().name());
    return names;
  }
  game::CharacterManageDresses::DressingData* dressed() {
    return store->getData<game::CharacterManageDresses::DressingData>("dressed");
  }
  game::CharacterManageDresses* manager = nullptr;
};

TEST_F(RoomGarmentsTest, savedGarmentsAreWornFromTheFirstFrameAndAfterAReload) {
  // The hat is owned and already inserted, the bib only owned. Putting both on therefore adds 10
  // points for the bib and none for the hat, which gives the total of 10 below.
  loadDressedRoom([](game::Data& d) {
    auto* o = d.getData<game::ObjectsData>("objects");
    o->owned["bib"] = 1;
    o->owned["hat"] = 1;
    o->inserted["hat"] = 1;
    d.getData<game::CharacterManageDresses::DressingData>("dressed")->dresses = {"hat", "gone", "bib"};
  });
  EXPECT_TRUE(worn().empty()) << "nothing before the first frame";
  world().step(0.1);
  EXPECT_EQ(worn(), (std::vector<std::string>{"Hat", "Bib"}));
  EXPECT_EQ(dressed()->dresses, (std::vector<std::string>{"hat", "bib"})) << "the unknown garment is dropped";
  EXPECT_EQ(info("Wardrobe/Drawer/hat")->selectedObjects, 1);
  EXPECT_EQ(info("Wardrobe/bib")->selectedObjects, 1);
  // Counted as inserted with its points once: the bib had not been.
  EXPECT_EQ(info("Wardrobe/bib")->insertedObjects, 1);
  EXPECT_EQ(store->getData<game::BabyStatusData>("babyStatus")->parentPoints, 10);
  world().step(0.1);
  EXPECT_EQ(worn().size(), 2u) << "put on once";

  // Another garment of the hat's slot replaces it; the room again shows what was saved.
  ObjectViewerInfo* cap = info("Wardrobe/Drawer/cap");
  // The cap takes the hat's part 3, so the hat leaves and the cap goes to the end: hat, bib
  // becomes bib, cap.
  manager->addDress(cap->getComponent<game::ConnectedTemplate>(), cap);
  EXPECT_EQ(dressed()->dresses, (std::vector<std::string>{"bib", "cap"}));
  // The empty callback changes nothing, but loadRoom still saves the whole store first, and that
  // carries the new garment list into the next room.
  loadDressedRoom([](game::Data&) {});
  world().step(0.1);
  EXPECT_EQ(worn(), (std::vector<std::string>{"Bib", "Cap"}));
  EXPECT_EQ(store->getData<game::BabyStatusData>("babyStatus")->parentPoints, 10) << "no points twice";
  int lines = 0;
  for (const auto& l : log.lines()) lines += l.text == "baby: wearing Bib, Cap";
  // The log is not cleared between the two rooms, so the line may come from the change of garment
  // as well as from the reload. Only its presence is required.
  EXPECT_GE(lines, 1);
  EXPECT_EQ(errors(), "");
}

// The room as shipped: its wardrobe holds garments, and the saved ones are worn again.
class ShippedWardrobeTest : public testing_support::WorldFixture {
 protected:
  void SetUp() override { useShippedScene("stanzetta"); }
};

TEST_F(ShippedWardrobeTest, roomBabyWearsTheSavedGarments) {
  // A scene with nothing but the store, so that the garments can be saved before the shipped room
  // is loaded and reads them.
  loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "seed"}]}]})", "Seed");
  auto* dressed = game::SwapScene::GetData()->getData<game::CharacterManageDresses::DressingData>("dressed");
  ASSERT_NE(dressed, nullptr);
  dressed->dresses = {"hat", "bib"};
  // Must come before the room loads: without this save the room would not find the two garments.
  dressed->change();
  // The second visit writes nothing new, so it shows that wearing the garments once leaves the
  // saved list intact.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    // Makes the count below cover a single visit; otherwise the second pass would also find the
    // first one's line and count 2.
    log.clear();
    ASSERT_TRUE(world().loadScene("stanzetta"));
    world().step(0.1);
    auto* manager = world().find("stanzetta/Baby")->getComponent<game::CharacterManageDresses>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->dresses.size(), 2u);
    EXPECT_EQ(manager->dresses[0]->object().name(), "Hat");
    int lines = 0;
    for (const auto& l : log.lines()) {
      lines += l.text == "baby: wearing Hat, Bib";
      EXPECT_NE(l.level, engine::LogLevel::Warning) << l.text;
    }
    EXPECT_EQ(lines, 1);
  }
}

}  // namespace
}  // namespace babytest
