// Dressing: the changing table takes the baby while the place is entered (after the bath, or at once when
// no bath is due) and gives it back on leaving; garments put on through the wardrobe are worn again after a
// restart; the hair bar lays out its icons, scrolls, and changes the hair or the accessories on a tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baby/character_base.h"
#include "baby/character_dress.h"
#include "baby/character_generate_child.h"
#include "baby/character_manage_dresses.h"
#include "care/dress.h"
#include "care/dress_baby.h"
#include "care/hair_bar.h"
#include "controls/move_icon.h"
#include "engine/ui/graphic.h"
#include "objectives_fixture.h"
#include "objects/connected_template.h"
#include "objects/object_viewer.h"
#include "objects/play_animation.h"
#include "scene/fullscreen_fade.h"
#include "scene/swap_scene.h"
#include "sequences/sequence.h"
#include "state/baby_data.h"
#include "state/data.h"
#include "state/object_viewer_info.h"
#include "support/world_fixture.h"

namespace {

using game::DressBaby;
using game::HairBar;
using game::HairIcon;

using caretest::kOpen;

// A room with a wash objective, a black veil, the baby in its cot and the dressing place (its entry animation
// without a clip, the changing table's controller and a tool that shows only while dressing).
class ChangingTable : public caretest::ObjectivesRoom {
 protected:
  void build() {
    at(2024, 5, 1, 10);
    writeResource("data", kStore);
    writeScene("Room", std::string(R"({"objects": [{"name": "Room",
        "components": [{"type": "SwapScene", "sceneName": "Room"}], "children": [
          {"name": "Objectives", "components": [{"type": "ObjectiveManager", "scene": "Room"}], "children": [)") +
                           caretest::objective("ObjectiveSimple", "Wash", kOpen) + R"(]},
          {"name": "Veil", "components": [{"type": "FullscreenFade"}]},
          {"name": "Cot", "position": [5, 0, 0], "children": [
            {"name": "Baby", "position": [0, 1, 0], "components": [{"type": "CharacterBase"}]}]},
          {"name": "Table", "position": [-5, 2, 0]},
          {"name": "Tools", "active": false},
          {"name": "Place", "components": [
            {"type": "PlayAnimation", "skipAnimation": true},
            {"type": "DressBaby", "child": "Room/Cot/Baby", "target": "Room/Table", "backTarget": "Room/Cot",
             "fadeCamera": "Room/Veil", "objectsToEnable": ["Room/Tools"], "washObjective": "Room/Objectives/Wash",
             "playAnimation": "Room/Place"}]}]}]})");
    enterRoom();
    baby = current().find("Room/Cot/Baby");
    character = baby->getComponent<game::CharacterBase>();
    character->initialize(nullptr);
    place = current().find("Room/Place")->getComponent<game::PlayAnimation>();
    dress = current().find("Room/Place")->getComponent<DressBaby>();
    veil = current().find("Room/Veil")->getComponent<game::FullscreenFade>();
    step();
  }
  void washDone() { goal("Wash")->setDone(true); }
  // Enters (or leaves) the place and follows the veil until the moves are over.
  float enter(bool fast = false) {
    place->nextFast = fast;
    place->act();
    return follow();
  }
  float leave() {
    place->back();
    return follow();
  }
  // The darkest the veil got over 3 s.
  float follow() {
    float darkest = veil->factor();
    for (int i = 0; i < 60; ++i) {
      current().step(0.05);
      darkest = std::max(darkest, veil->factor());
    }
    return darkest;
  }
  bool onTable() { return baby->parent() && baby->parent()->name() == "Table"; }

  engine::Object* baby = nullptr;
  game::CharacterBase* character = nullptr;
  game::PlayAnimation* place = nullptr;
  DressBaby* dress = nullptr;
  game::FullscreenFade* veil = nullptr;
};

TEST_F(ChangingTable, theBabyGoesOnTheTableBehindAFadeAndComesBackOnLeaving) {
  build();
  washDone();
  EXPECT_FLOAT_EQ(enter(), 1) << "the veil went fully black";
  EXPECT_TRUE(onTable());
  EXPECT_EQ(baby->transform().localPosition(), engine::Vec3(0));
  EXPECT_TRUE(character->state().dressing);
  EXPECT_TRUE(current().find("Room")->findPath("Tools")->activeSelf());
  EXPECT_FLOAT_EQ(veil->factor(), 0);
  EXPECT_TRUE(dress->dressing);

  EXPECT_FLOAT_EQ(leave(), 1);
  EXPECT_EQ(baby->parent()->name(), "Cot");
  EXPECT_FALSE(character->state().dressing);
  EXPECT_FALSE(current().find("Room")->findPath("Tools")->activeSelf());
  EXPECT_FLOAT_EQ(veil->factor(), 0);
  EXPECT_FALSE(place->locked) << "the way back is free again once the fade is over";
}

TEST_F(ChangingTable, whileABathIsDueOnlyTheEntryChainedFromTheBathDresses) {
  build();
  EXPECT_FLOAT_EQ(enter(), 0);
  EXPECT_FALSE(onTable()) << "the bath comes first";
  leave();
  EXPECT_FALSE(onTable());

  // From a finished bath the place is entered fast: the screen is already black, so there is no fade to
  // black, and the baby is dressed although the wash objective is still current.
  veil->setFactor(1);
  enter(true);
  EXPECT_TRUE(onTable());
  EXPECT_FLOAT_EQ(veil->factor(), 0);
  EXPECT_TRUE(dress->nextFast);
  // Leaving that visit brings the baby back, the wash objective current or not.
  leave();
  EXPECT_EQ(baby->parent()->name(), "Cot");
  EXPECT_FALSE(place->locked);
  EXPECT_FALSE(character->state().dressing);

  // The next ordinary visit reads its own entry again: no dressing while the bath is due.
  enter();
  EXPECT_FALSE(dress->nextFast);
  EXPECT_FALSE(onTable());
}

TEST_F(ChangingTable, inTheTutorialTheBabyMovesWithoutFadesAndThePlaceStaysLocked) {
  build();
  washDone();
  enter();
  ASSERT_TRUE(onTable());
  auto* runner = current().find("Room")->addComponent<game::Sequence>();
  runner->setEnabled(false);  // only its mode is read here
  runner->tutorial = true;
  dress->returnBack();
  step();
  EXPECT_EQ(baby->parent()->name(), "Cot");
  EXPECT_FLOAT_EQ(veil->factor(), 0);
  EXPECT_TRUE(character->state().dressing) << "the tutorial keeps the dressing state";
}

// The room as shipped: a garment chosen in the wardrobe goes on the baby, is saved, and is worn again when
// the room is loaded in a new run of the program.
class ShippedWardrobe : public testing_support::WorldFixture {
 protected:
  void SetUp() override { useShippedScene("stanzetta"); }
  std::vector<std::string> worn() {
    std::vector<std::string> keys;
    auto* m = world().find("stanzetta/Baby")->getComponentInChildren<game::CharacterManageDresses>(true);
    for (const auto& d : m->dresses)
      if (d) keys.push_back(d->key());
    return keys;
  }
};

TEST_F(ShippedWardrobe, aGarmentPutOnThroughTheWardrobeIsWornAgainAfterARestart) {
  ASSERT_TRUE(world().loadScene("stanzetta"));
  world().step(0.1);
  auto* viewer = world().find("stanzetta/WardrobeViewer")->getComponent<game::ObjectViewer>();
  game::Dress* dress = nullptr;
  for (game::Dress* d : world().findObjectsOfType<game::Dress>())
    if (d->viewer.get() == viewer) dress = d;
  ASSERT_TRUE(viewer && dress);
  // The first garment of the wardrobe, given to the player.
  for (int i = 0; i < viewer->count() && viewer->getCurrent(0) < 0; ++i)
    if (game::ObjectViewerInfo* info = viewer->info(i);
        info && viewer->itemObject(i)->getComponent<game::ConnectedTemplate>())
      info->ownedObjects = 1;
  viewer->centralObject = viewer->getCurrent(0);
  ASSERT_GE(viewer->centralObject, 0) << "the wardrobe offers a garment";
  dress->act();
  const std::vector<std::string> before = worn();
  ASSERT_FALSE(before.empty());

  restartWorld();
  ASSERT_TRUE(world().loadScene("stanzetta"));
  world().step(0.1);
  EXPECT_EQ(worn(), before);
}

// A hair bar of four icons: a style the baby has, a style the player owns, a style the player does not own,
// one with no item for this baby, and an accessory.
class HairBarTest : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    useShippedResource("data");
    writeResource("clips/rest", R"({"kind": "clip", "length": 1})");
    writeResource("garments/bow", R"({"object": {"name": "Bow", "components": [{"type": "CharacterDress",
        "dressParts": [6]}], "children": [{"name": "Mesh", "components": [{"type": "MeshRenderer"}]}]}})");
    auto icon = [](const std::string& name, const std::string& info, bool additive) {
      return R"({"name": ")" + name + R"(", "components": [{"type": "Image"}, {"type": "MoveIcon"},
          {"type": "TouchGesture"}, {"type": "HairIcon", "additive": )" +
             (additive ? "true" : "false") + R"(, "checkedObject": "Canvas/Bar/)" + name + R"(/Check",
           "infos": ["Wardrobe/)" +
             info + R"("]}], "children": [{"name": "Check", "active": false}]})";
    };
    auto item = [](const std::string& name, const std::string& fields) {
      return R"({"name": ")" + name + R"(", "components": [{"type": "ObjectViewerInfo", "index": ")" + name + "\", " +
             fields + "}]}";
    };
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "stanzetta"}]},
      {"name": "Groups", "components": [{"type": "CharacterHairSetup", "male": true, "hairColors": [1, 2, 3]}]},
      {"name": "Wardrobe", "children": [)" +
              item("curly", R"("hairList": [1])") + ", " + item("short", R"("hairList": [2])") + ", " +
              item("long", R"("hairList": [3])") + ", " + item("bald", R"("hairList": [9])") +
              R"(, {"name": "bow", "components": [{"type": "ConnectedTemplate", "templateName": "garments/bow"},
                  {"type": "ObjectViewerInfo", "index": "bow", "hairAdditive": true}]}]},
      {"name": "Baby", "components": [
        {"type": "Character", "animationBaby": "Baby/Body"},
        {"type": "CharacterGenerateChild"},
        {"type": "CharacterManageDresses", "child": "Baby"}],
       "children": [{"name": "Body", "components": [{"type": "Animation", "playAutomatically": false,
           "clip": "clips/rest"}]}]},
      {"name": "Canvas", "components": [{"type": "Canvas", "scaleFactor": 2}], "children": [
        {"name": "Bar", "active": false, "components": [{"type": "Image"}, {"type": "TouchGesture"},
            {"type": "DragGesture"},
            {"type": "HairBar", "setups": ["Groups"], "baby": "Baby", "fadeTime": 0.5}],
         "children": [)" +
              icon("Bow", "bow", true) + ", " + icon("Curly", "curly", false) + ", " + icon("Short", "short", false) +
              ", " + icon("Long", "long", false) + ", " + icon("Bald", "bald", false) + "]}]}]}");
    record = game::SwapScene::GetData()->getData<game::BabyData>("baby");
    ASSERT_NE(record, nullptr);
    record->male = true;
    record->hairNumber = 1;
    world().find("Baby")->getComponent<game::CharacterGenerateChild>()->setBabyData(record);
    world().find("Wardrobe/bow")->getComponent<game::ObjectViewerInfo>()->hairList = {record->HairColor()};
    world().step(0.1);
    for (const char* owned : {"curly", "short", "bald", "bow"})
      world().find(std::string("Wardrobe/") + owned)->getComponent<game::ObjectViewerInfo>()->ownedObjects = 1;
    node("Bar")->setActive(true);
    world().advance(0.6);
    bar = node("Bar")->getComponent<HairBar>();
  }
  // Below the canvas, inactive objects included.
  engine::Object* node(const std::string& path) { return world().find("Canvas")->findPath(path); }
  HairIcon* icon(const std::string& name) { return node("Bar/" + name)->getComponent<HairIcon>(); }
  float x(const std::string& name) { return node("Bar/" + name)->getComponent<game::MoveIcon>()->currentX; }
  bool tappable(const std::string& name) { return node("Bar/" + name)->getComponent<game::TouchGesture>()->enabled(); }
  bool checked(const std::string& name) { return node("Bar/" + name + "/Check")->activeSelf(); }
  engine::Color colour(const std::string& name) { return node("Bar/" + name)->getComponent<engine::Image>()->color; }
  void drag(float dx, bool start) {
    game::FollowingGesture::DragInfo d;
    d.start = start;
    d.startPos = {500, 500};
    d.endPos = {500 + dx, 500};
    bar->drag(d);
  }

  game::BabyData* record = nullptr;
  HairBar* bar = nullptr;
};

TEST_F(HairBarTest, laysOutTheShownIconsStylesFirstAndScrollsWithinTheRow) {
  EXPECT_FALSE(node("Bar/Bald")->activeSelf()) << "no item for this baby";
  EXPECT_EQ(bar->n, 4);
  EXPECT_EQ((std::vector<float>{x("Curly"), x("Short"), x("Long"), x("Bow")}), (std::vector<float>{0, 50, 100, 150}));
  EXPECT_FLOAT_EQ(node("Bar")->getComponent<engine::Image>()->color.a, 1) << "faded in";

  // Drags move the row by canvas units (pixels / 2), between min(-50 n + 50, 0) = -150 and 0.
  struct Case {
    float dx, first;
  };
  for (const Case& c : {Case{-100, -50}, Case{-1000, -150}, Case{400, 0}}) {
    drag(0, true);
    drag(c.dx, false);
    EXPECT_FLOAT_EQ(x("Curly"), c.first) << c.dx;
    EXPECT_FLOAT_EQ(x("Short"), c.first + 50) << c.dx;
  }
}

TEST_F(HairBarTest, aTappedStyleBecomesTheBabysHairAndTheIconsFollow) {
  EXPECT_TRUE(checked("Curly"));
  EXPECT_FALSE(tappable("Curly")) << "the current style cannot be chosen again";
  EXPECT_TRUE(tappable("Short"));
  EXPECT_FALSE(tappable("Long")) << "not owned";
  EXPECT_EQ(colour("Long"), engine::Color::gray);
  EXPECT_EQ(colour("Short"), engine::Color::white);

  icon("Short")->act();
  EXPECT_EQ(record->hairNumber, 2);
  EXPECT_TRUE(checked("Short"));
  EXPECT_FALSE(tappable("Short"));
  EXPECT_FALSE(checked("Curly"));
  EXPECT_TRUE(tappable("Curly"));
}

TEST_F(HairBarTest, anAccessoryGoesOnAndItsTickedIconTakesEveryAccessoryOff) {
  auto* manager = world().find("Baby")->getComponent<game::CharacterManageDresses>();
  ASSERT_TRUE(tappable("Bow"));
  icon("Bow")->act();
  ASSERT_EQ(manager->dresses.size(), 1u);
  EXPECT_TRUE(checked("Bow"));
  EXPECT_TRUE(tappable("Bow")) << "a worn accessory can be tapped";
  icon("Bow")->act();
  world().step(0.1);
  EXPECT_TRUE(manager->dresses.empty() || !manager->dresses.front());
  EXPECT_FALSE(checked("Bow"));
}

TEST_F(HairBarTest, aGarmentNotForOutdoorsIsRefusedOnlyForTheOutdoorScene) {
  auto* manager = world().find("Baby")->getComponent<game::CharacterManageDresses>();
  engine::Object* bow = world().find("Wardrobe/bow");
  auto* child = world().find("Baby")->getComponent<game::CharacterGenerateChild>();
  struct Case {
    bool itemOutdoor, callOutdoor, worn;
  };
  for (const Case& c : {Case{false, true, false}, Case{true, true, true}, Case{false, false, true}}) {
    manager->deleteAllDresses();
    world().step(0.1);
    bow->getComponent<game::ObjectViewerInfo>()->outdoor = c.itemOutdoor;
    game::Dress::addElement(bow->getComponent<game::ConnectedTemplate>(), child, c.callOutdoor);
    int worn = 0;
    for (const auto& d : manager->dresses) worn += d ? 1 : 0;
    EXPECT_EQ(worn, c.worn ? 1 : 0) << c.itemOutdoor << c.callOutdoor;
  }
}

TEST_F(HairBarTest, theBackKeyFadesTheBarOutAndClosesIt) {
  EXPECT_TRUE(bar->back());
  world().advance(0.6);
  EXPECT_FALSE(node("Bar")->activeSelf());
  EXPECT_FLOAT_EQ(node("Bar/Curly")->getComponent<engine::Image>()->color.a, 0);
}

}  // namespace
