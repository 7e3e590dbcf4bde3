// The cot mobile on its own: a mobile at the middle of the main camera's view with its hanging part, its hook
// and a point on its rim; its two springs, its random pushes, the finger's pushes and its touch disc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "care/penzoloso.h"
#include "engine/object.h"
#include "sequences/sequence_wait.h"
#include "support/world_fixture.h"

namespace {

using game::Penzoloso;
using game::PenzolosoInput;

// Simulated seconds per step. Waits in these tests end on a multiple of it, so time limits need at
// least one frame of slack.
constexpr double kFrame = 0.05;

// Each test first calls load(), which fills the two pointers, then disturbs the mobile and lets
// run() step the world while recording peaks.
class Mobile : public testing_support::WorldFixture {
 protected:
  // The text is spliced in right after the baseJoint value, so it must be empty or begin with a
  // comma.
  void load(const std::string& mobileFields) {
    loadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
          {"type": "Camera", "fieldOfView": 60}]},
      {"name": "Wait", "components": [{"type": "SequenceWait"}]},
      {"name": "Mobile", "components": [{"type": "Penzoloso", "baseJoint": "Hook")" +
              mobileFields + R"(},
          {"type": "PenzolosoInput", "center": "Mobile", "reference": "Mobile/Rim", "wait": "Wait"},
          {"type": "DropAreaPenzolosoInput", "penzoloso": "Mobile", "priorityValue": 2}],
       "children": [{"name": "Hanger", "position": [0, -1, 0]}, {"name": "Hook", "position": [0, 0.5, 0]},
                    {"name": "Rim", "position": [1, 0, 0]}]}]})");
    mobile = &on<Penzoloso>("Mobile");
    input = &on<PenzolosoInput>("Mobile");
  }
  template <class T>
  T& on(const char* path) {
    // Dereferences without a check, so the path and the component must both exist in the loaded
    // scene.
    return *testing_support::objectAt(world(), path)->getComponent<T>();
  }
  // Frames over `seconds`; the largest tilt and spin seen.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
      world().step(kFrame);
      // Sampled after the step, so a tilt set by hand counts only as the first frame leaves it.
      // The peaks add up over all run() calls of a test.
      largestTilt = std::max({largestTilt, std::fabs(mobile->pos.x), std::fabs(mobile->pos.y)});
      largestSpin = std::max(largestSpin, std::fabs(mobile->rot));
    }
  }
  static game::FollowingGesture::DragInfo finger(engine::Vec2 from, engine::Vec2 at, bool start, bool stop) {
    game::FollowingGesture::DragInfo info;
    info.startPos = from;
    info.endPos = at;
    info.start = start;
    info.stop = stop;
    return info;
  }
  // A drag of 120 by 60 pixels in three events, with a frame after the first two so each is seen
  // separately. No frame follows the lift, so the caller's next run() starts timing right there.
  void swipeOver() {
    input->drag(finger({500, 900}, {500, 900}, true, false));
    world().step(kFrame);
    input->drag(finger({500, 900}, {620, 960}, false, false));
    world().step(kFrame);
    input->drag(finger({500, 900}, {620, 960}, false, true));
  }

  Penzoloso* mobile = nullptr;
  PenzolosoInput* input = nullptr;
  float largestTilt = 0, largestSpin = 0;
};

TEST_F(Mobile, aTiltSwingsBackAndSettlesWithinItsLimits) {
  load(R"(, "autoMove": false)");
  mobile->pos = {5, -3};
  run(1);
  EXPECT_LT(mobile->pos.x, 5) << "the spring pulls it back";
  const engine::Quat swung = testing_support::objectAt(world(), "Mobile/Hanger")->transform().localRotation();
  // For a unit quaternion w is the cosine of half the angle, so this asks for a turn of more than
  // about half a degree. The absolute value is taken because q and -q are the same rotation.
  EXPECT_LT(std::fabs(swung.w), 0.99999f) << "the hanging part shows the tilt";
  run(80);
  EXPECT_LE(largestTilt, 5.0f);
  EXPECT_LT(std::fabs(mobile->pos.x) + std::fabs(mobile->pos.y), 0.5f) << "settled";
}

TEST_F(Mobile, switchedOffAndOnAgainItGoesOnSwinging) {
  load(R"(, "autoMove": false)");
  testing_support::objectAt(world(), "Mobile")->setActive(false);
  run(1);
  testing_support::objectAt(world(), "Mobile")->setActive(true);
  // Set after switching on, so the swing measured starts from 5 and must lose over half a unit
  // within a second.
  mobile->pos = {5, 0};
  run(1);
  EXPECT_LT(mobile->pos.x, 4.5f);
}

TEST_F(Mobile, aStrongPushStopsAtTheLimitsOfTiltAndSpin) {
  load(R"(, "autoMove": false)");
  mobile->addForce(3, {40, 40}, {40, -40}, 10, 10);
  run(10);
  EXPECT_FLOAT_EQ(largestTilt, 5.0f);
  EXPECT_LE(largestSpin, 80.0f);
  EXPECT_GT(largestSpin, 10.0f);
  // forceTime is negative while no push is running.
  EXPECT_LT(mobile->forceTime, 0) << "the push is over";
}

TEST_F(Mobile, withoutRandomPushesItStaysStill) {
  load(R"(, "autoMove": false)");
  run(120);
  EXPECT_EQ(largestTilt, 0);
  EXPECT_EQ(largestSpin, 0);
}

TEST_F(Mobile, aRandomPushComesOnceTheLongestPauseHasPassed) {
  // With a probability of 0 no push comes by chance, leaving only the 60-second maximum to start
  // one.
  load(R"(, "forceProbability": 0, "minForceTime": 1, "maxForceTime": 60)");
  // Stays at -1 if no push comes, which fails the lower bound below.
  double firstPush = -1;
  for (double t = 0; t < 62 && firstPush < 0; t += kFrame) {
    world().step(kFrame);
    if (mobile->forceTime >= 0) firstPush = t;
  }
  EXPECT_GE(firstPush, 59.9);
  EXPECT_LT(firstPush, 61.1);
}

TEST_F(Mobile, aDragPushesItAndOnlyTheFirstFinishedDragEndsTheTutorialWait) {
  load(R"(, "autoMove": false)");
  auto& wait = on<game::SequenceWait>("Wait");
  swipeOver();
  run(1);
  EXPECT_GT(largestTilt, 0);
  // 1 + 3.8 = 4.8 seconds since the lift, just short of five; the next 0.4 crosses it.
  run(3.8);
  EXPECT_FALSE(wait.terminated) << "five seconds after the finger lifts";
  run(0.4);
  EXPECT_TRUE(wait.terminated);

  // Cleared by hand so that a second ending would show; six seconds is longer than the five the
  // first drag needed.
  wait.terminated = false;
  swipeOver();
  run(6);
  EXPECT_FALSE(wait.terminated);
}

TEST_F(Mobile, theTouchAreaIsADiscAroundTheMobileOnScreen) {
  load(R"(, "autoMove": false)");
  auto& area = on<game::DropAreaPenzolosoInput>("Mobile");
  EXPECT_EQ(area.priority(), 2);
  // The rim is one unit from the centre, about 166 px at this distance, and 1 % of the screen height is added.
  struct Case {
    engine::Vec2 point;
    bool inside;
  } cases[] = {{{540, 960}, true},
               {{720, 960}, true},
               {{540, 780}, true},
               {{540 + 127, 960 + 127}, true},
               {{735, 960}, false},
               {{540, 1150}, false},
               {{540 + 135, 960 + 135}, false}};
  for (const Case& c : cases) EXPECT_EQ(area.drop(c.point) != nullptr, c.inside) << c.point.x << ", " << c.point.y;
}

}  // namespace
