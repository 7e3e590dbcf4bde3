// The high chair: the appetite decides each spoonful (the bite taken first, the chance from the appetite
// before it, the meal's permanent bonuses a floor); the spoon counts only when loaded over the plate and let go
// over the face; the cup, a toy and a garment each raise the appetite once per spoonful (or per meal); the
// meal ends after the last spoon or when enough were eaten, and only a win counts on the objective.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "baby/character_base.h"
#include "care/objective_recurring.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "minigames/high_chair.h"
#include "objects/play_animation.h"
#include "scene/back_stack.h"
#include "state/object_viewer_info.h"
#include "toy_game_room.h"

namespace {

using game::HighChairAction;
using Drag = game::FollowingGesture::DragInfo;

class HighChairGame : public minigametest::ToyGameRoom {
 protected:
  // An object of the room by its path below the room, inactive ones included.
  engine::Object* at(const std::string& path) { return world().find("Room")->findPath(path); }
  // The room: the frame's objects, a camera, the chair's seat, the plate with its one-second clip, the spoon
  // (the plate at the screen's bottom left, the face at its top right), the cup with three levels, the cup's
  // item (a bonus of exactly 30), a toy item (exactly 10) and the controller: three spoons, two to win, and
  // bites of exactly 20.
  void SetUp() override {
    ToyGameRoom::SetUp();
    writeFrameResources();
    writeResource("plateClip", R"({"kind": "clip", "length": 1})");
    writeResource("picture", R"({"kind": "renderTexture", "width": 8, "height": 2})");
    loadScene(rootScene("Room", "", inputStackChild() + R"(,
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}, {"type": "CameraRotation"},
            {"type": "Animation", "clips": ["entryCamera"], "playAutomatically": false}]},
)" + frameObjects() + R"(
        {"name": "Seat"},
        {"name": "Props", "active": false, "children": [
          {"name": "Plate", "components": [{"type": "Animation", "clips": ["plateClip"], "playAutomatically": false},
              {"type": "DropAreaRect", "rect": {"x": 0, "y": 0, "width": 300, "height": 300}}]},
          {"name": "Face", "components": [{"type": "DropAreaRect", "rect": {"x": 700, "y": 1500, "width": 300, "height": 300}}]},
          {"name": "Spoon", "components": [{"type": "ChildAnimationOnDragSpoon", "faceArea": "Room/Props/Face",
              "plateArea": "Room/Props/Plate", "child": "Room/Nest/Baby", "dragCamera": "Room/Camera",
              "targetDepth": 5, "highChair": "Room/Game"}]},
          {"name": "Cup", "components": [{"type": "InputObject"}, {"type": "ChildAnimationOnDragWater",
              "babyArea": "Room/Props/Face", "child": "Room/Nest/Baby", "dragCamera": "Room/Camera", "targetDepth": 5,
              "water": "Room/Props/Cup", "waterLevels": [0, 0.5, 1], "info": "Room/CupItem", "highChair": "Room/Game",
              "hiddenAnimations": ["drink"]}]}]},
        {"name": "CupItem", "components": [{"type": "ObjectViewerInfo", "feedCenter": 30, "feedHalfSize": 0}]},
        {"name": "ToyItem", "components": [{"type": "ObjectViewerInfo", "feedCenter": 10, "feedHalfSize": 0}]},
        {"name": "Toy", "components": [{"type": "FeedGame", "baby": "Room/Nest/Baby", "highChairAction": "Room/Game",
            "objectViewerInfo": "Room/ToyItem", "gameType": 1}]},
        {"name": "Objective", "components": [{"type": "ObjectiveHighChair", "numberOfRecurrences": 1}]},
        {"name": "Entry", "components": [{"type": "PlayAnimation", "objectToAnimate": "Room/Camera",
            "animationClip": "entryCamera", "endReceiver": "Room/Game", "cameraRotation": "Room/Camera"}]},
        {"name": "Game", "components": [{"type": "HighChairAction", "child": "Room/Nest/Baby", "backTarget": "Room/Nest",
            "target": "Room/Seat", "fadeCamera": "Room/Veil", "fadeTime": 0.2, "objectsToPlay": ["Room/Props"],
            "playAnimation": {"object": "Room/Entry", "component": "PlayAnimation"}, "objective": "Room/Objective",
            "plate": "Room/Props/Plate", "water": "Room/Props/Cup", "eatCenter": 20, "eatHalfSize": 0,
            "relativeXsForMiniSpoons": [0.1, 0.2, 0.3], "spoonsNumbers": ["picture", "picture", "picture"],
            "bar": "picture", "indicator": "picture", "overlay": "picture", "spoonLife": "picture"}]})"),
              "Room");
    ASSERT_EQ(errorLines(), "");
    steps(1);
    game = at("Game")->getComponent<HighChairAction>();
    entry = at("Entry")->getComponent<game::PlayAnimation>();
    babyObject = at("Nest/Baby");
    baby = babyObject->getComponent<game::CharacterBase>();
    spoon = at("Props/Spoon")->getComponent<game::ChildAnimationOnDragSpoon>();
    cup = at("Props/Cup")->getComponent<game::ChildAnimationOnDragWater>();
    cupInput = at("Props/Cup")->getComponent<game::InputObject>();
    cupItem = at("CupItem")->getComponent<game::ObjectViewerInfo>();
    objective = at("Objective")->getComponent<game::ObjectiveHighChair>();
    ASSERT_TRUE(game && entry && baby && spoon && cup && objective);
  }
  void enter() {
    entry->act();
    ASSERT_TRUE(runUntil([&] { return game->showBars && game->fadeCamera->factor() <= 0; }, 4));
  }
  // A drag of `who` through the given screen points, the last one letting go.
  template <class T>
  void dragThrough(T* who, std::vector<engine::Vec2> points) {
    const engine::Vec2 from = points.front();
    for (size_t i = 0; i < points.size(); ++i) {
      Drag d;
      d.start = i == 0;
      d.stop = i + 1 == points.size();
      d.startPos = from;
      d.endPos = points[i];
      who->drag(d);
      world().step(0.05);
    }
  }
  static constexpr engine::Vec2 kRest{540, 900}, kPlate{100, 100}, kFace{800, 1600};
  void spoonful() { dragThrough(spoon, {kRest, kPlate, kFace, kFace}); }

  HighChairAction* game = nullptr;
  game::PlayAnimation* entry = nullptr;
  engine::Object* babyObject = nullptr;
  game::CharacterBase* baby = nullptr;
  game::ChildAnimationOnDragSpoon* spoon = nullptr;
  game::ChildAnimationOnDragWater* cup = nullptr;
  game::InputObject* cupInput = nullptr;
  game::ObjectViewerInfo* cupItem = nullptr;
  game::ObjectiveHighChair* objective = nullptr;
};

TEST_F(HighChairGame, aSpoonfulTakesTheBiteAndIsEatenWithAChanceOfTheAppetiteBeforeIt) {
  enter();
  struct Case {
    float hungry, floor;
    bool eaten;
    float after;
  };
  // Full appetite: always eaten; none: always refused; the bite never takes it below the permanent bonuses.
  for (const Case c :
       {Case{100, 0, true, 80}, Case{0, 0, false, 0}, Case{15, 10, false, 10}, Case{100, 90, true, 90}}) {
    game->spoons = game->spoonsGiven = 0;
    game->hungry = c.hungry;
    game->permanentBonuses = c.floor;
    const bool eaten = game->tryToEat();
    if (c.hungry == 0 || c.hungry == 100) EXPECT_EQ(eaten, c.eaten) << c.hungry;
    EXPECT_FLOAT_EQ(game->hungry, c.after) << c.hungry << " over " << c.floor;
    EXPECT_EQ(game->spoonsGiven, 1);
  }
}

TEST_F(HighChairGame, theSpoonCountsOnlyWhenLoadedOverThePlateAndLetGoOverTheFace) {
  enter();
  game->hungry = 100;
  dragThrough(spoon, {kRest, kFace, kFace});  // never touched the plate
  EXPECT_EQ(game->spoonsGiven, 0);
  dragThrough(spoon, {kRest, kPlate, kRest});  // loaded, but let go elsewhere
  EXPECT_EQ(game->spoonsGiven, 0);
  spoonful();
  EXPECT_EQ(game->spoonsGiven, 1);
  EXPECT_EQ(game->spoons, 1);
  EXPECT_TRUE(baby->state().highChairFeedAccepted);
  EXPECT_FALSE(baby->state().highChairFeedRefused);
  EXPECT_FALSE(baby->state().highChairFeedReady);
  EXPECT_FALSE(game::BackStack::getBackStack()->locked());
}

TEST_F(HighChairGame, enoughSpoonfulsWinTheMealWhichCountsOnTheObjectiveAndClosesTheGame) {
  enter();
  EXPECT_TRUE(baby->state().highChair);
  EXPECT_EQ(babyObject->parent(), at("Seat"));
  game->hungry = 100;
  spoonful();
  game->hungry = 100;
  spoonful();
  EXPECT_EQ(game->spoons, 2);
  EXPECT_TRUE(game->completedObjective);
  EXPECT_EQ(objective->currentRecurrences, 1);
  // Every input is off while the meal closes; then the game goes back by itself.
  EXPECT_TRUE(game::SwapScene::GetScene()->inputStack()->exclusiveMode);
  ASSERT_TRUE(runUntil([&] { return entry->ended && !baby->state().highChair && game->fadeCamera->factor() <= 0; }, 6));
  run(0.5);
  EXPECT_EQ(babyObject->parent(), at("Nest"));
  EXPECT_FALSE(at("Props")->activeSelf());
  EXPECT_FALSE(game->completedObjective);  // the book was opened on return
  EXPECT_EQ(objective->currentRecurrences, 1);
}

TEST_F(HighChairGame, theMealEndsAfterTheLastSpoonWithoutAWinAndLeavingEarlyPaysNothing) {
  enter();
  for (int i = 0; i < 3; ++i) {
    game->hungry = 0;
    spoonful();
  }
  EXPECT_EQ(game->spoonsGiven, 3);
  EXPECT_EQ(game->spoons, 0);
  EXPECT_FALSE(game->completedObjective);
  // A spoonful after the last is no spoonful.
  spoonful();
  EXPECT_EQ(game->spoonsGiven, 3);
  ASSERT_TRUE(runUntil([&] { return entry->ended && !baby->state().highChair; }, 6));
  EXPECT_EQ(objective->currentRecurrences, 0);

  // A second meal left at once through the back stack.
  enter();
  game->hungry = 100;
  spoonful();
  game::BackStack::getBackStack()->goBack(entry);
  ASSERT_TRUE(runUntil([&] { return entry->ended && !baby->state().highChair; }, 6));
  EXPECT_EQ(objective->currentRecurrences, 0);
}

TEST_F(HighChairGame, aDrinkAndAToyRaiseTheAppetiteOncePerSpoonfulAndTheEmptyCupGivesNothing) {
  enter();
  game->hungry = 0;
  dragThrough(cup, {kRest, kFace, kFace});
  EXPECT_FLOAT_EQ(game->hungry, 30);
  EXPECT_TRUE(baby->state().highChairFeedWater);
  EXPECT_FALSE(cupInput->enabled());  // until the baby's drinking clip ends
  world().broadcast(world().find("Room"), "babyAnimationEnded", std::string("drink"));
  EXPECT_TRUE(cupInput->enabled());
  dragThrough(cup, {kRest, kFace, kFace});  // the same spoonful: no second bonus
  EXPECT_FLOAT_EQ(game->hungry, 30);
  EXPECT_EQ(cup->currentLevel, 2);
  // The cup is empty now: it stays off and gives nothing.
  world().broadcast(world().find("Room"), "babyAnimationEnded", std::string("drink"));
  EXPECT_FALSE(cupInput->enabled());

  at("Toy")->getComponent<game::FeedGame>()->start(nullptr);
  EXPECT_FLOAT_EQ(game->hungry, 40);
  EXPECT_TRUE(baby->state().highChairFeedKeys);
  at("Toy")->getComponent<game::FeedGame>()->start(nullptr);
  EXPECT_FLOAT_EQ(game->hungry, 40);
  game->tryToEat();  // the next spoonful: the toy may give again, capped at 100
  game->hungry = 95;
  at("Toy")->getComponent<game::FeedGame>()->start(nullptr);
  EXPECT_FLOAT_EQ(game->hungry, 100);
}

TEST_F(HighChairGame, aStableBonusGivesOncePerMealAndAPermanentOneBecomesTheFloor) {
  enter();
  cupItem->stableFeedBonus = true;
  cupItem->permanentFeedBonus = true;
  game->hungry = 0;
  dragThrough(cup, {kRest, kFace, kFace});
  EXPECT_FLOAT_EQ(game->permanentBonuses, 30);
  game->tryToEat();
  EXPECT_FLOAT_EQ(game->hungry, 30);  // the floor holds
  cup->babyAnimationEnded("drink");
  dragThrough(cup, {kRest, kFace, kFace});
  EXPECT_FLOAT_EQ(game->hungry, 30);  // once per meal
}

}  // namespace
