// The bath in a small room of the objectives engine: the bath place's entry (no clip, so every run ends in the
// next frames) with its controller and the basin's lid on one object, the dressing place's entry, a baby in
// its cot with a diaper keeper, the water spot, the black veil, the sponge over a body and a face area, the
// soap, a foam template and two duck slots. Whatever ends a bath, the baby must come out of the water with its
// garments and its diaper, and the bath place must be released.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "baby/character_base.h"
#include "baby/character_manage_dresses.h"
#include "care/animation_on_touch.h"
#include "care/child_animation_on_drag.h"
#include "care/illness_objective.h"
#include "care/lavatoio_animation.h"
#include "care/objective_simple.h"
#include "care/wash_baby.h"
#include "controls/gui_info.h"
#include "engine/animation/animation.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_picture.h"
#include "input/input_object.h"
#include "objectives_fixture.h"
#include "objects/play_animation.h"
#include "scene/back_stack.h"
#include "scene/fullscreen_fade.h"

namespace {

using caretest::objective;
using Drag = game::FollowingGesture::DragInfo;

using caretest::kOpen;

// The wash objective, counting the completions it is asked for.
class CountingObjective : public game::ObjectiveSimple {
 public:
  using Base = game::ObjectiveSimple;
  static void describe(engine::TypeBuilder<CountingObjective>& b) {}
  int asked = 0;
  void tryDone() override {
    ++asked;
    ObjectiveSimple::tryDone();
  }
};

// Keeps the diaper the way the baby model's keeper does: hiding remembers whether it was shown.
class DiaperKeeper : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DiaperKeeper>& b) { b.method("showDiaper", &DiaperKeeper::showDiaper); }
  bool shown = true, remembered = true;
  void showDiaper(bool show) {
    if (show) {
      shown = remembered;
    } else {
      remembered = shown;
      shown = false;
    }
  }
};

class BathRoom : public caretest::ObjectivesRoom {
 public:
  void registerTestTypes(engine::Registry& r) override {
    caretest::ObjectivesRoom::registerTestTypes(r);
    r.add<CountingObjective>("CountingObjective");
    r.add<DiaperKeeper>("DiaperKeeper");
  }
  void SetUp() override {
    at(2024, 5, 1, 10);
    writeCareResources();
    writeResource("soap", R"({"kind": "clip", "length": 0.2})");
    writeScene("Elsewhere", R"({"objects": [{"name": "Hall"}]})");
    writeScene("Room", std::string(kCareRoomOpening) + objective("CountingObjective", "Wash", kOpen) + ", " +
                           objective("IllnessObjective", "Illness",
                                     std::string(kOpen) + R"(, "continuous": true, "patologiesBaseNames": ["cold"])") +
                           R"(]},
          {"name": "Veil", "components": [{"type": "FullscreenFade"}]},
          {"name": "Cot", "children": [{"name": "Baby", "transform": {"position": [3, 0, 0]},
              "components": [{"type": "CharacterBase"}, {"type": "CharacterManageDresses"}, {"type": "DiaperKeeper"}]}]},
          {"name": "Water", "transform": {"position": [10, 1, 0]}},
          {"name": "Dressing", "components": [{"type": "PlayAnimation", "skipAnimation": true}]},
          {"name": "Ducks", "children": [
              {"name": "A", "components": [{"type": "SlotPositioning"}]},
              {"name": "B", "components": [{"type": "SlotPositioning"}]}]},
          {"name": "Body", "components": [{"type": "DropAreaRect", "rect": {"x": 0, "y": 0, "width": 100, "height": 100}}]},
          {"name": "Face", "components": [{"type": "DropAreaRect", "rect": {"x": 0, "y": 100, "width": 100, "height": 50}}]},
          {"name": "Toys", "active": false},
          {"name": "Foam", "active": false, "components": [{"type": "Drop"}, {"type": "ScreenPicture"}]},
          {"name": "Bath", "components": [
              {"type": "PlayAnimation", "skipAnimation": true},
              {"type": "LavatoioAnimation"},
              {"type": "WashBaby", "child": "Room/Cot/Baby", "target": "Room/Water", "backTarget": "Room/Cot",
               "fadeCamera": "Room/Veil", "fadeTime": 0.5, "sponge": "Room/Bath/Sponge",
               "objectsToEnable": ["Room/Toys"], "paperelle": ["Room/Ducks/A", "Room/Ducks/B"],
               "washObjective": "Room/Objectives/Wash", "followObjective": true,
               "illnessObjective": "Room/Objectives/Illness", "playAnimation": "Room/Bath",
               "playAnimationDress": "Room/Dressing"}],
            "children": [
              {"name": "Sponge", "components": [{"type": "InputObject", "enabled": false},
                  {"type": "ChildAnimationOnDrag", "mainArea": {"object": "Room/Body", "component": "DropAreaRect"},
                   "faceArea": {"object": "Room/Face", "component": "DropAreaRect"}, "child": "Room/Cot/Baby",
                   "input": "Room/Bath/Sponge", "soap": "Room/Bath/Soap", "drop": "Room/Foam",
                   "dropMinTime": 0.2, "dropMaxTime": 0.3, "objectives": ["Room/Objectives/Wash"],
                   "backObject": {"object": "Room/Bath", "component": "PlayAnimation"}, "washBaby": "Room/Bath"}]},
              {"name": "Soap", "components": [{"type": "InputObject"},
                  {"type": "Animation", "clips": ["soap"], "playAutomatically": false},
                  {"type": "AnimationOnTouch", "animationToPlay": "soap", "numberOfAnimations": 2}]}]}
        ]}]})");
    enterRoom();
    bath = find("Room/Bath")->getComponent<game::WashBaby>();
    entry = find("Room/Bath")->getComponent<game::PlayAnimation>();
    babyObject = find("Room/Cot/Baby");
    baby = find("Room/Cot/Baby")->getComponent<game::CharacterBase>();
    dresses = find("Room/Cot/Baby")->getComponent<game::CharacterManageDresses>();
    diaper = find("Room/Cot/Baby")->getComponent<DiaperKeeper>();
    veil = find("Room/Veil")->getComponent<game::FullscreenFade>();
    ASSERT_TRUE(bath && entry && baby && dresses && diaper && veil);
  }
  engine::Object* find(const char* path) { return current().find(path); }
  game::ChildAnimationOnDrag* sponge() { return find("Room/Bath/Sponge")->getComponent<game::ChildAnimationOnDrag>(); }
  game::InputObject* spongeInput() { return find("Room/Bath/Sponge")->getComponent<game::InputObject>(); }
  game::BackStack* backStack() { return game::BackStack::getBackStack(); }
  CountingObjective* washGoal() { return goal<CountingObjective>("Wash"); }
  game::IllnessObjective* illness() { return goal<game::IllnessObjective>("Illness"); }
  void run(double seconds) { wait(seconds); }
  game::GameData* gameRecord() { return store()->getData<game::GameData>("game"); }

  // Into the bath place, then the lid opened: the baby is in the water once the veil has faded back.
  void enterBath() {
    entry->act();
    run(0.2);
    ASSERT_TRUE(entry->ended);
  }
  void startBath() {
    enterBath();
    current().send(find("Room/Bath"), "objectExpansion", true);
    run(1.2);
    ASSERT_EQ(babyObject->parent(), find("Room/Water"));
  }
  void soap() {
    auto* s = find("Room/Bath/Soap")->getComponent<game::AnimationOnTouch>();
    for (int i = 0; i < 2; ++i) {
      s->act();
      run(0.3);
    }
  }
  // One drag of the sponge: events every 0.1 s, over the body while `over(t)` holds for the event's time t,
  // beside the baby otherwise; the touch ends after `seconds`.
  void rub(
      float seconds, const std::function<bool(float)>& over = [](float) { return true; }) {
    soap();
    Drag d;
    d.startPos = {50, 50};
    const int events = static_cast<int>(seconds * 10 + 0.5f);
    for (int i = 0; i <= events; ++i) {
      d.start = i == 0;
      d.stop = i == events;
      d.deltaTime = 0.1f * static_cast<float>(i);
      d.endPos = over(d.deltaTime) ? engine::Vec2{50, 50} : engine::Vec2{500, 500};
      sponge()->drag(d);
      current().step(0.1);
    }
  }
  // The baby as a finished or abandoned bath must leave it.
  void expectOutOfTheWater() {
    EXPECT_EQ(babyObject->parent(), find("Room/Cot"));
    EXPECT_FALSE(dresses->hide());
    EXPECT_TRUE(diaper->shown);
    EXPECT_FALSE(baby->state().washing);
    EXPECT_FALSE(entry->locked);
    EXPECT_FALSE(bath->bathing);
  }

  game::WashBaby* bath = nullptr;
  game::PlayAnimation* entry = nullptr;
  engine::Object* babyObject = nullptr;  // moves between the cot and the water
  game::CharacterBase* baby = nullptr;
  game::CharacterManageDresses* dresses = nullptr;
  DiaperKeeper* diaper = nullptr;
  game::FullscreenFade* veil = nullptr;
};

// ---- The main road ----

TEST_F(BathRoom, theLidOpenedWhileTheWashIsDueTakesTheBabyIntoTheWaterBehindTheVeil) {
  enterBath();
  EXPECT_TRUE(bath->washing);
  current().send(find("Room/Bath"), "objectExpansion", true);
  EXPECT_TRUE(entry->locked);
  run(0.3);
  EXPECT_GT(veil->factor(), 0.f);
  EXPECT_EQ(babyObject->parent(), find("Room/Cot"));  // still behind the fade to black
  run(0.9);
  EXPECT_EQ(babyObject->parent(), find("Room/Water"));
  EXPECT_EQ(babyObject->transform().position(), find("Room/Water")->transform().position());
  EXPECT_TRUE(dresses->hide());
  EXPECT_FALSE(diaper->shown);
  EXPECT_TRUE(baby->state().washing);
  EXPECT_TRUE(find("Room")->findPath("Toys")->activeSelf());
  EXPECT_FLOAT_EQ(veil->factor(), 0);
  EXPECT_FALSE(spongeInput()->enabled());
  auto* soapBar = find("Room/Bath/Soap")->getComponent<game::AnimationOnTouch>();
  soapBar->act();
  soapBar->act();  // while the soap's clip plays: not counted
  EXPECT_FALSE(spongeInput()->enabled());
  run(0.3);
  soapBar->act();
  EXPECT_TRUE(spongeInput()->enabled());
  EXPECT_EQ(soapBar->currentNumber, 0);
}

TEST_F(BathRoom, twelveSecondsOfRubbingFinishTheWashOnceAndGoStraightIntoDressing) {
  startBath();
  rub(5);  // counts 4
  rub(5);  // 8
  EXPECT_EQ(washGoal()->asked, 0);
  EXPECT_FLOAT_EQ(sponge()->washed, 8);
  rub(5);  // 12: done
  EXPECT_EQ(washGoal()->asked, 1);
  EXPECT_TRUE(washGoal()->done());
  run(1);
  expectOutOfTheWater();
  EXPECT_FLOAT_EQ(veil->factor(), 1);  // the dressing place fades it back
  EXPECT_TRUE(find("Room/Dressing")->getComponent<game::PlayAnimation>()->ended);
  EXPECT_FALSE(bath->completed);
  EXPECT_FALSE(find("Room")->findPath("Toys")->activeSelf());
  EXPECT_TRUE(sponge()->drops.empty());
}

TEST_F(BathRoom, noBathStartsWhenTheWashIsNotDueOrTheTutorialIsOn) {
  struct Case {
    const char* what;
    std::function<void(BathRoom&)> before;
  } cases[] = {
      // The room is loaded again for each case from the same save: the lasting change comes last.
      {"the tutorial", [](BathRoom& r) { r.gameRecord()->withTutorial = true; }},
      {"the wash objective is done", [](BathRoom& r) { r.washGoal()->tryDone(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.before(*this);
    enterBath();
    current().send(find("Room/Bath"), "objectExpansion", true);
    run(1.2);
    EXPECT_EQ(babyObject->parent(), find("Room/Cot"));
    EXPECT_FALSE(entry->locked);
    EXPECT_FLOAT_EQ(veil->factor(), 0);
  }
}

TEST_F(BathRoom, theWashFlagStaysOffWhileTheBabyIsIll) {
  auto* gui = find("Room")->getComponent<game::GUIInfo>();
  for (int days : {3, 0}) {
    SCOPED_TRACE(days);
    illness()->setParam(days, 0, -1, false, 0);
    entry->act();
    EXPECT_EQ(gui->wash, days != 0);
    run(0.2);
    backStack()->goBack();
    run(0.5);
  }
}

// ---- Leaving the bath ----

TEST_F(BathRoom, howeverTheBathIsLeftTheBabyComesOutWithItsGarmentsAndDiaper) {
  struct Case {
    const char* what;
    std::function<void(BathRoom&)> leave;
    float veilAfter;
  } cases[] = {
      // The room is loaded again for each case from the same save: the finished wash comes last.
      {"the back key", [](BathRoom& r) { r.backStack()->goBack(); }, 0},
      {"the back key after some rubbing",
       [](BathRoom& r) {
         r.rub(2);
         r.backStack()->goBack();
       },
       0},
      {"the illness turns current, then the back key",
       [](BathRoom& r) {
         r.illness()->setParam(0, 0, -1, false, 0);
         r.backStack()->goBack();
       },
       0},
      {"the bath place is switched off", [](BathRoom& r) { r.find("Room/Bath")->setActive(false); }, 0},
      {"the illness turns current, then the sponge finishes",
       [](BathRoom& r) {
         r.illness()->setParam(0, 0, -1, false, 0);
         r.rub(5), r.rub(5), r.rub(5);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    illness()->setParam(3, 0, -1, false, 0);
    startBath();
    c.leave(*this);
    run(1.5);
    expectOutOfTheWater();
    EXPECT_FLOAT_EQ(veil->factor(), c.veilAfter);
    // A second bath keeps the diaper: it comes back after that one too.
    if (!find("Room")->findPath("Bath")->activeSelf()) continue;
    illness()->setParam(3, 0, -1, false, 0);
    if (c.veilAfter == 0) {
      enterBath();
      current().send(find("Room/Bath"), "objectExpansion", true);
      run(1.2);
      EXPECT_FALSE(diaper->shown);
      EXPECT_FLOAT_EQ(sponge()->washed, 0);  // a new bath counts from nothing
      backStack()->goBack();
      run(1.5);
      EXPECT_TRUE(diaper->shown);
    }
  }
}

TEST_F(BathRoom, leavingWhileTheVeilFallsStillBringsTheBabyBack) {
  enterBath();
  current().send(find("Room/Bath"), "objectExpansion", true);
  run(0.2);
  backStack()->goBack();
  run(1.5);
  expectOutOfTheWater();
  EXPECT_FLOAT_EQ(veil->factor(), 0);
}

TEST_F(BathRoom, aSceneChangeInTheBathLeavesNothingBehind) {
  startBath();
  rub(1);
  const std::string before = errorLines();
  leaveRoom();
  run(0.5);
  EXPECT_EQ(errorLines(), before);
}

// ---- The sponge ----

TEST_F(BathRoom, onlyTheTimeOverTheBabyCountsAndOneDragCountsAtMostFourSeconds) {
  struct Case {
    const char* what;
    float seconds;
    std::function<bool(float)> over;
    float counted;
  } cases[] = {
      {"beside the baby all the time", 2, [](float) { return false; }, 0},
      {"over the baby after a second beside it", 2, [](float t) { return t > 1.05f; }, 1},
      {"beside the baby after a second over it", 3, [](float t) { return t < 1.05f; }, 1},
      {"over, beside, over", 3, [](float t) { return t < 0.55f || t > 2.05f; }, 1.5f},
      {"a long drag is capped", 6, [](float) { return true; }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    startBath();
    rub(c.seconds, c.over);
    EXPECT_NEAR(sponge()->washed, c.counted, 1e-3);
    EXPECT_FALSE(sponge()->started);
    EXPECT_FALSE(spongeInput()->enabled());  // each drag needs the soap again
    EXPECT_FALSE(backStack()->locked());
    EXPECT_EQ(babyObject->parent(), find("Room/Water"));
  }
}

TEST_F(BathRoom, theRestOfACappedTouchIsIgnored) {
  startBath();
  soap();
  Drag d;
  for (int i = 0; i <= 80; ++i) {  // 8 s over the baby in one touch
    d.start = i == 0;
    d.stop = i == 80;
    d.deltaTime = 0.1f * static_cast<float>(i);
    d.endPos = {50, 50};
    sponge()->drag(d);
  }
  EXPECT_FLOAT_EQ(sponge()->washed, 4);
  EXPECT_EQ(washGoal()->asked, 0);
}

TEST_F(BathRoom, theFaceSwitchesTheBabysFaceClipAndTheFoamFallsOnlyWhereTheSpongeRubs) {
  startBath();
  soap();
  Drag d;
  d.start = true;
  d.endPos = {50, 120};
  sponge()->drag(d);
  EXPECT_TRUE(baby->state().washingFace);
  d.start = false;
  for (int i = 1; i <= 10; ++i) {
    d.deltaTime = 0.1f * static_cast<float>(i);
    sponge()->drag(d);
    current().step(0.1);
  }
  const size_t made = sponge()->drops.size();
  EXPECT_GE(made, 2u);
  // A drop falls from where the sponge rubbed and fades from half opacity.
  game::Drop* first = sponge()->drops.front().get();
  ASSERT_TRUE(first);
  EXPECT_GE(first->life, 2.f);
  EXPECT_LE(first->life, 4.f);
  const auto* picture = first->object().getComponent<engine::ScreenPicture>();
  EXPECT_GT(picture->color.a, 0.f);
  EXPECT_LT(picture->color.a, 0.5f);
  EXPECT_NEAR(first->pos.x, 50.f / 1080, 1e-4);
  EXPECT_LT(first->pos.y, 120.f / 1920);
  d.endPos = {500, 500};  // beside the baby: no more foam
  for (int i = 11; i <= 20; ++i) {
    d.deltaTime = 0.1f * static_cast<float>(i);
    sponge()->drag(d);
    current().step(0.1);
  }
  EXPECT_FALSE(baby->state().washingFace);
  EXPECT_EQ(sponge()->drops.size(), made);
  d.stop = true;
  sponge()->drag(d);
  run(4.5);  // every drop lives 2 to 4 s
  EXPECT_TRUE(sponge()->drops.empty());
}

// ---- The basin's lid ----

// Records the lid's reports.
class LidListener : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<LidListener>& b) {
    b.method("objectExpansion", &LidListener::objectExpansion);
  }
  std::vector<bool> heard;
  void objectExpansion(bool expand) { heard.push_back(expand); }
};

// A lid of two segments whose path runs straight up 200 px from the basin, which stands 50 px up: the
// path's points are in the basin's own space. Without a camera, world points are screen pixels. The lid's
// clips move "Lid" from x 0 to 1 and from 1 to 2; past 1.5 segments the inside is not drawn.
class Lid : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(engine::Registry& r) override { r.add<LidListener>("LidListener"); }
  void SetUp() override {
    writeResource("lid0", R"({"kind": "clip", "length": 1, "curves": [
        {"path": "Lid", "property": "localPosition.x", "keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}]})");
    writeResource("lid1", R"({"kind": "clip", "length": 1, "curves": [
        {"path": "Lid", "property": "localPosition.x", "keys": [[0, 1, 0, 0], [1, 2, 0, 0]]}]})");
    loadScene(R"({"objects": [{"name": "Basin", "transform": {"position": [0, 50, 0]}, "components": [
        {"type": "Animation", "clips": ["lid0", "lid1"], "playAutomatically": false},
        {"type": "LavatoioAnimation", "positions": ["Basin/P0", "Basin/P1"], "animations": ["lid0", "lid1"],
         "joint": "Basin/Lid", "hiddenObjects": ["Basin/Inside"], "startHidden": 1.5},
        {"type": "LidListener"}], "children": [
      {"name": "P0", "components": [{"type": "BonePositionInformations", "positions": [[0, 0, 0]]}]},
      {"name": "P1", "components": [{"type": "BonePositionInformations", "positions": [[0, 100, 0], [0, 200, 0]]}]},
      {"name": "Lid"},
      {"name": "Inside", "components": [{"type": "MeshRenderer"}]}]}]})");
    steps(1);
    lid = world().find("Basin")->getComponent<game::LavatoioAnimation>();
    listener = world().find("Basin")->getComponent<LidListener>();
    inside = world().find("Basin/Inside")->getComponent<engine::Renderer>();
    ASSERT_TRUE(lid && listener && inside);
  }
  float pose() { return world().find("Basin/Lid")->transform().localPosition().x; }
  // The grip dragged up by `dy` pixels and let go.
  void release(float dy) {
    Drag d;
    d.start = true;
    lid->drag(d);
    d.start = false;
    d.stop = true;
    d.endPos = {0, dy};
    lid->drag(d);
  }
  game::LavatoioAnimation* lid = nullptr;
  LidListener* listener = nullptr;
  engine::Renderer* inside = nullptr;
};

TEST_F(Lid, aReleasedLidOpensOnlyPastSeventyPercentOfItsPath) {
  struct Case {
    float dy;
    bool opens;
  } cases[] = {{60, false}, {140, false}, {150, true}, {400, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dy);
    lid->setupPosition(0, 0);
    listener->heard.clear();
    release(c.dy);
    runUntil([&] { return !listener->heard.empty(); }, 2);
    EXPECT_EQ(listener->heard, std::vector<bool>{c.opens});
    EXPECT_EQ(lid->expanded, c.opens);
    EXPECT_FLOAT_EQ(pose(), c.opens ? 2 : 0);
    EXPECT_EQ(inside->enabled(), !c.opens);
  }
}

TEST_F(Lid, theFingerIsFollowedAlongTheSegments) {
  struct Case {
    float dy;
    float pose;
  } cases[] = {{0, 0}, {100, 1}, {200, 2}, {-30, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dy);
    Drag d;
    d.start = true;
    lid->drag(d);
    d.start = false;
    d.endPos = {0, c.dy};
    lid->drag(d);
    EXPECT_NEAR(pose(), c.pose, 1e-4);
    lid->stopAllRoutines();
  }
}

TEST_F(Lid, anAutomaticCloseMovesTheLidShutAndIsArmedAgainAtEveryOpening) {
  lid->automaticCloseTime = 2;
  release(200);
  world().advance(1.5);
  ASSERT_EQ(listener->heard, std::vector<bool>{true});
  world().advance(1);  // the close is due 2 s after the opening, then takes a second
  EXPECT_EQ(listener->heard, std::vector<bool>{true});
  EXPECT_GT(pose(), 0.f);
  world().advance(1);
  EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
  EXPECT_FLOAT_EQ(pose(), 0);
  EXPECT_FLOAT_EQ(lid->automaticCloseTime, -1);
}

}  // namespace
