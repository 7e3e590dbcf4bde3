// Room slots: previews while an item hovers, placing and removing with their messages and counts, the filled
// state shared with overlapping slots, the remove area, the games area, and the "room" record that keeps
// what stands in the slots across a reload.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "baby/character_base.h"
#include "baby/character_dress.h"
#include "baby/character_manage_dresses.h"
#include "baby/generate_children.h"
#include "care/game_toy.h"
#include "care/quilt_state.h"
#include "engine/audio/audio_source.h"
#include "objects/connected_template.h"
#include "objects/drop_area.h"
#include "objects/object_owner_collection.h"
#include "objects/object_viewer.h"
#include "objects/room_data.h"
#include "objects/slot_positioning.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/object_viewer_info.h"
#include "support/world_fixture.h"

namespace {

// Counts the slot messages an object receives, by object name and message.
std::map<std::string, int>& heard() {
  // The map lives inside the function, so it is built on first use and outlives each test. SetUp
  // and TearDown both clear it, otherwise counts would carry over into the next test.
  static std::map<std::string, int> m;
  return m;
}

// Each template written in SetUp holds exactly one Probe, and the items in the box hold none. That
// makes it usable for two things: logging messages into heard(), and letting shown() count copies.
class Probe : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // The strings registered here are the message names. Renaming one without the other would leave
  // the counts in heard() at zero.
  static void describe(engine::TypeBuilder<Probe>& b) {
    b.method("instantiated", &Probe::instantiated).method("deleted", &Probe::deleted);
  }
  void instantiated() { ++heard()[object().name() + " instantiated"]; }
  void deleted() { ++heard()[object().name() + " deleted"]; }
};

// A toy that records the calls of the games area and may route it to a slot.
class TestToy : public game::Game {
 public:
  using Base = game::Game;
  // Registered as a field like any other, although the test sets it directly on the component.
  static void describe(engine::TypeBuilder<TestToy>& b) { b.field("route", &TestToy::route); }
  engine::Ref<game::SlotPositioning> route;
  std::string calls;
  // Hands the route over only when one is set, so a toy without a route leaves the area's own
  // field as it was. The calls are logged with a trailing space, which the expected strings have
  // to include.
  void init(game::SlotPositioningGames* slot) override {
    calls += "init ";
    if (route) slot->slotPositioningRoute = route;
  }
  void start(game::SlotPositioningGames*) override { calls += "start "; }
  void stop(game::SlotPositioningGames*) override { calls += "stop "; }
};

// Builds an item whose template name is "room/" plus its own name, matching the resources written
// in SetUp. The extra text lands right after the cathegory number inside ObjectViewerInfo, so it
// must start with a comma, as in the lamp's maximumObjects.
std::string item(const std::string& name, int cathegory, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "components": [{"type": "BoxCollider"},
      {"type": "ConnectedTemplate", "templateName": "room/)" +
         name + R"("}, {"type": "ObjectViewerInfo", "index": ")" + name + R"(", "cathegory": )" +
         std::to_string(cathegory) + extra + "}]}";
}

// A slot with its drop area, light, owner and a remove area below it.
std::string slot(const std::string& name, const std::string& fields) {
  // The positioning path is fixed to "Room/" plus the name, so a slot built here has to be a child
  // of Room. The extra fields follow that closing brace and must start with a comma. "Remove" must
  // stay the first child, because the tests reach it with child(0).
  return R"({"name": ")" + name + R"(", "components": [{"type": "DropAreaCollider"}, {"type": "AreaSelector"},
      {"type": "AudioSource", "clip": "click", "playOnAwake": false}, {"type": "ObjectOwner", "index": ")" +
         name + R"(", "cathegory": 0},
      {"type": "SlotPositioning", "viewer": "Viewer", "positioning": {"object": "Room/)" +
         name + R"(", "component": "AudioSource"})" + fields + R"(}],
      "children": [{"name": "Remove", "components": [{"type": "DropAreaRect"}, {"type": "RemoveFromSlot"}]}]})";
}

class SlotsTest : public testing_support::WorldFixture {
 protected:
  // The templates name "Probe" as a component type, so it has to be registered before they are
  // instantiated.
  void registerTestTypes(engine::Registry& r) override {
    r.add<Probe>("Probe");
    r.add<TestToy>("TestToy");
  }
  // The three template names are the item names used by item() and by the expectations. The object
  // inside each template has the same name, which is what shown("teddy") and the heard() keys
  // match on.
  void SetUp() override {
    heard().clear();
    useShippedResource("data");
    writeResource("click", R"({"kind": "audioClip", "length": 0.1, "frequency": 44100, "channels": 1})");
    for (const char* n : {"teddy", "lamp", "ball"})
      writeResource(std::string("room/") + n,
                    std::string(R"({"object": {"name": ")") + n + R"(", "components": [{"type": "Probe"}]}})");
  }
  void TearDown() override { heard().clear(); }

  // The store's root, an item box, a viewer over it, a shelf (which hides "Poster" while filled and overlaps
  // "Board"), a board and a second collection of toys saved into the same record.
  void loadRoom() {
    // The order of the "list" entries gives the numbers that choose() takes: 0 is the teddy, 1 the
    // lamp, 2 the ball. Each owner's index, such as "shelf" or "toybox", later serves as its key
    // in the room record. Only the shelf names the board in otherSlots; the board names nobody.
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "stanzetta"}]},
      {"name": "Items", "components": [{"type": "ObjectCollection"},
        {"type": "ReorderableListBoxCollider", "list": ["Items/teddy", "Items/lamp", "Items/ball"]}],
       "children": [)" +
              item("teddy", 0) + ", " + item("lamp", 0, R"(, "maximumObjects": 2)") + ", " + item("ball", 1) + R"(]},
      {"name": "Viewer", "components": [{"type": "ObjectViewer", "objectsToExpand": "Items"}]},
      {"name": "Poster"},
      {"name": "Room", "components": [{"type": "ObjectOwnerCollection", "cathegory": 0, "collection": "Items"}],
       "children": [)" +
              slot("shelf", R"(, "objectsToHide": ["Poster"], "otherSlots": ["Room/board"])") + ", " +
              slot("board", "") + R"(]},
      {"name": "Toys", "components": [{"type": "ObjectCollection", "cathegory": 1, "extraElements": ["Items"]},
        {"type": "ObjectOwnerCollection", "cathegory": 1, "collection": "Toys"}],
       "children": [{"name": "toybox", "components": [{"type": "DropAreaCollider"},
         {"type": "ObjectOwner", "index": "toybox", "cathegory": 1},
         {"type": "SlotPositioning", "viewer": "Viewer"}]}]},
      {"name": "Games", "components": [{"type": "SlotPositioningGames", "viewer": "Viewer"}]}]})");
    // One frame passes before the pointers are taken and the counts are set, so the tests begin
    // with components that have already been through their first frame.
    steps(1);
    viewer = world().find("Viewer")->getComponent<game::ObjectViewer>();
    shelf = slotNamed("Room/shelf");
    board = slotNamed("Room/board");
    room = game::SwapScene::GetData()->getData<game::RoomData>("room");
    poster = world().find("Poster");
    // A fatal assertion can only stand in a function that returns void, so the pointers go into
    // members instead of being returned.
    ASSERT_TRUE(viewer && shelf && board && room && poster);
    // The number of copies that can be in use at once. Two lamps let one test fill both slots with
    // the same item, while the teddy and the ball have a single copy.
    info("teddy")->ownedObjects = 1;
    info("lamp")->ownedObjects = 2;
    info("ball")->ownedObjects = 1;
  }
  game::SlotPositioning* slotNamed(const std::string& path) {
    // A wrong path gives null here instead of a crash, which lets the assertion in loadRoom report
    // a missing slot.
    engine::Object* o = world().find(path);
    return o ? o->getComponent<game::SlotPositioning>() : nullptr;
  }
  game::ObjectViewerInfo* info(const std::string& name) {
    // Has no null check, so the name must be one of the items under "Items".
    return world().find("Items/" + name)->getComponent<game::ObjectViewerInfo>();
  }
  game::ObjectOwnerCollection* collection(const std::string& path) {
    return world().find(path)->getComponent<game::ObjectOwnerCollection>();
  }
  // Centres the viewer on the item.
  void choose(int i) { viewer->centralObject = i; }
  bool colliderOn(game::SlotPositioning* s) { return s->getComponent<game::DropAreaCollider>()->enabled(); }
  // Asks for the DropArea type although the child declares a DropAreaRect. It relies on the remove
  // area being the slot's first child.
  bool removeAreaOn(game::SlotPositioning* s) {
    return s->object().child(0)->getComponent<game::DropArea>()->enabled();
  }
  // Placed or previewed objects of that name that are shown and not being destroyed.
  int shown(const std::string& name) {
    // Walks the probes rather than the objects, so the item "teddy" in the box is not counted,
    // only copies made from its template. A preview and a placed object count alike.
    int n = 0;
    for (Probe* p : world().findObjectsOfType<Probe>())
      if (p->object().name() == name && p->object().activeInHierarchy()) ++n;
    return n;
  }

  // Plain pointers into the loaded scene, filled by loadRoom; they own nothing and are null until
  // it has run.
  game::ObjectViewer* viewer = nullptr;
  game::SlotPositioning* shelf = nullptr;
  game::SlotPositioning* board = nullptr;
  game::RoomData* room = nullptr;
  engine::Object* poster = nullptr;
};

TEST_F(SlotsTest, aHoverShowsOnePreviewAndADropPlacesIt) {
  loadRoom();
  choose(0);
  shelf->partialAct(true);
  shelf->partialAct(true);
  steps(1);
  EXPECT_EQ(shown("teddy"), 1) << "the same item hovering twice keeps one preview";
  // The poster is hidden by the preview already, before anything is placed.
  EXPECT_FALSE(poster->activeSelf());
  choose(1);
  shelf->partialAct(true);
  // The frame lets the replaced preview go before the copies are counted.
  steps(1);
  EXPECT_EQ(shown("teddy"), 0) << "a different item replaces the preview";
  EXPECT_EQ(shown("lamp"), 1);
  shelf->partialAct(false);
  steps(1);
  EXPECT_EQ(shown("lamp"), 0);
  EXPECT_TRUE(poster->activeSelf());
  EXPECT_EQ(info("lamp")->selectedObjects, 0) << "a preview counts nothing";

  choose(0);
  shelf->partialAct(true);
  // The drop follows a hover of the same item, so the preview can become the placed object. A
  // second copy would make shown("teddy") 2.
  shelf->act();
  steps(1);
  EXPECT_EQ(shown("teddy"), 1) << "the drop keeps the preview as the placed object";
  // Two separate teddy previews have existed by now, one at the start and one just before the
  // drop, yet the count is 1. The message therefore belongs to the placement and not to the
  // preview.
  EXPECT_EQ(heard()["teddy instantiated"], 1);
  EXPECT_EQ(info("teddy")->selectedObjects, 1);
  EXPECT_EQ(info("teddy")->insertedObjects, 1);
  EXPECT_TRUE(shelf->getComponent<engine::AudioSource>()->isPlaying()) << "the placement sound";
  EXPECT_FALSE(poster->activeSelf());
  EXPECT_FALSE(colliderOn(shelf)) << "a filled slot takes no drop";
  EXPECT_FALSE(colliderOn(board)) << "nor does a slot it overlaps";
  EXPECT_TRUE(removeAreaOn(shelf));
  EXPECT_FALSE(removeAreaOn(board)) << "the overlapped slot holds nothing to remove";
  // The texts in the list are the error lines this scene is allowed to log; anything else makes
  // the result non-empty and fails the test.
  EXPECT_EQ(errorLines({"Scene \"stanzetta\": the service resource", "Easer:"}), "");
}

TEST_F(SlotsTest, removingGivesEverythingBack) {
  loadRoom();
  choose(0);
  // Drops without a hover first, so the placement has no preview to take over.
  shelf->act();
  steps(1);
  // Goes through the remove area's own component, as a drop there would, instead of calling
  // removeObject on the slot.
  shelf->object().child(0)->getComponent<game::RemoveFromSlot>()->act();
  steps(1);
  EXPECT_EQ(shown("teddy"), 0);
  EXPECT_EQ(heard()["teddy deleted"], 1) << "the removed object hears it once";
  EXPECT_EQ(info("teddy")->selectedObjects, 0);
  EXPECT_TRUE(poster->activeSelf());
  EXPECT_TRUE(colliderOn(shelf));
  EXPECT_TRUE(colliderOn(board));
  EXPECT_FALSE(removeAreaOn(shelf));
  // Both traces of ownership have to go: the reference held by the slot's owner and the "shelf"
  // entry in the record. If the entry stayed, the next load would put the teddy back.
  EXPECT_EQ(shelf->getComponent<game::ObjectOwner>()->owned.get(), nullptr);
  EXPECT_FALSE(room->dict.contains("shelf"));
  // Removing an empty slot does nothing: no sound, the filled count stays at zero.
  shelf->removeObject();
  // The count must not fall below zero. At -1 the next placement would only bring it back to 0,
  // the value of an empty slot.
  EXPECT_EQ(shelf->selectedCounter, 0);
  EXPECT_EQ(heard()["teddy deleted"], 1);
  EXPECT_EQ(errorLines({"Scene \"stanzetta\": the service resource", "Easer:"}), "");
}

TEST_F(SlotsTest, eachPlacedCopyCountsOnce) {
  loadRoom();
  choose(1);  // two copies of the lamp
  shelf->act();
  EXPECT_EQ(info("lamp")->selectedObjects, 1);
  EXPECT_TRUE(info("lamp")->showed()) << "the second copy can still be chosen";
  // The filled shelf has switched off the board's collider, but act() is called directly and does
  // not go through it. Both slots can therefore hold a lamp here.
  board->act();
  EXPECT_EQ(info("lamp")->selectedObjects, 2);
  EXPECT_FALSE(info("lamp")->showed());
  // Each round takes the lamp's count from 2 to 1 and back to 2. A removal that kept its copy, or
  // a placement that counted twice, would show after three rounds.
  for (int round = 0; round < 3; ++round) {
    board->removeObject();
    board->act();
  }
  EXPECT_EQ(info("lamp")->selectedObjects, 2) << "place and remove cycles leave no copy in use";
  shelf->removeObject();
  board->removeObject();
  EXPECT_EQ(info("lamp")->selectedObjects, 0);
}

TEST_F(SlotsTest, theRoomRecordKeepsEveryCollectionsPlacements) {
  loadRoom();
  // Both collections are handed over in one call, and the placements below are then saved from
  // either of them into the same record.
  room->loadOwners({collection("Room"), collection("Toys")});  // as the room does when it starts
  choose(0);
  shelf->act();
  // The key is the owner's index and the value is the item's index.
  EXPECT_EQ(room->dict.get("shelf"), "teddy");
  choose(2);
  slotNamed("Toys/toybox")->act();
  EXPECT_EQ(room->dict.get("toybox"), "ball");
  EXPECT_EQ(room->dict.get("shelf"), "teddy") << "a toy's placement keeps the furniture's entries";
  shelf->removeObject();
  EXPECT_FALSE(room->dict.contains("shelf"));
  EXPECT_EQ(room->dict.get("toybox"), "ball");
}

TEST_F(SlotsTest, aRestoreFillsTheSavedSlotsSilentlyAndSavesNothing) {
  loadRoom();
  // The entries are written by hand to stand for an earlier save. "gone" matches no item index in
  // the scene.
  room->dict["shelf"] = "teddy";
  room->dict["board"] = "gone";  // an item that no longer exists
  // Clears the changed flag, so the two entries written by hand do not count as a change still to
  // be saved.
  room->setChanged(false);
  room->loadOwners({collection("Room")});
  steps(1);
  EXPECT_EQ(shown("teddy"), 1);
  EXPECT_EQ(board->currentRealObject.get(), nullptr) << "an unknown item leaves its slot empty";
  EXPECT_FALSE(shelf->getComponent<engine::AudioSource>()->isPlaying()) << "a restore plays no placement sound";
  // The owner points at the item's info in the box, not at the copy standing in the slot.
  EXPECT_EQ(shelf->getComponent<game::ObjectOwner>()->owned.get(), info("teddy"));
  EXPECT_EQ(room->dict.get("board"), "gone") << "the restore rewrites nothing";
  EXPECT_FALSE(room->loadingOwners);
  EXPECT_EQ(errorLines({"Scene \"stanzetta\": the service resource", "Easer:"}), "");
  // The next change writes the table afresh from the slots.
  board->removeObject();
  choose(1);
  // The board was empty because "gone" could not be restored, and its old entry was still in the
  // record. This placement replaces it with "lamp", while the shelf's entry is written again from
  // what stands there.
  board->act();
  EXPECT_EQ(room->dict.get("board"), "lamp");
  EXPECT_EQ(room->dict.get("shelf"), "teddy");
  EXPECT_FALSE(room->dict.contains("toybox"));
}

TEST_F(SlotsTest, theGamesAreaStartsTheToyAndPlacesItWhereTheToyRoutes) {
  loadRoom();
  auto* ball = world().find("Items/ball");
  // The toy is added to the item in the box and not to the template, since the games area talks to
  // the chosen item itself.
  auto* toy = ball->addComponent<TestToy>();
  auto* games = world().find("Games")->getComponent<game::SlotPositioningGames>();
  choose(2);
  games->act();
  EXPECT_EQ(toy->calls, "init start ");
  EXPECT_EQ(shown("ball"), 0) << "a toy that names no slot is not placed";
  // The drop counts as inserted even though no object was placed.
  EXPECT_EQ(info("ball")->insertedObjects, 1);
  // The toy passes the route on in init(), which runs during the next act(). From then on the area
  // has a slot to place the ball in.
  toy->route = board;
  games->act();
  steps(1);
  EXPECT_EQ(shown("ball"), 1);
  // Because the area forgets the route after the drop, a toy has to name its slot again in every
  // init().
  EXPECT_EQ(games->slotPositioningRoute.get(), nullptr) << "the route lasts one drop";
  games->removeObject();
  EXPECT_EQ(toy->calls, "init start init start stop ");
}

// The bundled room: what stands on the shelf and the state of the quilt are there again after the room is
// loaded anew and after the program starts again.
class BundledShelfTest : public testing_support::WorldFixture {
 protected:
  // These statics outlive the fixture. Resetting them in the constructor and the destructor covers
  // the time before SetUp and after TearDown, so no other test sees what this one left.
  BundledShelfTest() { game::GenerateChildren::resetStatics(); }
  ~BundledShelfTest() override { game::GenerateChildren::resetStatics(); }
  void SetUp() override { useShippedScene("stanzetta"); }
  // Every load creates new objects, so the shelf and quilt pointers are fetched again here. Those
  // from an earlier call must not be used after the next load.
  void enterRoom() {
    ASSERT_TRUE(world().loadScene("stanzetta"));
    steps(2);
    engine::Object* o = world().find("stanzetta/DropAreas/RoomSlots/Shelf");
    ASSERT_NE(o, nullptr);
    shelf = o->getComponent<game::SlotPositioning>();
    quilt = world().find("stanzetta/Cot/Quilt")->getComponent<game::QuiltState>();
    ASSERT_TRUE(shelf && quilt);
  }
  std::string onShelf() {
    // An empty string stands for an empty shelf, which lets the test compare names without
    // checking for null.
    engine::Object* placed = shelf->currentRealObject.get();
    return placed ? placed->name() : "";
  }
  game::SlotPositioning* shelf = nullptr;
  game::QuiltState* quilt = nullptr;
};

TEST_F(BundledShelfTest, theShelfAndTheQuiltComeBackAfterAReloadAndARestart) {
  enterRoom();
  EXPECT_EQ(onShelf(), "");
  auto* area = shelf->getComponent<game::DropAreaCollider>();
  // Both points share the height 1310, so the left edge of the shelf's area has to lie between 700
  // and 940.
  EXPECT_NE(area->drop({940, 1310}), nullptr) << "the shelf is right of the photo frame";
  EXPECT_EQ(area->drop({700, 1310}), nullptr);
  engine::Object* teddy = world().find("stanzetta/ToyBox/Teddy");
  ASSERT_NE(teddy, nullptr);
  teddy->getComponent<game::ObjectViewerInfo>()->setOwned(true);
  // Places the teddy from its template directly, without a viewer or a drop.
  shelf->addObject(teddy->getComponent<game::ConnectedTemplate>());
  quilt->changeExpansion(false);  // pulled over the baby
  steps(1);
  ASSERT_EQ(onShelf(), "Teddy");
  // The first pass loads the scene again in the running world; the second restarts the world
  // first, so nothing kept only in memory can help. Nothing is placed between the passes, so the
  // second also shows that a restore leaves the saved state intact.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "the room loaded again" : "the program started again");
    if (pass == 1) restartWorld();
    enterRoom();
    EXPECT_EQ(onShelf(), "Teddy");
    EXPECT_FALSE(quilt->expanded()) << "the quilt is still over the baby";
    auto* info = world().find("stanzetta/ToyBox/Teddy")->getComponent<game::ObjectViewerInfo>();
    // The count must be exactly 1: 0 would offer the teddy again while it stands on the shelf, and
    // 2 would mean the restore had counted it twice.
    EXPECT_EQ(info->selectedObjects, 1) << "the restored teddy counts as in use";
    EXPECT_FALSE(shelf->getComponent<game::DropAreaCollider>()->enabled());
  }
  EXPECT_EQ(errorLines(), "");
}

// The garments owner writes one entry per worn garment under its own key and puts them on again from them.
TEST_F(SlotsTest, theGarmentsOwnerSavesAndRestoresWhatTheBabyWears) {
  // The object is named "Hat" while the item's index below is "hat". The saved entry holds the
  // index and the worn object carries the template's name, so the two checks cannot be confused.
  writeResource("garments/hat",
                R"({"object": {"name": "Hat", "components": [{"type": "CharacterDress", "dressParts": [3]}]}})");
  writeResource("garments/bib",
                R"({"object": {"name": "Bib", "components": [{"type": "CharacterDress", "dressParts": [5]}]}})");
  loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "stanzetta"}]},
    {"name": "Wardrobe", "components": [{"type": "ObjectCollection", "cathegory": 2}], "children": [
      {"name": "Hat", "components": [{"type": "ConnectedTemplate", "templateName": "garments/hat"},
        {"type": "ObjectViewerInfo", "index": "hat", "cathegory": 2}]},
      {"name": "Bib", "components": [{"type": "ConnectedTemplate", "templateName": "garments/bib"},
        {"type": "ObjectViewerInfo", "index": "bib", "cathegory": 2}]}]},
    {"name": "Baby", "components": [{"type": "CharacterManageDresses"},
      {"type": "ObjectOwnerDresses", "index": "dress", "cathegory": 2, "collection": "Wardrobe"}]}]})");
  steps(1);
  auto* owner = world().find("Baby")->getComponent<game::ObjectOwnerDresses>();
  auto* dresses = world().find("Baby")->getComponent<game::CharacterManageDresses>();
  auto templateOf = [&](const char* path) { return world().find(path)->getComponent<game::ConnectedTemplate>(); };
  ASSERT_NE(dresses->addDress(templateOf("Wardrobe/Hat"), nullptr), nullptr);
  ASSERT_NE(dresses->addDress(templateOf("Wardrobe/Bib"), nullptr), nullptr);
  game::StringDictionary dict;
  dict["shelf"] = "teddy";
  // Called before save() with another owner's entry already in the table. The "shelf" check below
  // therefore covers both calls.
  owner->clear(dict);
  owner->save(dict);
  // The key is the owner's index "dress" followed by the garment's position in the order it was
  // put on, starting at 0.
  EXPECT_EQ(dict.get("dress0"), "hat");
  EXPECT_EQ(dict.get("dress1"), "bib");
  EXPECT_EQ(dict.get("shelf"), "teddy") << "other owners' entries stay";

  // Everything is taken off first, so the two garments found after load() can only come from the
  // table.
  dresses->deleteAllDresses();
  steps(1);
  ASSERT_TRUE(dresses->dresses.empty());
  owner->load(dict);
  // Fatal, because the next lines index the first two garments.
  ASSERT_EQ(dresses->dresses.size(), 2u);
  EXPECT_EQ(dresses->dresses[0]->object().name(), "Hat");
  EXPECT_EQ(dresses->dresses[1]->object().name(), "Bib");
}

}  // namespace
