// The rocking chair: the toy placed through its games slot makes the chair model and plays the entry; the baby
// rocks behind the fade and comes back on leaving; the swing follows the phone's tilt as a damped, clamped
// spring; the coins are shown in turn, each paid once when the swing reaches it, the objective done after the
// last and the coins committed only when a visit saw them all.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "baby/character_base.h"
#include "care/objective.h"
#include "care/text_monitor.h"
#include "controls/push_button.h"
#include "engine/device/input.h"
#include "input/input_stack.h"
#include "minigames/rocking_chair.h"
#include "objects/play_animation.h"
#include "scene/back_stack.h"
#include "scene/fullscreen_fade.h"
#include "scene/scene_fixture.h"
#include "scene/swap_scene.h"

namespace {

using game::RockingChairAction;

class RockingChairGame : public scenetest::SceneTest {
 protected:
  // The room: a camera with a short entry clip, the veil, the baby in its nest, an item bar, a lamp the chair
  // hides, a room button, the chair's place, the back control, the entry, the objective, the coin counter, the
  // coin sound, the controller and the toy. The chair template: a seat, a swinging part whose one-second clip
  // runs from one end to the other, a front and a back coin (hidden in the model).
  void load(const std::string& gameFields = "") {
    service("TouchManager", "GestureManager");
    writeResource("entryCamera", R"({"kind": "clip", "length": 0.2, "curves": [
        {"path": "", "property": "localPosition.x", "keys": [[0, 0, 0, 0], [0.2, 1, 0, 0]]}]})");
    writeResource("swing", R"({"kind": "clip", "length": 1, "curves": [
        {"path": "Swing", "property": "localPosition.x", "keys": [[0, -1, 2, 2], [1, 1, 2, 2]]}]})");
    writeResource("chair", R"({"object": {"name": "Chair", "components": [
        {"type": "Animation", "clip": "swing", "clips": ["swing"], "playAutomatically": false, "wrapMode": "ClampForever"},
        {"type": "RockingChairInGame", "rocker": 3, "babyPosition": "Chair/Seat", "rockingAnimation": "Chair",
         "coins": ["Chair/Front", "Chair/Back"]}],
      "children": [{"name": "Seat"}, {"name": "Swing"},
        {"name": "Front", "active": false, "components": [{"type": "RockingChairCoin", "front": true}]},
        {"name": "Back", "active": false, "components": [{"type": "RockingChairCoin", "coinPosition": 0.8}]}]}})");
    loadScene(rootScene("Room", "",
                        inputStackChild() + R"(,
        {"name": "Camera", "components": [{"type": "CameraRotation"},
            {"type": "Animation", "clips": ["entryCamera"], "playAutomatically": false}]},
        {"name": "Veil", "components": [{"type": "FullscreenFade"}]},
        {"name": "Nest", "children": [{"name": "Baby", "components": [{"type": "CharacterBase"}]}]},
        {"name": "Bar", "components": [{"type": "BarDragInfo"}]},
        {"name": "Lamp"},
        {"name": "Button", "components": [{"type": "PushableGUI"}]},
        {"name": "Place", "position": [4, 0, 0]},
        {"name": "BackControl", "components": [{"type": "InputObject"}]},
        {"name": "Entry", "components": [{"type": "PlayAnimation", "objectToAnimate": "Room/Camera",
            "animationClip": "entryCamera", "endReceiver": "Room/Game", "cameraRotation": "Room/Camera"}]},
        {"name": "Objective", "components": [{"type": "Objective", "triggerDoneIfNotCurrent": true}]},
        {"name": "Coins", "components": [{"type": "RichText"}, {"type": "TextMonitor"}]},
        {"name": "Sound", "components": [{"type": "AudioSource"}]},
        {"name": "Game", "components": [{"type": "RockingChairAction", "child": "Room/Nest/Baby",
            "fadeCamera": "Room/Veil", "fadeTime": 0.2, "bars": ["Room/Bar"], "hideObjects": ["Room/Lamp"],
            "inputs": ["Room/BackControl"], "playAnimation": {"object": "Room/Entry", "component": "PlayAnimation"},
            "objective": "Room/Objective", "targetPosition": "Room/Place", "pushableGUIs": ["Room/Button"],
            "coinMonitor": "Room/Coins", "coinSound": "Room/Sound", "accelerationLimit": 0.6,
            "coinsStartTime": 1, "coinsWaitTimeMin": 1, "coinsWaitTimeMax": 1,
            "coinsDurationTimeMin": 2, "coinsDurationTimeMax": 2)" +
                            gameFields + R"(}]},
        {"name": "Toy", "components": [{"type": "RockingChair", "playAnimation": "Room/Entry",
            "rockingChairAction": "Room/Game", "rockingChair": "chair"}]})"),
              "Room");
    ASSERT_EQ(errorLines(), "");
    steps(1);
    game = world().find("Room/Game")->getComponent<RockingChairAction>();
    baby = world().find("Room/Nest/Baby")->getComponent<game::CharacterBase>();
    babyObject = world().find("Room/Nest/Baby");
    veil = world().find("Room/Veil")->getComponent<game::FullscreenFade>();
    objective = world().find("Room/Objective")->getComponent<game::Objective>();
    coins = world().find("Room/Coins")->getComponent<game::TextMonitor>();
    toy = world().find("Room/Toy")->getComponent<game::RockingChair>();
    lamp = world().find("Room/Lamp");
    stack = game::BackStack::getBackStack();
    inputs = game::SwapScene::GetScene()->inputStack();
    ASSERT_TRUE(game && baby && veil && objective && coins && toy && stack && inputs);
    game->r = engine::Random(5);
  }

  void run(double seconds) {
    runUntil([] { return false; }, seconds);
  }
  // Tilts the phone: a positive lean swings the chair towards its front (1).
  void lean(float towardsFront) { world().service<engine::Input>().setAcceleration({-towardsFront, 0, -1}); }
  // Places the toy and waits until the chair rocks on a clear screen.
  void enter() {
    toy->init(nullptr);
    ASSERT_TRUE(runUntil(
        [&] { return game->rockingChairBase && game->rockingChairBase->activeSelf() && veil->factor() <= 0; }, 5));
  }
  void leave() {
    stack->goBack();
    ASSERT_TRUE(runUntil([&] { return !game->rockingChairBase && veil->factor() <= 0; }, 5));
    run(0.2);
  }
  engine::Object* coin(const char* name) { return game->rockingChairBase->findPath(name); }
  // Rocks towards whichever coin is shown, for `seconds`; returns the number of frames a coin was shown.
  int chaseCoins(double seconds) {
    int shown = 0;
    for (double t = 0; t < seconds; t += 0.05) {
      const bool front = coin("Front")->activeSelf(), back = coin("Back")->activeSelf();
      shown += front || back;
      lean(front ? 1.0f : back ? -1.0f : 0.0f);
      world().step(0.05);
    }
    return shown;
  }

  RockingChairAction* game = nullptr;
  game::CharacterBase* baby = nullptr;
  engine::Object* babyObject = nullptr;
  game::FullscreenFade* veil = nullptr;
  game::Objective* objective = nullptr;
  game::TextMonitor* coins = nullptr;
  game::RockingChair* toy = nullptr;
  engine::Object* lamp = nullptr;  // found only while shown
  game::BackStack* stack = nullptr;
  game::InputStack* inputs = nullptr;
};

TEST_F(RockingChairGame, placingTheToySeatsTheBabyInANewChairAndLeavingPutsTheRoomBack) {
  load();
  toy->init(nullptr);
  ASSERT_TRUE(game->rockingChairBase);
  EXPECT_FALSE(game->rockingChairBase->activeSelf());  // made, and kept off until the screen is black
  enter();
  engine::Object* chair = game->rockingChairBase.get();
  EXPECT_TRUE(chair->parent() == world().find("Room/Place"));
  EXPECT_EQ(chair->transform().localPosition(), engine::Vec3(0));
  EXPECT_TRUE(babyObject->parent() == chair->findPath("Seat"));
  EXPECT_TRUE(baby->state().rocking);
  EXPECT_EQ(baby->state().rocker, 3);
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_TRUE(inputs->exclusiveMode);
  EXPECT_FALSE(stack->backWithBack);
  EXPECT_TRUE(game->withCoins);
  EXPECT_TRUE(coins->alternativeMode);
  EXPECT_EQ(coins->alternativeTotal, 2);
  EXPECT_EQ(coins->extraPoints, 0);

  leave();
  EXPECT_TRUE(babyObject->parent() == world().find("Room/Nest"));
  EXPECT_EQ(babyObject->transform().localPosition(), engine::Vec3(0));
  EXPECT_FALSE(baby->state().rocking);
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_TRUE(world().find("Room/Button")->getComponent<game::PushableGUI>()->enabled());
  EXPECT_TRUE(inputs->isInBasecondition());
  EXPECT_FALSE(coins->alternativeMode);
  EXPECT_FALSE(game->withCoins);
  EXPECT_EQ(world().find("Room/Place")->childCount(), 0);  // the chair model is gone
  EXPECT_EQ(errorLines(), "");
}

TEST_F(RockingChairGame, aMissingChairTemplateIsReportedAndNothingIsPlaced) {
  load();
  toy->rockingChair = "noSuchChair";
  toy->init(nullptr);
  run(1);
  EXPECT_FALSE(game->rockingChairBase);
  EXPECT_TRUE(babyObject->parent() == world().find("Room/Nest"));
  EXPECT_THAT(errorLines(), testing::HasSubstr("noSuchChair"));
}

TEST_F(RockingChairGame, theSwingFollowsTheTiltAndSettlesBackToRestWithoutIt) {
  load(R"(, "coinsStartTime": 1000)");
  enter();
  run(2);
  EXPECT_FLOAT_EQ(game->position, 0.5f);  // no tilt: the chair stays at rest
  lean(1);
  ASSERT_TRUE(runUntil([&] { return game->position > 0.7f; }, 5));
  // The swing shows on the chair's clip.
  EXPECT_NEAR(game->rockingChairBase->findPath("Swing")->transform().localPosition().x, game->position * 2 - 1, 1e-3);
  lean(-1);
  ASSERT_TRUE(runUntil([&] { return game->position < 0.3f; }, 10));
  lean(0);
  run(90);
  EXPECT_NEAR(game->position, 0.5f, 0.02f);
}

TEST_F(RockingChairGame, theSwingStopsAtItsEndsAndAnyFrictionKeepsItANumber) {
  load(R"(, "coinsStartTime": 1000)");
  enter();
  struct Case {
    float proportionalConstant, friction, lean;
    float end;  // where the swing stops; negative: anywhere within the ends
  };
  const Case cases[] = {{0, 0.15f, 1, 1}, {0, 0.15f, -1, 0}, {1, 3, 1, -1}, {1, -2, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "friction " << c.friction << " lean " << c.lean);
    game->accelerationLimit = game->globalAccelerationLimit = game->globalSpeedLimit = 10;
    game->proportionalConstant = c.proportionalConstant;
    game->friction = c.friction;
    game->stopRoutine("anim");
    game->setupPosition(0.5f);
    game->startRoutine("anim", game->anim());
    lean(c.lean);
    for (int i = 0; i < 60; ++i) {
      world().step(0.05);
      ASSERT_TRUE(std::isfinite(game->position));
      ASSERT_GE(game->position, 0.0f);
      ASSERT_LE(game->position, 1.0f);
      if (game->position == 0 || game->position == 1) ASSERT_EQ(game->speed, 0.0f);  // stopped at an end
    }
    if (c.end >= 0) EXPECT_NEAR(game->position, c.end, 0.01f);
  }
}

// The coins wait 1 s each and stay 4 s, the first wait starting 1 s after the rocking starts.
constexpr const char* kSchedule = R"(, "coinsDurationTimeMin": 4, "coinsDurationTimeMax": 4)";

TEST_F(RockingChairGame, eachCoinReachedIsPaidOnceAndAFullVisitCompletesTheObjectiveAndCommitsThem) {
  load(kSchedule);
  enter();
  // Rock towards whichever coin is shown; note when each coin shows first and when it goes.
  std::vector<double> shownAt, goneAt;
  std::vector<int> paidWhenGone;
  bool wasShown[2] = {false, false};
  const char* names[2] = {"Front", "Back"};
  for (double t = 0; t < 16; t += 0.05) {
    bool shown[2];
    for (int k = 0; k < 2; ++k) {
      shown[k] = coin(names[k])->activeSelf();
      if (shown[k] && !wasShown[k]) shownAt.push_back(t);
      if (!shown[k] && wasShown[k]) goneAt.push_back(t), paidWhenGone.push_back(coins->extraPoints);
      wasShown[k] = shown[k];
    }
    lean(shown[0] ? 1.0f : shown[1] ? -1.0f : 0.0f);
    world().step(0.05);
  }
  ASSERT_EQ(shownAt.size(), 2u);  // each coin shown once, in turn
  ASSERT_EQ(goneAt.size(), 2u);
  EXPECT_NEAR(shownAt[0], 2, 0.35);
  EXPECT_LT(goneAt[0], shownAt[0] + 4);           // caught before its stay was over...
  EXPECT_NEAR(shownAt[1] - shownAt[0], 5, 0.11);  // ...yet the next waits for the full stay plus its own wait
  EXPECT_THAT(paidWhenGone, testing::ElementsAre(1, 2));
  EXPECT_EQ(coins->extraPoints, 2);  // swinging on past the caught coins pays nothing more
  EXPECT_TRUE(objective->done());
  leave();
  EXPECT_EQ(coins->extraPoints, 0);
}

TEST_F(RockingChairGame, leavingBeforeTheLastCoinHasGonePaysNothingForTheVisit) {
  load(kSchedule);
  enter();
  chaseCoins(5);
  ASSERT_EQ(coins->extraPoints, 1);
  leave();
  EXPECT_FALSE(objective->done());
  EXPECT_EQ(coins->extraPoints, 0);
}

TEST_F(RockingChairGame, withTheObjectiveDoneAtEntryTheCoinsAreNeitherShownNorCounted) {
  load(kSchedule);
  objective->setDone(true);
  ASSERT_TRUE(objective->done());
  enter();
  EXPECT_FALSE(game->withCoins);
  EXPECT_FALSE(coins->alternativeMode);
  for (float side : {1.0f, -1.0f, 1.0f}) {
    lean(side);
    run(4);
    EXPECT_FALSE(coin("Front")->activeSelf() || coin("Back")->activeSelf());
  }
  EXPECT_EQ(coins->extraPoints, 0);
  leave();
}

}  // namespace
