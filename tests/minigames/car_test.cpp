// The toy car: the toy placed through its games slot makes the car and plays the entry; behind the fade the
// car stands on the track with the baby in it and the camera on it. Two levers drive it; coins come one at a
// time and are collected by driving through them, each once; after the last the run is counted, the game
// closes itself and the coins are paid. Leaving earlier pays nothing. The help slides hold the coin clock.
#include <gmock/gmock.h>

#include <string>

#include "baby/character_base.h"
#include "care/objective_crawling.h"
#include "care/text_monitor.h"
#include "engine/device/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "minigames/car.h"
#include "objects/drop_area.h"
#include "objects/play_animation.h"
#include "scene/back_stack.h"
#include "scene/fullscreen_fade.h"
#include "toy_game_room.h"

namespace {

using game::CarAction;
using game::CarPad;

class CarGame : public minigametest::ToyGameRoom {
 protected:
  // The room: the room camera, a camera of its own for the levers, the veil, the baby, the entry, the
  // objective, the coin counter, the two levers (a knob on a pivot the lever's clip turns by 60 degrees about
  // the view axis; the left half of the screen starts the forward lever, the right half the steering), the
  // track's start, an obstacle place and three coin spots, all three 3 m ahead of the start. The car is a free
  // body kept level, with a solid box and a trigger.
  void load(const std::string& gameFields = "") {
    writeFrameResources();
    writeResource("verticalLever", R"({"kind": "clip", "length": 1, "curves": [
        {"path": "Pivot", "property": "localEulerAngles.z", "keys": [[0, -30, 60, 60], [1, 30, 60, 60]]}]})");
    writeResource("horizontalLever", R"({"kind": "clip", "length": 1, "curves": [
        {"path": "Pivot", "property": "localEulerAngles.z", "keys": [[0, 30, -60, -60], [1, -30, -60, -60]]}]})");
    writeResource("car", R"({"object": {"name": "Car", "components": [
        {"type": "Rigidbody", "useGravity": false, "constraints": 84, "mass": 1},
        {"type": "BoxCollider", "size": [1, 1, 2]},
        {"type": "CarInGame", "rigidBody": "Car", "forwardReference": "Car", "wheelReference": "Car",
         "babyPosition": "Car/Seat", "cameraPosition": "Car/View", "maxForce": 8, "drag": 1, "angularDrag": 1,
         "wheels": ["Car/Wheel"], "wheelCenter": "Car/Wheel", "wheelRadiusRef": "Car/Wheel/Rim"}],
      "children": [{"name": "Seat", "position": [0, 0.5, 0]}, {"name": "View", "position": [0, 2, -4]},
        {"name": "Wheel", "position": [0, -0.5, 0.8], "children": [{"name": "Rim", "position": [0, 0.3, 0]}]},
        {"name": "Trigger", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1.2, 1.2, 2.2]}]}]}})");
    writeResource("coin", R"({"object": {"name": "Coin", "components": [
        {"type": "Coin"}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.3}]}})");
    writeResource("cone", R"({"object": {"name": "Cone", "components": [{"type": "BoxCollider"}]}})");
    const std::string lever = R"(, "children": [{"name": "Pivot", "children": [
        {"name": "Knob", "position": [KX, KY, 0], "components": [{"type": "SphereCollider", "radius": 0.2}]}]}])";
    auto pad = [&](const std::string& name, const std::string& clip, const std::string& pos, int orientation,
                   const std::string& rect, const char* kx, const char* ky) {
      std::string children = lever;
      children.replace(children.find("KX"), 2, kx);
      children.replace(children.find("KY"), 2, ky);
      return R"({"name": ")" + name + R"(", "position": )" + pos + R"(, "components": [
          {"type": "Animation", "clip": ")" +
             clip + R"(", "clips": [")" + clip + R"("], "playAutomatically": false},
          {"type": "DropAreaRect", "rect": )" +
             rect + R"(},
          {"type": "CarPad", "viewCamera": "Room/PadCamera", "dragCollider": "Room/)" +
             name + R"(/Pivot/Knob",
           "center": "Room/)" +
             name + R"(/Pivot", "animationPad": "Room/)" + name + R"(", "orientation": )" +
             std::to_string(orientation) + R"(, "area": "Room/)" + name + R"("}])" + children + "}";
    };
    loadScene(rootScene("Room", "",
                        inputStackChild() + R"(,
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}, {"type": "CameraRotation"},
            {"type": "Animation", "clips": ["entryCamera"], "playAutomatically": false}]},
        {"name": "PadCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
)" + frameObjects() + R"(
        {"name": "Entry", "components": [{"type": "PlayAnimation", "objectToAnimate": "Room/Camera",
            "animationClip": "entryCamera", "endReceiver": "Room/Game", "cameraRotation": "Room/Camera"}]},
        {"name": "Objective", "components": [{"type": "ObjectiveCar", "numberOfRunsToCompleteObjective": 2}]},
        {"name": "Start", "position": [0, 0, 20]},
        {"name": "ObstaclePlace", "position": [5, 0, 20]},
        {"name": "Spots", "position": [0, 0, 23], "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
        )" +
                            pad("Vertical", "verticalLever", "[-2, -3, 0]", 0,
                                R"({"x": 0, "y": 0, "width": 540, "height": 1920})", "1", "0") +
                            ",\n" +
                            pad("Horizontal", "horizontalLever", "[2, -3, 0]", 1,
                                R"({"x": 540, "y": 0, "width": 540, "height": 1920})", "0", "1") +
                            R"(,
        {"name": "Game", "components": [{"type": "CarAction", "child": "Room/Nest/Baby", "backTarget": "Room/Nest",
            "fadeCamera": "Room/Veil", "fadeTime": 0.2, "inputs": ["Room/BackControl"],
            "playAnimation": {"object": "Room/Entry", "component": "PlayAnimation"}, "objective": "Room/Objective",
            "camera": "Room/Camera", "fov": 70, "startPoint": "Room/Start", "coinMonitor": "Room/Coins",
            "totalCoins": 3, "initialWait": 0.5, "waitAtEnd": 0.5, "waitForCoins": 0.5, "timeForOneCoin": 100,
            "timeBetweenCoins": 0.5, "horizontalPad": "Room/Horizontal", "verticalPad": "Room/Vertical",
            "obstaclePlaces": ["Room/ObstaclePlace"], "obstacles": ["cone"],
            "coinPlaces": ["Room/Spots/A", "Room/Spots/B", "Room/Spots/C"], "coin": "coin")" +
                            gameFields + R"(}]},
        {"name": "Toy", "components": [{"type": "Car", "playAnimation": "Room/Entry", "carAction": "Room/Game",
            "car": "car"}]})"),
              "Room");
    ASSERT_EQ(errorLines(), "");
    steps(1);
    game = world().find("Room/Game")->getComponent<CarAction>();
    babyObject = world().find("Room/Nest/Baby");
    baby = babyObject->getComponent<game::CharacterBase>();
    veil = world().find("Room/Veil")->getComponent<game::FullscreenFade>();
    objective = world().find("Room/Objective")->getComponent<game::ObjectiveCar>();
    coins = world().find("Room/Coins")->getComponent<game::TextMonitor>();
    toy = world().find("Room/Toy")->getComponent<game::Car>();
    vertical = world().find("Room/Vertical")->getComponent<CarPad>();
    horizontal = world().find("Room/Horizontal")->getComponent<CarPad>();
    stack = game::BackStack::getBackStack();
    ASSERT_TRUE(game && baby && veil && objective && coins && toy && vertical && horizontal && stack);
  }

  // Places the toy and waits until the car can be driven on a clear screen.
  void enter() {
    toy->init(nullptr);
    ASSERT_TRUE(runUntil([&] { return game->inited && veil->factor() <= 0; }, 5));
  }
  engine::Vec3 carPosition() { return game->currentCar->transform().position(); }
  // A finger on the lever's knob, moved along the lever's axis by `pixels` and held there.
  void hold(CarPad* pad, float pixels) {
    auto& in = world().service<engine::Input>();
    const engine::Vec2 from = pad->basePoint;
    const engine::Vec2 axis =
        pad->orientation == CarPad::Orientation::Vertical ? engine::Vec2(0, 1) : engine::Vec2(1, 0);
    in.touchDown(7, from);
    world().step(0.05);
    for (int i = 1; i <= 5; ++i) {
      in.touchMove(7, from + axis * (pixels * static_cast<float>(i) / 5));
      world().step(0.05);
    }
  }
  void release() {
    world().service<engine::Input>().touchUp(7);
    world().step(0.05);
  }
  // Drives with the forward lever held until the car's track position passes `z` (forward when above it).
  bool driveTo(float z, double seconds) {
    const bool forward = z > carPosition().z;
    hold(vertical, forward ? 400.0f : -400.0f);
    const bool reached = runUntil(
        [&] { return !game->currentCar.get() || (forward ? carPosition().z > z : carPosition().z < z); }, seconds);
    release();
    return reached;
  }

  CarAction* game = nullptr;
  game::CharacterBase* baby = nullptr;
  engine::Object* babyObject = nullptr;
  game::FullscreenFade* veil = nullptr;
  game::ObjectiveCar* objective = nullptr;
  game::TextMonitor* coins = nullptr;
  game::Car* toy = nullptr;
  CarPad* vertical = nullptr;
  CarPad* horizontal = nullptr;
  game::BackStack* stack = nullptr;
};

TEST_F(CarGame, placingTheToyPutsTheCarOnTheTrackWithTheBabyAndTheCameraAndLeavingPutsTheRoomBack) {
  load();
  engine::Object* camera = world().find("Room/Camera");
  engine::Object* cameraParent = camera->parent();
  enter();
  engine::Object* car = &game->currentCar->object();
  EXPECT_TRUE(car->parent() == world().find("Room/Start"));
  EXPECT_TRUE(baby->state().car);
  EXPECT_NEAR(glm::length(babyObject->transform().position() - car->findPath("Seat")->transform().position()), 0, 1e-4);
  EXPECT_TRUE(camera->parent() == car->findPath("View"));
  EXPECT_FLOAT_EQ(camera->getComponent<engine::Camera>()->fieldOfView, 70);
  EXPECT_EQ(world().find("Room/ObstaclePlace")->childCount(), 1);
  EXPECT_TRUE(coins->alternativeMode);
  EXPECT_EQ(coins->alternativeTotal, 3);
  EXPECT_TRUE(objects()->helpCarDone);  // the first game ever is marked, so the help opens only once

  stack->goBack();
  ASSERT_TRUE(runUntil([&] { return !game->currentCar.get() && veil->factor() <= 0; }, 5));
  run(0.3);
  EXPECT_FALSE(baby->state().car);
  EXPECT_TRUE(babyObject->parent() == world().find("Room/Nest"));
  EXPECT_TRUE(camera->parent() == cameraParent);
  EXPECT_EQ(camera->transform().localPosition(), engine::Vec3(0, 0, -10));  // back where it stood
  EXPECT_EQ(world().find("Room/ObstaclePlace")->childCount(), 0);
  EXPECT_EQ(world().find("Room/Start")->childCount(), 0);
  EXPECT_FALSE(coins->alternativeMode);
  EXPECT_EQ(errorLines(), "");
}

// The next coin comes only once the car has driven clear of the spot.
constexpr const char* kClearOfTheSpot = R"(, "timeBetweenCoins": 1.5)";

TEST_F(CarGame, theLeversDriveTheCarThroughEachCoinOnItsRouteAndTheRunPaysEveryCoinOnce) {
  load(kClearOfTheSpot);
  enter();
  ASSERT_TRUE(runUntil([&] { return game->currentCoinTransform.get() != nullptr; }, 3));
  const float start = carPosition().z;
  // Forward through the spot, back through it, forward again: one coin on each pass.
  ASSERT_TRUE(driveTo(26.5f, 6));
  EXPECT_EQ(coins->extraPoints, 1);
  EXPECT_EQ(game->currentCar->coins(), 1);
  ASSERT_TRUE(runUntil([&] { return game->currentCoinTransform.get() != nullptr; }, 3));
  ASSERT_TRUE(driveTo(19.5f, 6));
  EXPECT_EQ(coins->extraPoints, 2);
  ASSERT_TRUE(runUntil([&] { return game->currentCoinTransform.get() != nullptr; }, 3));
  ASSERT_TRUE(driveTo(24, 6));
  EXPECT_EQ(coins->extraPoints, 3);
  ASSERT_TRUE(game->currentCar);
  EXPECT_GT(carPosition().z, start);
  EXPECT_TRUE(game->completedObjective);
  EXPECT_EQ(objective->timesInTheDay, 1);  // the run is counted once
  // The game closes by itself and pays the three coins.
  ASSERT_TRUE(runUntil([&] { return !game->currentCar.get() && veil->factor() <= 0; }, 6));
  run(0.5);
  EXPECT_EQ(objects()->winCoins, 3);
  EXPECT_EQ(coins->extraPoints, 0);
  EXPECT_EQ(objective->timesInTheDay, 1);
  EXPECT_EQ(errorLines(), "");
}

TEST_F(CarGame, leavingBeforeTheRunIsCompletePaysNothing) {
  load(kClearOfTheSpot);
  enter();
  ASSERT_TRUE(runUntil([&] { return game->currentCoinTransform.get() != nullptr; }, 3));
  ASSERT_TRUE(driveTo(26.5f, 6));
  ASSERT_EQ(coins->extraPoints, 1);
  stack->goBack();
  ASSERT_TRUE(runUntil([&] { return !game->currentCar.get() && veil->factor() <= 0; }, 5));
  run(0.3);
  EXPECT_EQ(objects()->winCoins, 0);
  EXPECT_EQ(coins->extraPoints, 0);
  EXPECT_EQ(objective->timesInTheDay, 0);
}

TEST_F(CarGame, theBackButtonDuringTheWaitAfterTheRunLeavesOnceAndPaysOnce) {
  load(R"(, "totalCoins": 1, "timeForOneCoin": 0.5, "waitAtEnd": 1)");
  enter();
  // The only coin comes and goes untaken: the run is complete all the same.
  ASSERT_TRUE(runUntil([&] { return game->completedObjective; }, 3));
  // The self-close waits; the player presses back meanwhile.
  run(1.2);
  ASSERT_TRUE(game->currentCar);
  stack->goBack();
  run(4);
  EXPECT_FALSE(game->currentCar);
  EXPECT_TRUE(babyObject->parent() == world().find("Room/Nest"));
  EXPECT_FLOAT_EQ(veil->factor(), 0);
  EXPECT_EQ(objective->timesInTheDay, 1);
  EXPECT_EQ(errorLines(), "");
}

TEST_F(CarGame, theHelpSlidesHoldTheCoinClockWithTheTimeItHadLeft) {
  load(R"(, "timeForOneCoin": 10, "timeBetweenCoins": 2, "waitForCoins": 2, "initialWait": 0.2)");
  toy->init(nullptr);
  // Opened before the first coin: the first coin still comes, its wait resumed on closing.
  ASSERT_TRUE(runUntil([&] { return game->isInvoking("showCoin"); }, 3));
  run(0.5);
  game->currentCar->slides(true);
  run(5);
  EXPECT_FALSE(game->currentCoinTransform);
  game->currentCar->slides(false);
  ASSERT_TRUE(runUntil([&] { return game->currentCoinTransform.get() != nullptr; }, 3));
  // Opened 4 s after a coin came, closed later: it stays 6 s more.
  run(4);
  game->slides(true);
  EXPECT_TRUE(vertical->blockSwipe && horizontal->blockSwipe);
  run(3);
  ASSERT_TRUE(game->currentCoinTransform);
  game->slides(false);
  run(5.8);
  EXPECT_TRUE(game->currentCoinTransform);
  ASSERT_TRUE(runUntil([&] { return !game->currentCoinTransform.get(); }, 0.4));
  // Opened 1 s after a coin went: the next comes 1 s after closing, and only one coin clock runs.
  run(1);
  game->slides(true);
  run(3);
  game->slides(false);
  run(0.9);
  EXPECT_FALSE(game->currentCoinTransform);
  run(0.2);
  ASSERT_TRUE(game->currentCoinTransform);
  EXPECT_EQ(game->currentCoin, 2);
  run(9.5);
  EXPECT_TRUE(game->currentCoinTransform);
  EXPECT_EQ(game->currentCoin, 2);
}

TEST_F(CarGame, aLeverFollowsItsFingerSpringsBackWhenReleasedAndIgnoresSwipesOutsideItsArea) {
  load();
  enter();
  hold(vertical, 300);
  EXPECT_GT(vertical->value, 0.9f);
  EXPECT_FLOAT_EQ(horizontal->value, 0.5f);  // the other lever's area was not touched
  release();
  run(0.1);
  EXPECT_GT(vertical->value, 0.5f);  // on its way back, at 2 per second
  run(0.5);
  EXPECT_FLOAT_EQ(vertical->value, 0.5f);
  hold(horizontal, -300);
  EXPECT_LT(horizontal->value, 0.1f);
  release();
  // Inverted, the ends swap and the rest stays the middle.
  vertical->invertOutput = true;
  vertical->setPosition(0.5f);
  EXPECT_FLOAT_EQ(vertical->value, 0.5f);
  vertical->setPosition(1);
  EXPECT_FLOAT_EQ(vertical->value, 0);
  vertical->setPosition(0.5f);
  vertical->invertOutput = false;
  // A swipe started off the lever's area (the area shrunk to nothing) does not move it.
  world().find("Room/Vertical")->getComponent<game::DropAreaRect>()->rect = engine::Rect{0, 0, 0, 0};
  hold(vertical, 300);
  EXPECT_FLOAT_EQ(vertical->value, 0.5f);
  release();
}

}  // namespace
