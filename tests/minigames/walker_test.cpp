// The baby walker: the toy placed through its games slot makes the walker and plays the entry; behind the fade
// the baby rides the walker along the path, collecting the coins it passes. An obstacle on the path stops it:
// it bumps, loses a coin and backs off, again and again, until the obstacle is dragged away. At the end of
// the path the run is counted and the game closes itself, paying the coins; leaving earlier pays nothing.
#include <gmock/gmock.h>

#include <string>

#include "baby/character_base.h"
#include "care/objective_crawling.h"
#include "care/text_monitor.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "minigames/walker.h"
#include "scene/back_stack.h"
#include "scene/fullscreen_fade.h"
#include "toy_game_room.h"

namespace {

using game::WalkerAction;
using game::WalkerInGame;

class WalkerGame : public minigametest::ToyGameRoom {
 protected:
  // The room: a camera looking down on the floor, the veil, the baby, the entry, the objective, the coin
  // counter, the obstacle manager over the floor, and one path: a track whose clip carries the path 10 m
  // along z, coin spots 2 m and 7 m in, and an obstacle spot 5 m in. The walker is a kinematic body with a
  // 1 m trigger box; it walks a fifth of the path a second, without speed-ups.
  void load(const std::string& walkerFields = "") {
    writeFrameResources();
    writeResource("walkerPath", R"({"kind": "clip", "length": 1, "curves": [
        {"path": "Path", "property": "localPosition.z", "keys": [[0, 0, 10, 10], [1, 10, 10, 10]]}]})");
    writeResource("walker", R"({"object": {"name": "Walker", "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0]},
        {"type": "WalkerInGame", "babyPosition": "Walker/Seat", "baseElement": "Walker/Base", "normalSpeed": 0.2,
         "higherSpeed": 0.2, "acceleration": 1, "numOfRandomSpeedUps": 0, "firstWaitOnHit": 0.2,
         "secondWaitOnHit": 0.2, "backOnHitTime": 0.2, "cameraAnimationLength": 0.2, "cameraEndTime": 0.1)" +
                                walkerFields + R"(}],
      "children": [{"name": "Seat", "position": [0, 0.5, 0]}, {"name": "Base"}]}})");
    writeResource("coin", R"({"object": {"name": "Coin", "components": [
        {"type": "Coin"}, {"type": "SphereCollider", "isTrigger": true, "center": [0, 0.5, 0], "radius": 0.2}]}})");
    writeResource("box", R"({"object": {"name": "Box", "components": [
        {"type": "BoxCollider", "center": [0, 0.5, 0]}, {"type": "DraggableObject"}, {"type": "DropAreaCollider"},
        {"type": "InputObject"}, {"type": "DragGesture", "area": "Box"}]}})");
    loadScene(rootScene("Room", "", inputStackChild() + R"(,
        {"name": "Camera", "tag": "MainCamera", "position": [0, 20, 5], "rotation": [90, 0, 0],
            "components": [{"type": "Camera"}]},
        {"name": "Rig", "components": [{"type": "CameraRotation"},
            {"type": "Animation", "clips": ["entryCamera"], "playAutomatically": false}]},
)" + frameObjects() + R"(
        {"name": "Entry", "components": [{"type": "PlayAnimation", "objectToAnimate": "Room/Rig",
            "animationClip": "entryCamera", "endReceiver": "Room/Game", "cameraRotation": "Room/Rig"}]},
        {"name": "Objective", "components": [{"type": "ObjectiveWalker", "numberOfRunsToCompleteObjective": 2}]},
        {"name": "Floor", "position": [0, -0.05, 5], "components": [{"type": "BoxCollider", "size": [20, 0.1, 30]},
            {"type": "DraggableObjectManager", "boxCollider": "Room/Floor", "camera": "Room/Camera"}]},
        {"name": "Track", "components": [{"type": "Animation", "clip": "walkerPath", "clips": ["walkerPath"],
            "playAutomatically": false}], "children": [{"name": "Path"}]},
        {"name": "CoinSpots", "children": [{"name": "A", "position": [0, 0, 2]}, {"name": "B", "position": [0, 0, 7]}]},
        {"name": "ObstacleSpots", "children": [{"name": "A", "position": [0, 0, 5]}]},
        {"name": "Game", "components": [{"type": "WalkerAction", "child": "Room/Nest/Baby", "backTarget": "Room/Nest",
            "targets": ["Room/Nest"], "fadeCamera": "Room/Veil", "fadeTime": 0.2, "inputs": ["Room/BackControl"],
            "playAnimation": {"object": "Room/Entry", "component": "PlayAnimation"}, "objective": "Room/Objective",
            "initialWait": 0.3, "waitAtEnd": 0.3, "waitEnding": 0.5, "paths": ["Room/Track/Path"],
            "coinsForPaths": ["Room/CoinSpots"], "obstaclesForPaths": ["Room/ObstacleSpots"],
            "obstacles": ["box"], "obstacleNumbers": [1], "coin": "coin", "draggableObjectManager": "Room/Floor",
            "path": "Room/Track", "coinMonitor": "Room/Coins"}]},
        {"name": "Toy", "components": [{"type": "Walker", "playAnimation": "Room/Entry", "walkerAction": "Room/Game",
            "walker": "walker"}]})"),
              "Room");
    ASSERT_EQ(errorLines(), "");
    steps(1);
    game = world().find("Room/Game")->getComponent<WalkerAction>();
    babyObject = world().find("Room/Nest/Baby");
    baby = babyObject->getComponent<game::CharacterBase>();
    veil = world().find("Room/Veil")->getComponent<game::FullscreenFade>();
    objective = world().find("Room/Objective")->getComponent<game::ObjectiveWalker>();
    coins = world().find("Room/Coins")->getComponent<game::TextMonitor>();
    toy = world().find("Room/Toy")->getComponent<game::Walker>();
    stack = game::BackStack::getBackStack();
    camera = world().find("Room/Camera");
    ASSERT_TRUE(game && baby && veil && objective && coins && toy && stack && camera);
  }

  void enter() {
    toy->init(nullptr);
    ASSERT_TRUE(runUntil([&] { return game->currentWalker.get() && game->currentWalker->enabled(); }, 5));
  }
  WalkerInGame* walker() { return game->currentWalker.get(); }
  float walkerZ() { return walker()->transform().position().z; }
  engine::Object* obstacle() {
    engine::Object* spot = world().find("Room/ObstacleSpots/A");
    return spot->childCount() ? spot->children()[0] : nullptr;
  }
  engine::Vec2 onScreen(engine::Vec3 p) {
    const engine::Vec3 s = camera->getComponent<engine::Camera>()->worldToScreenPoint(p);
    return {s.x, s.y};
  }

  WalkerAction* game = nullptr;
  game::CharacterBase* baby = nullptr;
  engine::Object* babyObject = nullptr;
  game::FullscreenFade* veil = nullptr;
  game::ObjectiveWalker* objective = nullptr;
  game::TextMonitor* coins = nullptr;
  game::Walker* toy = nullptr;
  game::BackStack* stack = nullptr;
  engine::Object* camera = nullptr;
};

TEST_F(WalkerGame, anObstacleBlocksTheWalkerUntilDraggedAwayAndTheRunIsPaidOnLeaving) {
  load();
  enter();
  EXPECT_TRUE(baby->state().walker);
  EXPECT_TRUE(babyObject->parent() == walker()->object().findPath("Seat"));
  EXPECT_EQ(coins->alternativeTotal, 2);
  ASSERT_TRUE(obstacle());
  // The first coin is collected on the way; the obstacle stops the walker before it.
  ASSERT_TRUE(runUntil([&] { return walker()->inHit; }, 5));
  EXPECT_EQ(walker()->coins(), 0);  // the coin collected and lost in the bump
  EXPECT_FALSE(world().find("Room/CoinSpots/A")->children()[0]->activeSelf());
  const float blockedAt = walkerZ();
  EXPECT_LT(blockedAt, 4.3f);
  run(4);  // several bumps, none below 0 coins, no step forward
  EXPECT_LE(walkerZ(), blockedAt + 1e-3f);
  EXPECT_EQ(walker()->coins(), 0);
  EXPECT_FALSE(game->completedObjective);
  // Dragged 4 m to the side, the obstacle frees the path.
  const engine::Vec3 at = obstacle()->transform().position();
  fingerDrag(onScreen(at + engine::Vec3(0, 0.5f, 0)), onScreen(at + engine::Vec3(4, 0.5f, 0)), 10);
  EXPECT_GT(obstacle()->transform().position().x, 3);
  ASSERT_TRUE(runUntil([&] { return game->completedObjective; }, 15));
  EXPECT_EQ(objective->timesInTheDay, 1);
  EXPECT_EQ(coins->extraPoints, 1);  // the second coin
  EXPECT_TRUE(baby->state().walkerEnded);
  ASSERT_TRUE(runUntil([&] { return !game->currentWalker.get() && veil->factor() <= 0; }, 5));
  run(0.3);
  EXPECT_EQ(objects()->winCoins, 1);
  EXPECT_EQ(coins->extraPoints, 0);
  EXPECT_FALSE(baby->state().walker);
  EXPECT_TRUE(babyObject->parent() == world().find("Room/Nest"));
  EXPECT_EQ(world().find("Room/CoinSpots/A")->childCount(), 0);
  EXPECT_FALSE(obstacle());
  EXPECT_EQ(errorLines(), "");
}

TEST_F(WalkerGame, leavingBeforeTheEndPaysNothing) {
  load();
  enter();
  ASSERT_TRUE(runUntil([&] { return walker()->coins() == 1; }, 5));
  stack->goBack();
  ASSERT_TRUE(runUntil([&] { return !game->currentWalker.get() && veil->factor() <= 0; }, 5));
  run(0.3);
  EXPECT_EQ(objects()->winCoins, 0);
  EXPECT_EQ(coins->extraPoints, 0);
  EXPECT_EQ(objective->timesInTheDay, 0);
  EXPECT_EQ(errorLines(), "");
}

TEST_F(WalkerGame, anObstacleDraggedOntoTheWalkerStopsAtTheLastFreePointTowardTheFinger) {
  load();
  enter();
  run(0.2);
  const engine::Vec3 from = obstacle()->transform().position();
  const engine::Vec3 walkerAt = walker()->transform().position();
  fingerDrag(onScreen(from + engine::Vec3(0, 0.5f, 0)), onScreen(walkerAt + engine::Vec3(0, 0.5f, 0)), 10);
  const float z = obstacle()->transform().position().z;
  EXPECT_LT(z, from.z);              // it came toward the walker...
  EXPECT_GT(z, walkerAt.z + 0.99f);  // ...and stopped short of overlapping it
}

TEST_F(WalkerGame, speedUpStretchesKeepTheirGapsAfterTheInitialArea) {
  load();
  enter();
  WalkerInGame* w = walker();
  w->speedUpLengthMin = w->speedUpLengthMax = 0.3f;
  w->numOfRandomSpeedUps = 3;
  for (int seed = 1; seed < 20; ++seed) {
    engine::Random r(seed);
    w->drawSpeedUps(r);
    ASSERT_EQ(w->speedUpStarts.size(), 3u);
    EXPECT_NEAR(w->speedUpStarts[0], 0.2f, 1e-5);  // the longest stretches leave no room to move
    EXPECT_GE(w->speedUpStarts[1] - w->speedUpStarts[0], 0.1f - 1e-5);
    EXPECT_GE(w->speedUpStarts[2] - w->speedUpStarts[1], 0.1f - 1e-5);
  }
  w->speedUpLengthMin = 0.05f;
  for (int seed = 1; seed < 20; ++seed) {
    engine::Random r(seed);
    w->drawSpeedUps(r);
    EXPECT_GE(w->speedUpStarts[0], 0.2f - 1e-5);
    EXPECT_TRUE(w->inSpeedUp(w->speedUpStarts[1] + w->speedUpLenghts[1] / 2));
  }
}

}  // namespace
