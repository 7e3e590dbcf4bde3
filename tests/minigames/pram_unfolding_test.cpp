// Unfolding the folded pram with one finger: the stage machine follows the drag along the three segments of
// its screen path, one stage boundary per update, keeps its pose when the finger lifts, and its parts hand the
// 3D touches on with their own place.
#include <gtest/gtest.h>

#include "controls/icon_pannel.h"
#include "engine/animation/animation.h"
#include "engine/device/input.h"
#include "engine/render/camera.h"
#include "minigames/open_buggy.h"
#include "support/world_fixture.h"

namespace {

using game::OpenBuggyAutomata;

class PramUnfolding : public testing_support::WorldFixture {
 protected:
  // The pram at the origin before a camera, its path along x from -3 to 3, its handle part at the start.
  void SetUp() override {
    for (const char* clip : {"open1", "open2", "open3"}) writeResource(clip, R"({"kind": "clip", "length": 2})");
    loadScene(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "Touches", "components": [{"type": "AutomataBankBasicTouches"}]},
        {"name": "Path1", "components": [{"type": "BonePositionInformations", "positions": [[-3, 0, 0]]}]},
        {"name": "Path2", "components": [{"type": "BonePositionInformations", "positions": [[-1, 0, 0]]}]},
        {"name": "Path3", "components": [{"type": "BonePositionInformations", "positions": [[1, 0, 0], [3, 0, 0]]}]},
        {"name": "Pram", "components": [
            {"type": "Animation", "clips": ["open1", "open2", "open3"], "playAutomatically": false},
            {"type": "OpenBuggy", "pos1": "Path1", "pos2": "Path2", "pos3": "Path3", "touches": "Touches",
             "touchCamera": "Camera"}],
         "children": [{"name": "Handle", "position": [-3, 0, 0], "components": [{"type": "BuggyTouch", "buggy": "Pram"}]},
                      {"name": "Loose", "components": [{"type": "BuggyTouch"}]}]}]})");
    steps(1);
    pram = world().find("Pram")->getComponent<game::OpenBuggy>();
    ASSERT_TRUE(pram && pram->automata);
    machine = pram->automata.get();
    camera = world().find("Camera")->getComponent<engine::Camera>();
    for (int i = 0; i < 4; ++i) {
      const engine::Vec3 s = camera->worldToScreenPoint({-3.0f + 2.0f * i, 0, 0});
      screen[i] = {s.x, s.y};
    }
    ASSERT_GT(glm::length(screen[1] - screen[0]), 10.0f) << "the path must be seen through the camera";
  }
  // Touches the handle at its screen point.
  void touchHandle() {
    game::Touch3DType touch;
    const engine::Vec3 at = camera->worldToScreenPoint(world().find("Pram/Handle")->transform().position());
    touch.position = {at.x, at.y};
    touch.times = 1;
    world().send(world().find("Pram/Handle"), "touch3D", touch, true);
  }
  void dragBy(engine::Vec2 delta) { world().send(world().find("Pram/Handle"), "dragTouch3D", delta, true); }
  // The shown stage and its normalised time; -1 when none or more than one clip is on.
  std::pair<int, float> pose() const {
    int shown = -1;
    float t = 0;
    for (int k = 0; k < 3; ++k)
      if (engine::AnimationState* s = machine->animStates[k]; s && s->enabled) {
        if (shown >= 0) return {-1, 0};
        shown = k;
        t = s->normalizedTime();
        EXPECT_EQ(s->speed, 0);
        EXPECT_EQ(s->wrapMode, engine::WrapMode::ClampForever);
      }
    return {shown, t};
  }
  engine::Vec2 segment(int k) const { return screen[k + 1] - screen[k]; }

  game::OpenBuggy* pram = nullptr;
  OpenBuggyAutomata* machine = nullptr;
  engine::Camera* camera = nullptr;
  engine::Vec2 screen[4];
};

TEST_F(PramUnfolding, theDragUnfoldsTheStagesInOrderOneBoundaryAnUpdateAndTheReleaseKeepsThePose) {
  ASSERT_EQ(machine->draggingSegment(), -1);
  dragBy(segment(0));  // no touch yet: nothing moves
  EXPECT_EQ(pose().first, -1);
  touchHandle();
  EXPECT_EQ(machine->draggingSegment(), 0);
  dragBy(segment(0) * 0.5f);
  EXPECT_EQ(pose().first, 0);
  EXPECT_NEAR(pose().second, 0.5f, 1e-3);
  // Past the first boundary: the second stage takes over in the same update.
  dragBy(segment(0) * 0.75f);
  EXPECT_EQ(machine->draggingSegment(), 1);
  EXPECT_EQ(pose().first, 1);
  EXPECT_NEAR(pose().second, 0.25f, 1e-3);
  // A jump over a whole segment moves one stage on; the next update goes on from there.
  dragBy(segment(1) * 2.0f);
  EXPECT_EQ(machine->draggingSegment(), 2);
  EXPECT_NEAR(pose().second, 1.25f, 1e-3) << "the last stage is not clamped: its clip holds its end";
  dragBy({0, 0});
  EXPECT_EQ(machine->draggingSegment(), 2);
  // Released half-way back through the last stage, the pram stays so; a new touch continues from there.
  dragBy(segment(2) * -0.75f);
  EXPECT_NEAR(pose().second, 0.5f, 1e-3);
  world().send(world().find("Pram/Handle"), "releaseTouch3D", {}, true);
  EXPECT_EQ(machine->draggingSegment(), -1);
  EXPECT_EQ(machine->segment(), 2);
  EXPECT_EQ(pose().first, 2);
  EXPECT_NEAR(pose().second, 0.5f, 1e-3);
  touchHandle();
  EXPECT_EQ(machine->draggingSegment(), 2);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(PramUnfolding, draggingBackBeforeTheStartHoldsTheFoldedPoseAndALoosePartReportsIt) {
  touchHandle();
  dragBy(segment(0) * -0.5f);
  EXPECT_EQ(machine->draggingSegment(), 0) << "no stage before the first";
  EXPECT_EQ(pose().first, 0);
  EXPECT_LT(pose().second, 0);
  world().send(world().find("Pram/Loose"), "releaseTouch3D", {}, true);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "Loose"), 1);
}

// The pram of the sliding icon bar: its icon dragged out shows it, and a one-finger drag that starts on the
// pram's drag area moves its handle along the path.
class IconBarPram : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    for (const char* clip : {"open1", "open2", "open3"}) writeResource(clip, R"({"kind": "clip", "length": 2})");
    loadScene(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "Path1", "components": [{"type": "BonePositionInformations", "positions": [[-3, 0, 0]]}]},
        {"name": "Path2", "components": [{"type": "BonePositionInformations", "positions": [[-1, 0, 0]]}]},
        {"name": "Path3", "components": [{"type": "BonePositionInformations", "positions": [[1, 0, 0], [3, 0, 0]]}]},
        {"name": "Model", "components": [
            {"type": "Animation", "clips": ["open1", "open2", "open3"], "playAutomatically": false}]},
        {"name": "Area", "components": [{"type": "DropAreaRect", "rect": {"x": 0, "y": 0, "width": 540, "height": 1920}}]},
        {"name": "Panel", "components": [{"type": "AutomataBankBasicTouches"}, {"type": "AutomataBankBasicEvents"},
            {"type": "IconPannel"}, {"type": "DraggableInputStateMachine"}],
         "children": [{"name": "PramIcon", "components": [{"type": "DraggableIcon"}, {"type": "Buggy",
            "buggy": "Model", "pos1": "Path1", "pos2": "Path2", "pos3": "Path3", "inputCamera": "Camera",
            "dragCollider": "Area"}]}]}]})");
    steps(1);
    pram = world().find("Panel/PramIcon")->getComponent<game::Buggy>();
    auto* icon = world().find("Panel/PramIcon")->getComponent<game::DraggableIcon>();
    game::Icon::Action action(icon);
    icon->doAction(action);
    steps(1);
    ASSERT_TRUE(pram->initialized);
    for (int i = 0; i < 4; ++i) screen[i] = pram->screenOf(i);
    ASSERT_LT(screen[0].x, 540) << "the path starts on the drag area";
  }
  engine::Input& device() { return world().service<engine::Input>(); }
  void dragFrom(engine::Vec2 from, engine::Vec2 by, int parts = 5) {
    device().touchDown(1, from);
    steps(1);
    for (int i = 1; i <= parts; ++i) {
      device().touchMove(1, from + by * (static_cast<float>(i) / parts));
      steps(1);
    }
  }
  void lift(int finger = 1) {
    device().touchUp(finger);
    steps(2);
  }
  game::Buggy* pram = nullptr;
  engine::Vec2 screen[4];
};

TEST_F(IconBarPram, aDragFromThePramsAreaUnfoldsItUpToFullAndTheIconKeepsThePose) {
  ASSERT_TRUE(pram->mtevent->isEnabled());
  dragFrom(screen[0], (screen[1] - screen[0]) * 1.5f);
  EXPECT_EQ(pram->mtevent->state, 1);
  EXPECT_NEAR(pram->mtevent->t, 0.5f, 0.05f);
  EXPECT_TRUE(pram->animStates[1]->enabled);
  EXPECT_FALSE(pram->animStates[0]->enabled);
  device().touchMove(1, screen[3] + (screen[3] - screen[0]));  // far past the end
  steps(1);
  lift();
  EXPECT_EQ(pram->mtevent->state, 2);
  EXPECT_FLOAT_EQ(pram->mtevent->t, 1);
  // Another icon takes the bar: the gesture stops; the pram comes back unfolded the next time.
  world().send(&pram->object(), "ExitDragAction", static_cast<game::DraggableIcon*>(nullptr), true);
  EXPECT_FALSE(pram->mtevent->isEnabled());
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(IconBarPram, aTouchOutsideItsAreaOrTooShortLeavesThePramAndASecondFingerCancels) {
  dragFrom({800, screen[0].y}, screen[1] - screen[0]);  // begins right of the area
  lift();
  EXPECT_EQ(pram->mtevent->state, 0);
  EXPECT_EQ(pram->mtevent->t, 0);
  dragFrom(screen[0], {3, 0}, 1);  // less than 4 pixels
  lift();
  EXPECT_EQ(pram->mtevent->t, 0);
  dragFrom(screen[0], (screen[1] - screen[0]) * 0.5f);
  const float reached = pram->mtevent->t;
  EXPECT_GT(reached, 0.3f);
  device().touchDown(2, {900, 900});
  steps(1);
  device().touchMove(1, screen[2]);
  steps(1);
  EXPECT_FALSE(pram->mtevent->isActive) << "a second finger cancels the drag";
  EXPECT_EQ(pram->mtevent->state, 0);
  EXPECT_FLOAT_EQ(pram->mtevent->t, reached) << "and the pram keeps its pose";
  lift(2);
  lift(1);
}

}  // namespace
