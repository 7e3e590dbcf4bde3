// The generic mini-game frame: the game the scene binds starts and stops on the black screen, the room is set
// aside and put back, the back stack holds during the fades, and a new entry cuts an unfinished exit short.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "baby/character_base.h"
#include "controls/bar_drag_info.h"
#include "input/input_stack.h"
#include "minigames/minigame_action.h"
#include "objects/play_animation.h"
#include "scene/back_stack.h"
#include "scene/fullscreen_fade.h"
#include "scene/scene_fixture.h"
#include "sequences/help_action.h"

namespace {

// The game the scene binds: records what the room looked like when it was started or stopped.
class BoundGame : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BoundGame>& b) {
    b.method("begin", &BoundGame::begin).method("end", &BoundGame::end);
  }
  std::vector<std::string> seen;
  void begin() { seen.push_back("begin " + room()); }
  void end() { seen.push_back("end " + room()); }

 private:
  // Veil factor, bar expansion and whether the help works, as "veil 1 bar 0 help off".
  std::string room() {
    auto* veil = world().find("Room/Veil")->getComponent<game::FullscreenFade>();
    auto* bar = world().find("Room/Bar")->getComponent<game::BarDragInfo>();
    auto* help = world().find("Room/Help")->getComponent<game::HelpAction>();
    return "veil " + std::to_string(static_cast<int>(veil->factor())) + " bar " +
           std::to_string(static_cast<int>(bar->expansion)) + " help " + (help->actived ? "on" : "off");
  }
};

class MinigameFrameTest : public scenetest::SceneTest {
 protected:
  void registerTestTypes(engine::Registry& r) override {
    SceneTest::registerTestTypes(r);
    r.add<BoundGame>("BoundGame");
  }
  void SetUp() override {
    SceneTest::SetUp();
    writeResource("toGame", R"({"kind": "clip", "length": 0.5, "curves": [
        {"path": "", "property": "localPosition.x", "keys": [[0, 0, 0, 0], [0.5, 3, 0, 0]]}]})");
    loadScene(rootScene("Room", "", inputStackChild() + R"(,
        {"name": "Camera", "components": [{"type": "Camera"}, {"type": "DragGesture"}, {"type": "TwoFingersGestures"},
            {"type": "CameraRotation"}, {"type": "Animation", "clips": ["toGame"], "playAutomatically": false}]},
        {"name": "Veil", "components": [{"type": "FullscreenFade"}]},
        {"name": "Baby", "components": [{"type": "CharacterBase"}]},
        {"name": "Bar", "components": [{"type": "BarDragInfo"}]},
        {"name": "Help", "components": [{"type": "HelpAction"}]},
        {"name": "Steps", "components": [{"type": "InputObject"}, {"type": "BoundGame"}]},
        {"name": "Entry", "components": [{"type": "PlayAnimationUse", "objectToAnimate": "Room/Camera",
            "animationClip": "toGame", "endReceiver": "Room/Game", "cameraRotation": "Room/Camera"}]},
        {"name": "Game", "components": [{"type": "MinigameAction", "child": "Room/Baby", "fadeCamera": "Room/Veil",
            "helpAction": "Room/Help", "bars": ["Room/Bar"], "inputActives": ["Room/Steps"],
            "onStart": [{"target": "Room/Baby", "method": "stopCry"}, {"target": "Room/Steps", "method": "begin"}],
            "onStop": [{"target": "Room/Steps", "method": "end"}]}]})"),
              "Room");
    ASSERT_EQ(errorLines(), "");
    steps(1);
    entry = world().find("Room/Entry")->getComponent<game::PlayAnimationUse>();
    frame = world().find("Room/Game")->getComponent<game::MinigameAction>();
    bound = world().find("Room/Steps")->getComponent<BoundGame>();
    baby = world().find("Room/Baby")->getComponent<game::CharacterBase>();
    veil = world().find("Room/Veil")->getComponent<game::FullscreenFade>();
    camera = world().find("Room/Camera");
    stack = game::BackStack::getBackStack();
    inputs = game::SwapScene::GetScene()->inputStack();
    ASSERT_TRUE(entry && frame && bound && baby && veil && stack && inputs);
  }

  game::PlayAnimationUse* entry = nullptr;
  game::MinigameAction* frame = nullptr;
  BoundGame* bound = nullptr;
  game::CharacterBase* baby = nullptr;
  game::FullscreenFade* veil = nullptr;
  engine::Object* camera = nullptr;
  game::BackStack* stack = nullptr;
  game::InputStack* inputs = nullptr;
};

TEST_F(MinigameFrameTest, theBoundGameRunsBetweenTheBlackScreensAndTheRoomComesBackWithCameraAndInputs) {
  entry->act();
  ASSERT_TRUE(runUntil([&] { return entry->ended; }, 2));
  // Only the game's inputs, with the back key still working.
  EXPECT_TRUE(inputs->exclusiveMode);
  EXPECT_EQ(inputs->exclusiveObjects.size(), 1u);
  EXPECT_TRUE(stack->backWithBack);
  // The back key during the fade to black does nothing.
  world().step(0.2);
  EXPECT_TRUE(stack->locked());
  stack->goBack();
  ASSERT_TRUE(runUntil([&] { return veil->factor() <= 0 && !bound->seen.empty(); }, 4));
  world().step(0.05);
  EXPECT_FALSE(stack->locked());
  EXPECT_THAT(bound->seen, testing::ElementsAre("begin veil 1 bar 0 help off"));
  EXPECT_EQ(baby->stopCryNumber, 1);
  EXPECT_NEAR(camera->transform().localPosition().x, 3, 1e-4);  // still inside: the entry was not undone

  stack->goBack();
  ASSERT_TRUE(runUntil([&] { return bound->seen.size() == 2 && veil->factor() <= 0 && entry->ended; }, 5));
  world().step(0.1);
  EXPECT_EQ(bound->seen[1], "end veil 1 bar 1 help on");
  EXPECT_EQ(baby->stopCryNumber, 0);  // the exit released the calming the bound game took
  EXPECT_TRUE(inputs->isInBasecondition());
  EXPECT_TRUE(stack->backWithBack);
  EXPECT_FALSE(stack->locked());
  EXPECT_NEAR(camera->transform().localPosition().x, 0, 1e-4);
}

TEST_F(MinigameFrameTest, aNewEntryDuringTheExitCutsItShortAndStartsWithTheFadeToBlack) {
  entry->act();
  ASSERT_TRUE(runUntil([&] { return bound->seen.size() == 1 && veil->factor() <= 0 && !stack->locked(); }, 4));
  frame->startPlayAnimationUse(true);  // the way out begins
  world().step(0.3);
  ASSERT_GT(veil->factor(), 0);
  ASSERT_LT(veil->factor(), 1);
  frame->endPlayAnimationUse(false);  // in again before the screen is black
  ASSERT_TRUE(runUntil([&] { return bound->seen.size() == 2; }, 3));
  EXPECT_FLOAT_EQ(veil->factor(), 1);
  ASSERT_TRUE(runUntil([&] { return veil->factor() <= 0; }, 3));
  world().step(1.5);
  // The cut exit never stopped the game, and no stale fade darkens the screen again.
  EXPECT_THAT(bound->seen, testing::ElementsAre("begin veil 1 bar 0 help off", "begin veil 1 bar 0 help off"));
  EXPECT_FLOAT_EQ(veil->factor(), 0);
  EXPECT_FALSE(stack->locked());
}

}  // namespace
