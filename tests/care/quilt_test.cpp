// The cot in a small room of the objectives engine: the quilt (its drag-to-open object and input on the same
// object) over the baby, who may wear pyjamas; an always-open sleep objective and nap objective; the quilt's
// renderer with its pattern; a quilt changer in the games slot. Then the room light's switch on a room
// controller alone.
#include <gtest/gtest.h>

#include <string>

#include "baby/character_base.h"
#include "baby/character_dress.h"
#include "baby/character_manage_dresses.h"
#include "baby/generate_children.h"
#include "care/objective_hug.h"
#include "care/quilt_manager.h"
#include "care/quilt_state.h"
#include "care/turn_light.h"
#include "controls/gui_info.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "input/input_object.h"
#include "objectives_fixture.h"
#include "objects/drag_animation.h"
#include "objects/object_viewer.h"
#include "objects/room_data.h"
#include "objects/slot_positioning.h"
#include "state/baby_data.h"

namespace {

using caretest::objective;
using game::CharacterBase;

using caretest::kOpen;
constexpr float kFrame = 0.1f;

class Cot : public caretest::ObjectivesRoom {
 protected:
  void SetUp() override {
    at(2024, 5, 1, 10);
    useShippedResource("data");
    for (int n : {0, 1, 4}) picture("quilts/" + std::to_string(n));
    writeScene("Room", std::string(kCareRoomOpening) + objective("ObjectiveSimple", "Sleep", kOpen) + ", " +
                           objective("ObjectiveHug", "Nap", std::string(kOpen) + R"(, "totalTime": 100)") + ", " +
                           objective("ObjectiveSimple", "Later") + R"(]},
          {"name": "Baby", "components": [{"type": "CharacterBase", "quiltState": "Room/Cot"},
              {"type": "CharacterManageDresses"}],
           "children": [{"name": "Pyjamas", "components": [{"type": "CharacterDress", "isPajama": true}]}]},
          {"name": "Cot", "components": [{"type": "QuiltState", "child": "Room/Baby", "guiInfo": "Room",
              "objective": "Room/Objectives/Sleep", "objectiveDay": "Room/Objectives/Nap",
              "minTimeAwakeOn": 4, "maxTimeAwakeOn": 4, "minTimeAwakeOff": 7, "maxTimeAwakeOff": 7},
              {"type": "DragAnimation", "receiver": "Room/Cot"}, {"type": "InputObject"}]},
          {"name": "Quilt", "components": [{"type": "MeshRenderer"}, {"type": "QuiltManager"}]},
          {"name": "Box", "components": [{"type": "ReorderableListBoxCollider", "list": ["Room/Box/Stars"]}],
           "children": [{"name": "Stars", "components": [{"type": "BoxCollider"},
              {"type": "ObjectViewerInfo", "quiltMode": true, "quiltNumber": 4},
              {"type": "QuiltChanger", "quiltManager": "Room/Quilt"}]}]},
          {"name": "Viewer", "components": [{"type": "ObjectViewer", "objectsToExpand": "Room/Box"}]},
          {"name": "Games", "components": [{"type": "SlotPositioningGames", "viewer": "Room/Viewer",
              "forRoom": true}]}]}]})");
  }
  // A 1 x 1 picture resource.
  void picture(const std::string& name) {
    engine::Texture2D t(1, 1);
    t.fill(engine::Color::white);
    const std::vector<std::uint8_t> png = t.encodeToPNG();
    const std::string file = name.substr(name.find('/') + 1) + ".png";
    writeFile("resources/quilts/" + file, std::string(png.begin(), png.end()));
    writeResource(name, R"({"kind": "texture", "file": ")" + file + R"("})");
  }
  // Enters the room with the quilt saved folded back or up, and the baby of that sex.
  void enter(bool expanded = true, bool male = true, int quiltNumber = 0) {
    enterRoom();
    room()->quiltExpanded = expanded;
    room()->quiltNumber = quiltNumber;
    store()->getData<game::BabyData>("baby")->male = male;
    room()->change();  // saves the store
    enterRoom();       // the saved records applied at the room's start
    baby = find("Room/Baby")->getComponent<CharacterBase>();
    quilt = find("Room/Cot")->getComponent<game::QuiltState>();
    dresses = find("Room/Baby")->getComponent<game::CharacterManageDresses>();
    manager = find("Room/Quilt")->getComponent<game::QuiltManager>();
    ASSERT_TRUE(baby && quilt && dresses && manager);
    step();
    ASSERT_TRUE(quilt->initialized());
  }
  engine::Object* find(const char* path) { return current().find(path); }
  game::RoomData* room() { return store()->getData<game::RoomData>("room"); }
  void wearPyjamas(bool on) {
    dresses->dresses.clear();
    if (on) dresses->dresses.emplace_back(find("Room/Baby/Pyjamas")->getComponent<game::CharacterDress>());
  }
  void run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) current().step(kFrame);
  }
  std::shared_ptr<engine::Texture> shownQuilt() {
    return find("Room/Quilt")->getComponent<engine::Renderer>()->material()->mainTexture();
  }
  std::shared_ptr<engine::Texture> texture(int n) {
    return current().resources().load<engine::Texture>("quilts/" + std::to_string(n));
  }

  CharacterBase* baby = nullptr;
  game::QuiltState* quilt = nullptr;
  game::CharacterManageDresses* dresses = nullptr;
  game::QuiltManager* manager = nullptr;
};

TEST_F(Cot, pullingTheQuiltOverABabyInPyjamasCompletesTheSleepObjective) {
  enter();
  struct Case {
    const char* what;
    bool expand;  // where the drag leads: true folds the quilt back
    bool pyjamas;
    const char* objective;
    bool done;
  } cases[] = {
      {"pulled up, pyjamas", false, true, "Sleep", true},
      {"folded back", true, true, "Sleep", false},
      {"no pyjamas", false, false, "Sleep", false},
      {"objective not current", false, true, "Later", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* goal = this->goal(c.objective);
    ASSERT_NE(goal, nullptr);
    goal->_done = false;
    quilt->objective = goal;
    wearPyjamas(c.pyjamas);
    current().broadcast(find("Room/Cot"), "draggedExpansion", c.expand);
    EXPECT_EQ(goal->done(), c.done);
  }
}

TEST_F(Cot, theQuiltsInputFollowsTheBabysState) {
  enter();
  auto* input = find("Room/Cot")->getComponent<game::InputObject>();
  auto* drag = find("Room/Cot")->getComponent<game::DragAnimation>();
  struct Case {
    bool expanded, sleeping, eyesOpen, forcedNap, usable;
  } cases[] = {
      {false, false, true, false, true},  // the quilt covers the baby
      {true, true, false, false, true},   // asleep with the eyes closed
      {true, true, true, false, false},   // asleep with the eyes open
      {true, false, true, false, false},  // awake
      {true, false, true, true, true},    // a forced nap
  };
  for (const Case& c : cases) {
    room()->quiltExpanded = c.expanded;
    CharacterBase::State s = baby->state();
    s.awake = c.eyesOpen;
    baby->setBaseState(s);
    baby->sleepNowActived = c.forcedNap;
    quilt->setSleeping(c.sleeping);
    quilt->setup(true);
    EXPECT_EQ(input->enabled(), c.usable) << c.expanded << c.sleeping << c.eyesOpen << c.forcedNap;
    EXPECT_EQ(drag->enabled(), c.usable) << c.expanded << c.sleeping << c.eyesOpen << c.forcedNap;
  }
  // The repeated check applies a change within its period.
  room()->quiltExpanded = false;
  baby->sleepNowActived = false;
  input->setEnabled(false);
  run(1.1f);
  EXPECT_TRUE(input->enabled());
}

// A sleep that begins with the eyes open: the quilt can be pulled up once they close, without waiting for
// the baby to wake and fall asleep again, and no longer once they open again.
TEST_F(Cot, aBabyAsleepWithItsEyesOpenCanBeCoveredOnceTheyClose) {
  enter();
  auto* input = find("Room/Cot")->getComponent<game::InputObject>();
  auto* drag = find("Room/Cot")->getComponent<game::DragAnimation>();
  CharacterBase::State s = baby->state();
  s.awake = true;
  baby->setBaseState(s);
  quilt->setSleeping(true);  // the eyes close in 7 s, open again 4 s later
  EXPECT_FALSE(drag->enabled());
  EXPECT_FALSE(input->enabled());
  run(7.5f);
  ASSERT_FALSE(baby->state().awake);
  EXPECT_TRUE(drag->enabled());
  EXPECT_TRUE(input->enabled());
  run(4);
  ASSERT_TRUE(baby->state().awake);
  EXPECT_FALSE(drag->enabled());
  EXPECT_FALSE(input->enabled());
}

TEST_F(Cot, aForcedNapUnderTheQuiltCountsForTheNapObjective) {
  struct Case {
    bool up, forcedNap, counts;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  enter();
  auto* nap = goal<game::ObjectiveHug>("Nap");
  ASSERT_NE(nap, nullptr);
  for (const Case& c : cases) {
    room()->quiltExpanded = !c.up;
    baby->sleepNowActived = c.forcedNap;
    const float before = nap->currentTime;
    run(2);
    EXPECT_NEAR(nap->currentTime - before, c.counts ? 2.0f : 0.0f, 0.15f) << c.up << c.forcedNap;
  }
}

TEST_F(Cot, underTheQuiltTheEyesOnlyCloseAndThenNoTimerRuns) {
  enter(false);  // saved up: the first set-up closes the eyes at once
  EXPECT_TRUE(baby->state().quiltUp);
  EXPECT_FALSE(baby->state().awake);
  EXPECT_FALSE(quilt->isInvoking("lateAwakeOn"));
  EXPECT_FALSE(quilt->isInvoking("lateAwakeOff"));
  // A timer armed by hand while the eyes are closed under the quilt opens nothing and ends there.
  quilt->setupAwake(true);
  run(30);
  EXPECT_FALSE(baby->state().awake);
  EXPECT_TRUE(baby->state().quiltUp);
  EXPECT_FALSE(quilt->isInvoking("lateAwakeOn"));
  // Folded back, the eyes alternate again.
  quilt->changeExpansion(true);
  run(5);
  EXPECT_TRUE(baby->state().awake);
  EXPECT_FALSE(baby->state().quiltUp);
}

TEST_F(Cot, theDefaultQuiltFollowsTheBabysSexAndTheCorrectionIsSaved) {
  struct Case {
    bool male;
    int saved, shown;
  } cases[] = {{false, 0, 1}, {true, 1, 0}, {true, 0, 0}, {false, 1, 1}, {true, 4, 4}, {false, 4, 4}};
  for (const Case& c : cases) {
    enter(true, c.male, c.saved);
    EXPECT_EQ(manager->quilt(), c.shown) << c.male << c.saved;
    EXPECT_EQ(shownQuilt(), texture(c.shown)) << c.male << c.saved;
    enterRoom();  // read back from the save
    EXPECT_EQ(room()->quiltNumber, c.shown) << c.male << c.saved;
  }
}

TEST_F(Cot, aMissingQuiltTextureLeavesTheQuiltWithoutOne) {
  enter();
  ASSERT_NE(shownQuilt(), nullptr);
  manager->setQuilt(5);
  EXPECT_EQ(shownQuilt(), nullptr);
  EXPECT_EQ(manager->quilt(), 5);
}

TEST_F(Cot, theQuiltChangerPutsItsPatternOnAndLeavesTheSlot) {
  enter();
  auto* viewer = find("Room/Viewer")->getComponent<game::ObjectViewer>();
  auto* games = find("Room/Games")->getComponent<game::SlotPositioningGames>();
  viewer->centralObject = 0;
  games->act();
  EXPECT_EQ(manager->quilt(), 4);
  EXPECT_EQ(shownQuilt(), texture(4));
  EXPECT_EQ(room()->quiltNumber, 4);
}

// ---- The room light ----

class Lamp : public testing_support::WorldFixture {
 protected:
  Lamp() { game::GenerateChildren::resetStatics(); }
  ~Lamp() override { game::GenerateChildren::resetStatics(); }
  void build(int hour) {
    clock.setLocal(engine::DateTime::make(2024, 5, 1, hour, 0, 0, 0, engine::DateKind::Local));
    loadScene(R"({"objects": [{"name": "Room", "components": [{"type": "GUIInfo"}, {"type": "GenerateChildren"},
        {"type": "TurnLight", "child": "Room"}]}]})");
    engine::Object* r = world().find("Room");
    room = r->getComponent<game::GenerateChildren>();
    gui = r->getComponent<game::GUIInfo>();
    light = r->getComponent<game::TurnLight>();
    ASSERT_TRUE(room && gui && light);
    world().step(1);
  }
  game::GenerateChildren* room = nullptr;
  game::GUIInfo* gui = nullptr;
  game::TurnLight* light = nullptr;
};

TEST_F(Lamp, theSwitchTurnsTheLampOnAndOffAtNight) {
  build(22);
  EXPECT_FALSE(gui->lighted);
  light->act();
  world().step(1);
  EXPECT_TRUE(room->lighted);
  EXPECT_TRUE(gui->lighted);
  EXPECT_EQ(game::GenerateChildren::staticState.state, game::GenerateChildren::LightStateEnum::Light);
  // Twice within a frame: as it was, with one recomputation.
  light->act();
  light->act();
  EXPECT_TRUE(room->lighted);
  EXPECT_TRUE(room->forceUpdate);
  world().step(1);
  EXPECT_FALSE(room->forceUpdate);
  EXPECT_TRUE(gui->lighted);
  light->act();
  world().step(1);
  EXPECT_FALSE(gui->lighted);
  EXPECT_EQ(game::GenerateChildren::staticState.state, game::GenerateChildren::LightStateEnum::DayNight);
}

TEST_F(Lamp, inTheLampSpanTheSwitchDoesNotMove) {
  build(10);
  EXPECT_FALSE(gui->turnableLight);
  EXPECT_TRUE(gui->lighted);  // the lamp counts as on
  light->act();
  world().step(1);
  EXPECT_FALSE(room->lighted);
  EXPECT_EQ(game::GenerateChildren::staticState.state, game::GenerateChildren::LightStateEnum::DayNight);
}

TEST_F(Lamp, withoutARoomControllerTheSwitchIsReported) {
  build(22);
  light->child = nullptr;
  light->act();
  EXPECT_NE(errorLines().find("room controller"), std::string::npos);
}

}  // namespace
