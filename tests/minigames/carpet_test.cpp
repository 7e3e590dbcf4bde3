// The play carpet: toys picked in the viewer and dropped on the carpet wait until the player stops adding
// them, then the baby plays each in a dark batch and its coin is committed at once; slots whose objective is
// no longer current stay hidden with their coin counted; the game ends itself only after a toy was played
// and none is playable any more; leaving mid-game keeps what was earned.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "baby/character_base.h"
#include "care/objective.h"
#include "care/text_monitor.h"
#include "controls/bar_drag_info.h"
#include "engine/physics/collider.h"
#include "minigames/carpet.h"
#include "minigames/collect_coin.h"
#include "objects/object_viewer.h"
#include "objects/play_animation.h"
#include "scene/back_stack.h"
#include "scene/fullscreen_fade.h"
#include "state/object_viewer_info.h"
#include "toy_game_room.h"

namespace {

using game::CarpetAction;
using game::CarpetObject;

// An objective whose "current" the test sets; marking it done ends it.
class TestObjective : public game::Objective {
 public:
  using Base = game::Objective;
  static void describe(engine::TypeBuilder<TestObjective>& b) { b.field("isCurrent", &TestObjective::isCurrent); }
  bool isCurrent = true;
  bool doneFlag = false;
  bool current() override { return isCurrent && !doneFlag; }
  bool done() override { return doneFlag; }
  void setDone(bool v) override { doneFlag = v; }
};

// Remembers which toy the carpet plays, in order.
class PlayOrder : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PlayOrder>&) {}
  engine::Ref<CarpetAction> game;
  std::vector<std::string> played;
  void lateUpdate() override {
    CarpetObject* now = game ? game->currentCarpetObject.get() : nullptr;
    if (now && (played.empty() || played.back() != now->object().parent()->name()))
      played.push_back(now->object().parent()->name());
  }
};

class CarpetGame : public minigametest::ToyGameRoom {
 protected:
  // An object of the room by its path below the room, inactive ones included.
  engine::Object* at(const std::string& path) { return world().find("Room")->findPath(path); }
  void registerTestTypes(engine::Registry& r) override {
    ToyGameRoom::registerTestTypes(r);
    r.add<TestObjective>("TestObjective");
    r.add<PlayOrder>("PlayOrder");
  }
  // The room: the frame's objects, a viewer with its bar, two carpet slots each with a coin and an objective,
  // the toy items Ball and Keys (each with its play on the carpet: a spot in front, a play set holding the
  // baby's seat) and a third item, Cube, whose play set is already put away. Keys' slot objective is given.
  void load(const std::string& gameFields = "", bool keysCurrent = true) {
    writeFrameResources();
    // The store with the baby's status too: a placed toy counts as inserted there.
    writeResource("data", R"({"object": {"name": "data",
        "components": [{"type": "Data", "fields": ["data/objects", "data/game", "data/babyStatus"], "gameData": "data/game"}],
        "children": [
          {"name": "objects", "components": [{"type": "DataField", "fieldName": "objects", "fieldType": 7}]},
          {"name": "babyStatus", "components": [{"type": "DataField", "fieldName": "babyStatus", "fieldType": 6}]},
          {"name": "game", "components": [{"type": "DataField", "fieldName": "game", "fieldType": 4}]}]}})");
    auto toy = [](const std::string& name, int id) {
      return R"({"name": ")" + name + R"(", "components": [{"type": "BoxCollider"}, {"type": "ObjectViewerInfo"}],
          "children": [{"name": "Play", "components": [{"type": "CarpetObject", "gameTarget": "Room/Carpet/)" +
             name + R"(Spot", "parentBabyTarget": "Room/Carpet/)" + name + R"(Set", "babyTargetName": "Seat",
             "gameId": )" +
             std::to_string(id) + R"(, "animationTimes": 1, "animationCorrection": 0,
             "referenceCoin": "Room/Coin)" +
             std::to_string(id) + R"(", "info": "Room/Toys/)" + name + R"("}]}]})";
    };
    auto set = [](const std::string& name, bool active) {
      return R"({"name": ")" + name + R"(Spot", "position": [1, 0, 0]}, {"name": ")" + name + R"(Set", "active": )" +
             (active ? "true" : "false") + R"(, "children": [{"name": "Seat"}]})";
    };
    auto coin = [](int i) {
      const std::string n = std::to_string(i);
      return R"({"name": "Coin)" + n + R"(", "components": [{"type": "CollectCoin", "defaultCoins": "Room/Coins",
          "setupObjective": "Room/Goal)" +
             n + R"("}]}, {"name": "Goal)" + n + R"(", "components": [{"type": "TestObjective"}]})";
    };
    loadScene(rootScene("Room", "",
                        inputStackChild() + R"(,
        {"name": "Camera", "components": [{"type": "CameraRotation"},
            {"type": "Animation", "clips": ["entryCamera"], "playAutomatically": false}]},
)" + frameObjects() + R"(
        {"name": "Lamp"},
        {"name": "ShowerBar", "components": [{"type": "BarDragInfo"}]},
        {"name": "Viewer", "components": [{"type": "ObjectViewer", "extraReceivers": ["Room/Lamp"]}]},
        {"name": "Slot1", "components": [{"type": "SlotPositioning"}]}, {"name": "Slot2", "components": [{"type": "SlotPositioning"}]},
        )" + coin(1) + ", " +
                            coin(2) + ", " + coin(3) + R"(,
        {"name": "Toys", "children": [)" +
                            toy("Ball", 1) + ", " + toy("Keys", 2) + ", " + toy("Cube", 3) + R"(]},
        {"name": "Carpet", "children": [{"name": "Centre"}, )" +
                            set("Ball", true) + ", " + set("Keys", true) + ", " + set("Cube", false) + R"(]},
        {"name": "Entry", "components": [{"type": "PlayAnimationUse", "objectToAnimate": "Room/Camera",
            "animationClip": "entryCamera", "endReceiver": "Room/Game", "cameraRotation": "Room/Camera"}]},
        {"name": "Game", "components": [{"type": "CarpetAction", "child": "Room/Nest/Baby", "backTarget": "Room/Nest",
            "target": "Room/Carpet", "fadeCamera": "Room/Veil", "fadeTime": 0.2, "inputs": ["Room/BackControl"],
            "hideObjects": ["Room/Lamp"], "playAnimation": {"object": "Room/Entry", "component": "PlayAnimationUse"},
            "exclusiveShower": "Room/Viewer", "showerBar": "Room/ShowerBar", "centralTarget": "Room/Carpet/Centre",
            "coinMonitor": "Room/Coins", "objectsReference": "Room/Toys", "waitForWalking": 0.2,
            "games": ["Room/Slot1", "Room/Slot2"], "coins": ["Room/Coin1", "Room/Coin2"], "showCoins": ["Room/Goal1", "Room/Goal2"])" +
                            gameFields + R"(}, {"type": "PlayOrder"}]})"),
              "Room");
    ASSERT_EQ(errorLines(), "");
    game = at("Game")->getComponent<CarpetAction>();
    order = at("Game")->getComponent<PlayOrder>();
    order->game = game;
    entry = at("Entry")->getComponent<game::PlayAnimationUse>();
    babyObject = at("Nest/Baby");
    baby = babyObject->getComponent<game::CharacterBase>();
    coins = at("Coins")->getComponent<game::TextMonitor>();
    viewer = at("Viewer")->getComponent<game::ObjectViewer>();
    showerBar = at("ShowerBar")->getComponent<game::BarDragInfo>();
    for (const char* name : {"Ball", "Keys", "Cube"})
      at(std::string("Toys/") + name)->getComponent<game::ObjectViewerInfo>()->ownedObjects = 1;
    at("Goal2")->getComponent<TestObjective>()->isCurrent = keysCurrent;
    steps(1);
    ASSERT_TRUE(game && entry && baby && coins && viewer);
  }
  // Enters and waits for the game loop to run.
  void enter() {
    entry->act();
    ASSERT_TRUE(runUntil([&] { return game->gameStarted; }, 3));
  }
  // The player picks the toy in the viewer and drops it into a carpet slot.
  void drop(const std::string& name) {
    engine::Object* item = at("Toys/" + name);
    world().send(&game->object(), "objectSelectedExtra",
                 static_cast<engine::Component*>(item->getComponent<engine::BoxCollider>()));
    world().send(&game->object(), "objectAdded", item);
  }
  bool setActive(const std::string& name) { return at("Carpet/" + name + "Set")->activeSelf(); }

  CarpetAction* game = nullptr;
  PlayOrder* order = nullptr;
  game::PlayAnimationUse* entry = nullptr;
  engine::Object* babyObject = nullptr;
  game::CharacterBase* baby = nullptr;
  game::TextMonitor* coins = nullptr;
  game::ObjectViewer* viewer = nullptr;
  game::BarDragInfo* showerBar = nullptr;
};

TEST_F(CarpetGame, eachToyPlayedPaysItsCoinAtOnceAndTheGameEndsWhenNoToyIsLeftToPlay) {
  load("", false);
  enter();
  // The viewer serves the carpet alone while the game runs; the slot of a given objective counts as collected.
  EXPECT_TRUE(viewer->exclusiveMode);
  ASSERT_EQ(viewer->extraReceivers.size(), 1u);
  EXPECT_EQ(viewer->extraReceivers[0].get(), &game->object());
  EXPECT_TRUE(baby->state().carpet);
  EXPECT_EQ(coins->shift, 1);
  EXPECT_EQ(coins->value(), 1);
  EXPECT_FALSE(at("Coin2")->activeSelf());
  EXPECT_TRUE(at("Coin1")->activeSelf());
  EXPECT_FALSE(at("Coin1")->getComponent<game::CollectCoin>()->enabled());

  drop("Ball");
  ASSERT_TRUE(runUntil([&] { return baby->state().currentGame == 1; }, 5));
  EXPECT_EQ(babyObject->parent(), at("Carpet/BallSet/Seat"));
  ASSERT_TRUE(runUntil([&] { return !setActive("Ball"); }, 5));
  // The coin is in the save as soon as the toy has been played; the counter shows 2 collected.
  EXPECT_EQ(objects()->winCoins, 1);
  EXPECT_EQ(coins->value(), 2);
  EXPECT_EQ(babyObject->parent(), at("Carpet/BallSpot"));
  EXPECT_EQ(baby->state().currentGame, -1);
  // Keys still counts as playable (its objective is not current): the game goes on.
  run(3);
  EXPECT_FALSE(game->over);
  EXPECT_TRUE(game->gameStarted);

  drop("Keys");
  ASSERT_TRUE(runUntil([&] { return game->over; }, 8));
  EXPECT_EQ(objects()->winCoins, 2);
  // A second later the game closes itself and the room comes back as it was.
  ASSERT_TRUE(runUntil([&] { return game->ended && entry->ended; }, 5));
  run(1);
  EXPECT_EQ(babyObject->parent(), at("Nest"));
  EXPECT_FALSE(baby->state().carpet);
  EXPECT_FALSE(viewer->exclusiveMode);
  ASSERT_EQ(viewer->extraReceivers.size(), 1u);
  EXPECT_EQ(viewer->extraReceivers[0].get(), at("Lamp"));
  EXPECT_TRUE(at("Lamp")->activeSelf());
  EXPECT_FALSE(coins->alternativeMode);
  EXPECT_EQ(objects()->winCoins, 2);
  EXPECT_THAT(order->played, testing::ElementsAre("Ball", "Keys"));
  EXPECT_EQ(at("Toys/Ball")->getComponent<game::ObjectViewerInfo>()->insertedObjects, 1);
}

TEST_F(CarpetGame, quickDropsAndADraggedBarMakeOneBatchAndAToyDroppedDuringItJoinsIt) {
  load(R"(, "waitForDrags": 1)");
  enter();
  drop("Ball");
  run(0.5);
  showerBar->currentDragging = true;  // the player is dragging the viewer's bar: no batch begins
  run(2);
  EXPECT_TRUE(order->played.empty());
  showerBar->currentDragging = false;
  run(0.5);
  EXPECT_TRUE(order->played.empty());
  ASSERT_TRUE(runUntil([&] { return !order->played.empty(); }, 3));
  drop("Keys");  // while the first toy is played
  ASSERT_TRUE(runUntil([&] { return game->over; }, 10));
  EXPECT_THAT(order->played, testing::UnorderedElementsAre("Ball", "Keys"));
  EXPECT_EQ(objects()->winCoins, 2);
}

TEST_F(CarpetGame, theGameDoesNotEndBeforeAToyWasPlayedAndLeavingMidPlayKeepsTheCoinsEarned) {
  load();
  enter();
  // No toy is playable (Cube is put away, Ball's and Keys' objectives are current), yet nothing ends unplayed.
  run(4);
  EXPECT_FALSE(game->over);
  EXPECT_FALSE(game->ended);

  drop("Ball");
  drop("Keys");
  ASSERT_TRUE(runUntil([&] { return objects()->winCoins == 1; }, 8));
  // The player leaves while the second toy is being played: its coin is not paid, the first stays paid.
  game::BackStack::getBackStack()->goBack(entry);
  ASSERT_TRUE(runUntil([&] { return game->ended && entry->ended; }, 5));
  run(2);
  EXPECT_EQ(objects()->winCoins, 1);
  EXPECT_EQ(babyObject->parent(), at("Nest"));
  EXPECT_FALSE(baby->state().carpet);
  EXPECT_EQ(baby->state().currentGame, -1);
  EXPECT_FALSE(at("Coin1")->activeSelf());
  EXPECT_FALSE(at("Coin2")->activeSelf());
  EXPECT_EQ(errorLines(), "");
}

TEST_F(CarpetGame, theBackKeyIsOffDuringPlayAndTheBackStackHeldWhileTheScreenIsDark) {
  load();
  entry->act();
  ASSERT_TRUE(runUntil([&] { return entry->ended; }, 3));
  ASSERT_TRUE(runUntil([&] { return game->fadeCamera->factor() > 0; }, 1));
  game::BackStack* stack = game::BackStack::getBackStack();
  EXPECT_FALSE(stack->backWithBack);
  EXPECT_TRUE(stack->locked());
  ASSERT_TRUE(runUntil([&] { return game->gameStarted; }, 3));
  EXPECT_FALSE(stack->locked());
}

TEST_F(CarpetGame, aSlotOfNoObjectiveIsInPlayAndOneOfAGivenObjectiveCountsAsCollected) {
  load("", false);
  game->showCoins.resize(1);  // the second slot is bound to no objective
  enter();
  EXPECT_TRUE(at("Slot1")->activeSelf());
  EXPECT_TRUE(at("Slot2")->activeSelf());
  EXPECT_EQ(coins->shift, 0);
  game->showCoins = {engine::Ref<game::Objective>(at("Goal2")->getComponent<TestObjective>())};
  game::BackStack::getBackStack()->goBack(entry);
  ASSERT_TRUE(runUntil([&] { return game->ended && entry->ended; }, 5));
  run(1);
  enter();
  EXPECT_FALSE(at("Slot1")->activeSelf());  // its objective is given
  EXPECT_TRUE(at("Slot2")->activeSelf());
  EXPECT_EQ(coins->shift, 1);
  EXPECT_EQ(coins->value(), 1);
}

TEST_F(CarpetGame, aDropWithNoPickedToyIsReportedAndIgnored) {
  load();
  enter();
  world().send(&game->object(), "objectAdded", at("Lamp"));
  EXPECT_THAT(errorLines(), testing::HasSubstr("no picked item that carries a CarpetObject"));
  EXPECT_TRUE(game->waitingObjects.empty());
}

}  // namespace
