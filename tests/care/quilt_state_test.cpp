// The cot quilt: the saved quilt state, the awake toggling on named timers and when the quilt may be dragged.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "baby/character_base.h"
#include "care/quilt_state.h"
#include "controls/gui_info.h"
#include "objects/drag_animation.h"
#include "objects/room_data.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "support/world_fixture.h"

using namespace engine;
using game::CharacterBase;
using game::QuiltState;

namespace {

class Quilt : public testing_support::WorldFixture {
 protected:
  Quilt() { useShippedResource("data"); }
  // Room (scene root, interface context) > Cot (quilt, drag-to-open) and Baby (behaviour). The awake delays
  // are fixed and different (eyes closed 4 s, eyes open 7 s) so each wait shows which range it took.
  void build(bool savedExpanded = true, const std::string& ranges = R"("minTimeAwakeOn": 4, "maxTimeAwakeOn": 4,
                 "minTimeAwakeOff": 7, "maxTimeAwakeOff": 7,)") {
    writeScene("Room", R"({"objects": [{"name": "Room", "components": [{"type": "SwapScene", "sceneName": "Room"},
        {"type": "GUIInfo"}], "children": [
      {"name": "Baby"},
      {"name": "Cot", "components": [{"type": "QuiltState", )" +
                           ranges + R"( "child": "Room/Baby",
        "guiInfo": "Room"}, {"type": "DragAnimation", "receiver": "Room/Cot"}]}]}]})");
    ASSERT_TRUE(world().loadScene("Room"));
    Object* room = world().find("Room");
    store = room->getComponent<game::SwapScene>()->data();
    ASSERT_NE(store, nullptr);
    store->getData<game::RoomData>("room")->quiltExpanded = savedExpanded;
    quilt = world().find("Room/Cot")->getComponent<QuiltState>();
    info = room->getComponent<game::GUIInfo>();
    Object* babyObject = world().find("Room/Baby");
    babyObject->setActive(false);
    baby = babyObject->addComponent<CharacterBase>();
    baby->quiltState = quilt;
    babyObject->setActive(true);
    world().step();  // the quilt finds the baby and applies the saved state
  }
  bool awake() const { return baby->state().awake; }
  // Runs frames until the baby's awake flag changes; the seconds it took, or -1 after `limit`.
  double untilAwakeFlips(double limit) {
    bool was = awake();
    double start = world().time();
    while (world().time() - start < limit) {
      world().step();
      if (awake() != was) return world().time() - start;
    }
    return -1;
  }
  game::Data* store = nullptr;
  QuiltState* quilt = nullptr;
  CharacterBase* baby = nullptr;
  game::GUIInfo* info = nullptr;
};

TEST_F(Quilt, expandedReadsTheRoomRecordAndAChangeSavesIt) {
  build(true);
  EXPECT_TRUE(quilt->expanded());
  EXPECT_TRUE(quilt->initialized());
  EXPECT_FALSE(baby->state().quiltUp);
  quilt->changeExpansion(false);  // pulled over the baby
  EXPECT_FALSE(store->getData<game::RoomData>("room")->quiltExpanded);
  EXPECT_TRUE(info->quiltUp);
  EXPECT_TRUE(baby->state().quiltUp);
  EXPECT_TRUE(std::filesystem::exists(appData / "save0"));
}

TEST_F(Quilt, firstSetUpTogglesAtOnceThenEachToggleWaitsItsRange) {
  build(true);
  EXPECT_FALSE(awake());  // toggled at once during the first set-up
  EXPECT_TRUE(quilt->isInvoking("lateAwakeOn"));
  EXPECT_FALSE(quilt->isInvoking("lateAwakeOff"));
  // The first re-arm draws from the eyes-open range, then each wait matches the state it ends.
  EXPECT_NEAR(untilAwakeFlips(60), 7, 0.05);
  EXPECT_TRUE(awake());
  EXPECT_TRUE(quilt->isInvoking("lateAwakeOff"));
  EXPECT_NEAR(untilAwakeFlips(60), 7, 0.05);
  EXPECT_FALSE(awake());
  EXPECT_NEAR(untilAwakeFlips(60), 4, 0.05);
  EXPECT_TRUE(awake());
}

TEST_F(Quilt, defaultRangesBoundTheWaits) {
  build(true, "");
  untilAwakeFlips(200);  // leave the first set-up's re-arm behind
  for (int i = 0; i < 4; ++i) {
    bool eyesOpen = awake();
    double waited = untilAwakeFlips(200);
    ASSERT_GT(waited, 0);
    if (eyesOpen) {
      EXPECT_GE(waited, 15 - 0.05);
      EXPECT_LE(waited, 180 + 0.05);
    } else {
      EXPECT_GE(waited, 3 - 0.05);
      EXPECT_LE(waited, 15 + 0.05);
    }
  }
}

TEST_F(Quilt, aForcedNapKeepsTheEyesAsTheyAre) {
  build(true);
  baby->sleepNowActived = true;
  EXPECT_EQ(untilAwakeFlips(60), -1);
  EXPECT_FALSE(awake());
  EXPECT_TRUE(quilt->isInvoking("lateAwakeOn"));  // the timer goes on, writing nothing
}

TEST_F(Quilt, underTheQuiltTheEyesOnlyClose) {
  build(false);
  // Eyes open under the quilt: they close after the eyes-open wait, and then no timer is left.
  CharacterBase::State s = baby->state();
  s.awake = true;
  baby->setState(s);
  quilt->setupAwake(true);
  EXPECT_NEAR(untilAwakeFlips(60), 7, 0.05);
  EXPECT_FALSE(awake());
  EXPECT_FALSE(quilt->isInvoking("lateAwakeOn"));
  EXPECT_FALSE(quilt->isInvoking("lateAwakeOff"));
}

TEST_F(Quilt, sleepingDecidesWhetherTheQuiltMayBeDragged) {
  build(true);
  auto* drag = quilt->dragAnimation.get();
  ASSERT_NE(drag, nullptr);
  struct Case {
    bool expanded, sleeping, eyesOpen, forcedNap, draggable;
  };
  const Case cases[] = {
      {false, false, true, false, true},   // the quilt covers the baby
      {true, true, false, false, true},    // asleep with the eyes closed
      {true, true, true, false, false},    // asleep with the eyes open
      {true, false, false, false, false},  // awake
      {true, false, true, true, true},     // a forced nap
  };
  for (const Case& c : cases) {
    store->getData<game::RoomData>("room")->quiltExpanded = c.expanded;
    CharacterBase::State s = baby->state();
    s.awake = c.eyesOpen;
    baby->setBaseState(s);
    baby->sleepNowActived = c.forcedNap;
    quilt->setSleeping(c.sleeping);
    EXPECT_EQ(drag->enabled(), c.draggable) << c.expanded << c.sleeping << c.eyesOpen << c.forcedNap;
    EXPECT_EQ(quilt->sleeping(), c.sleeping);
  }
}

TEST_F(Quilt, sleepingReArmsTheToggleFromTheCurrentEyes) {
  build(true);
  world().advance(5);
  quilt->setSleeping(true);  // eyes closed: the eyes-closed wait starts again now
  EXPECT_NEAR(untilAwakeFlips(60), 4, 0.05);
}

}  // namespace
