// Unfolding the folded pram with one finger: the stage machine follows the drag along the three segments of
// its screen path, one stage boundary per update, keeps its pose when the finger lifts, and its parts hand the
// 3D touches on with their own place.
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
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

}  // namespace
