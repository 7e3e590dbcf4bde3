// Tutorial pointing hands: the hand picture placed in screen fractions, the timed moves, the bar hand's swipe
// and its watch, and the demonstrating hands with their interruptions and their handover to a bar hand.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "controls/bar_drag_info.h"
#include "controls/hand_base.h"
#include "controls/hand_movements.h"
#include "controls/move_hand.h"
#include "controls/my_button.h"
#include "engine/app.h"
#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "input/input_fixture.h"

using engine::Vec2;
using game::BarDragInfo;
using game::HandBase;
using game::HandDragBar;
using game::HandMovements;

namespace {

// One frame of a hand as the player sees it.
struct Seen {
  bool visible;
  Vec2 at;
};

class Hands : public inputtest::InputTest {
 protected:
  // Canvas > Hand (a plain hand) and BarHand (a bar hand over Bar, `barHandFields` comma-led); Bar is an item
  // bar without buttons whose open area is set by the test; Camera sees world (0, 0) at the screen's centre,
  // 100 pixels a unit; Button sits at (120, 1608) with a 120-pixel touch square; Gesture captures every touch;
  // `objects` (comma-led) are further top-level objects.
  void build(const std::string& barHandFields = "", const std::string& objects = "") {
    scene(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Hand", "components": [{"type": "Image", "enabled": false}, {"type": "HandMovements"}]},
          {"name": "BarHand", "components": [{"type": "Image", "enabled": false}, {"type": "HandDragBar", "enabled": false,
            "bar": "Bar")" +
          barHandFields + R"(}]}]},
        {"name": "Bar", "components": [{"type": "BarDragInfo"}]},
        {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera",
          "orthographic": true, "orthographicSize": 9.6}]},
        {"name": "Button", "components": [{"type": "ScreenPicture"}, {"type": "MyButton"}]},
        {"name": "Target", "position": [1, 2, 0]},
        {"name": "Gesture", "components": [{"type": "InputObject"}, {"type": "Probe", "label": "gesture",
          "answers": {"*": "Capture"}}]})" +
          objects);
    bar = &on<BarDragInfo>("Bar");
    bar->area = {100, 200, 120, 1000};
    auto& button = on<game::MyButton>("Button");
    button.setPosition({120, 1608, 0});
    button.resizeTouchSizeIcon({-60, -60, 120, 120});
  }
  HandMovements& hand() { return on<HandMovements>("Hand"); }
  HandDragBar& barHand() { return on<HandDragBar>("BarHand"); }
  // What a hand shows in each of `frames` frames of 50 ms.
  std::vector<Seen> watch(HandBase& h, int frames) {
    std::vector<Seen> seen;
    for (int i = 0; i < frames; ++i) {
      world().step(0.05);
      seen.push_back({h.visible(), h.position()});
    }
    return seen;
  }
  static bool showsAt(const Seen& s, Vec2 p) {
    return s.visible && std::abs(s.at.x - p.x) < 0.01f && std::abs(s.at.y - p.y) < 0.01f;
  }
  // Number of times the hand appears.
  static int appearances(const std::vector<Seen>& seen, bool before = false) {
    int n = 0;
    for (const Seen& s : seen) {
      if (s.visible && !before) ++n;
      before = s.visible;
    }
    return n;
  }
  void press() {
    device().touchDown(0, {900, 100});
    world().step(0.05);
  }
  void release() {
    device().touchUp(0);
    world().step(0.05);
  }
  BarDragInfo* bar = nullptr;
};

TEST_F(Hands, theHandKeepsItsScreenFractionAcrossAScreenChange) {
  build();
  HandBase& h = hand();
  h.setPosition({270, 480});
  EXPECT_EQ(on<engine::RectTransform>("Hand").anchorMin(), Vec2(0.25f, 0.25f));
  EXPECT_EQ(on<engine::RectTransform>("Hand").anchorMax(), Vec2(0.25f, 0.25f));
  world().app().screenWidth = 1920;  // turned to landscape
  world().app().screenHeight = 1080;
  EXPECT_EQ(h.position(), Vec2(480, 270));
  EXPECT_EQ(h.currentSize, Vec2(1920, 1080));
  h.setPosition({960, 270});
  EXPECT_EQ(on<engine::RectTransform>("Hand").anchorMin(), Vec2(0.5f, 0.25f));
}

TEST_F(Hands, spriteVisibilityAndRotationGoToTheImageAndTheTransform) {
  build();
  HandBase& h = hand();
  auto& image = on<engine::Image>("Hand");
  auto picture = engine::Sprite::create(std::make_shared<engine::Texture2D>(2, 2), {0, 0, 2, 2}, {0.5f, 0.5f});
  auto other = engine::Sprite::create(std::make_shared<engine::Texture2D>(2, 2), {0, 0, 2, 2}, {0.5f, 0.5f});
  image.sprite = picture;
  EXPECT_EQ(h.sprite(), picture);
  hand().loadHand(other);
  EXPECT_EQ(image.overrideSprite, other);
  EXPECT_EQ(h.sprite(), other);
  h.setVisible(false);
  EXPECT_FALSE(image.enabled());
  EXPECT_FALSE(h.visible());
  h.transform().setLocalEulerAngles({10, 20, 0});
  h.setRotation(45);
  EXPECT_NEAR(h.transform().localEulerAngles().z, 45, 1e-3);
  EXPECT_NEAR(h.transform().localEulerAngles().x, 10, 1e-3);
  EXPECT_NEAR(h.transform().localEulerAngles().y, 20, 1e-3);
}

TEST_F(Hands, aMoveEndsExactlyOnItsEndPoint) {
  build();
  const Vec2 from{100, 100}, to{500, 900};
  // 0.3 s frames: the last frame of the move comes at 1.2 s, past its end, and must not overshoot.
  engine::RoutineHandle move = hand().move(HandMovements::linearMovement(from, to), 1);
  EXPECT_EQ(hand().position(), from);  // the first point is placed at once
  world().step(0.3);
  EXPECT_NEAR(hand().position().x, 220, 0.01);
  for (int i = 0; i < 3; ++i) world().step(0.3);
  EXPECT_FALSE(move.isRunning());
  EXPECT_FLOAT_EQ(hand().position().x, to.x);
  EXPECT_FLOAT_EQ(hand().position().y, to.y);
  EXPECT_EQ(HandMovements::linearMovement(from, to)(2), to);  // the action clamps
}

// A bar hand reads a negative endDisplacement as displacement when it computes its points, whether or not
// it has ever been active: one that stays disabled would otherwise swipe to a full bar height below the area.
TEST_F(Hands, theBarSwipeRunsDownTheMiddleFromSeventyToThirtyPercent) {
  for (bool switchesItselfOn : {false, true}) {
    SCOPED_TRACE(switchesItselfOn);
    build(std::string(R"(, "displacement": 0.3, "hideWhenDragBar": )") + (switchesItselfOn ? "true" : "false"));
    bar->expansion = 1;
    barHand().startAnimation();
    const std::vector<Seen> seen = watch(barHand(), 60);  // 3 s
    const Vec2 start{160, 900}, end{160, 500};
    ASSERT_FALSE(seen.front().visible);  // hidden for startingHidden first
    int first = 0;
    while (first < 60 && !seen[first].visible) ++first;
    ASSERT_LT(first, 60);
    EXPECT_TRUE(showsAt(seen[first], start));
    float lowest = start.y;
    for (const Seen& s : seen)
      if (s.visible) {
        EXPECT_NEAR(s.at.x, start.x, 0.01);
        EXPECT_LE(s.at.y, start.y + 0.01f);
        lowest = std::min(lowest, s.at.y);
      }
    EXPECT_NEAR(lowest, end.y, 0.01);
    EXPECT_EQ(barHand().enabled(), switchesItselfOn);
  }
}

TEST_F(Hands, aTouchHidesTheBarHandAtOnceAndTheSwipeRestartsAfterIt) {
  build(R"(, "hideWhenDragBar": true, "startingHidden": 0.1, "firstWait": 0.2)");
  bar->expansion = 1;
  barHand().startAnimation();
  const Vec2 start{160, 950};
  std::vector<Seen> seen = watch(barHand(), 20);
  ASSERT_TRUE(seen.back().visible);  // in the middle of its swipe
  ASSERT_LT(seen.back().at.y, start.y);
  press();
  EXPECT_FALSE(barHand().visible());
  EXPECT_TRUE(barHand().hidden);
  seen = watch(barHand(), 10);
  EXPECT_EQ(appearances(seen), 0);  // hidden while the finger stays
  release();
  // From the start again: hidden for startingHidden, then resting at the start point for firstWait.
  seen = watch(barHand(), 10);
  EXPECT_FALSE(seen[0].visible);
  EXPECT_TRUE(showsAt(seen[3], start));
  EXPECT_TRUE(showsAt(seen[4], start));
  EXPECT_TRUE(seen[9].visible);
  EXPECT_LT(seen[9].at.y, start.y);
  EXPECT_FALSE(barHand().hidden);
}

TEST_F(Hands, aBarHandSwitchedOnOverAClosedBarWaitsForAMovementUnlessItWasStoppedBefore) {
  build(R"(, "startingHidden": 0.1)");
  bar->expansion = 0;
  barHand().setEnabled(true);  // never disabled, lastExpansion 0: the bar seems still
  EXPECT_EQ(appearances(watch(barHand(), 20)), 0);
  barHand().stopAnimation();  // takes the bar as open
  barHand().setEnabled(true);
  world().step(0.05);
  world().step(0.05);  // the closed bar counts as a movement, then the watch starts the swipe
  EXPECT_EQ(appearances(watch(barHand(), 4)), 1);
}

TEST_F(Hands, theBarHandTellsItsCallerOnlyWhenItsBarOpens) {
  build(R"(, "signalExpansion": true, "inputObject": "Gesture")");
  bar->expansion = 1;
  barHand().startAnimation();
  world().step(0.05);
  ASSERT_EQ(bar->receiver.get(), &barHand());
  EXPECT_TRUE(on<game::InputObject>("Gesture").enabled());
  barHand().barExpansion(false);  // closed: still waiting
  EXPECT_EQ(bar->receiver.get(), &barHand());
  barHand().barExpansion(true);
  EXPECT_EQ(bar->receiver.get(), nullptr);
  EXPECT_FALSE(on<game::InputObject>("Gesture").enabled());
}

// A demonstrating drag from Button, `fields` comma-led (with the target).
std::string dragDemo(const std::string& fields) {
  return R"(, {"name": "Demo", "components": [{"type": "MoveHandDragButton", "enabled": false,
      "hand": "Canvas/Hand", "button": "Button", "inputObject": "Gesture")" +
         fields + "}]}";
}

TEST_F(Hands, twoDragsThenCompletedAndAnInterruptionLeavesTheHandStill) {
  build("", dragDemo(R"(, "times": 2, "reference3D": "Target")"));
  auto& demo = on<game::MoveHandDragButton>("Demo");
  demo.setEnabled(true);
  const Vec2 start = on<game::MyButton>("Button").area().center(), target{640, 1160};
  // firstWait 0.2, then per drag: 0.2 rest, 1 s drag, 0.2 rest, hidden; 0.5 s hidden between the two only.
  std::vector<Seen> seen;
  while (!demo.completed && seen.size() < 100) {
    world().step(0.05);
    seen.push_back({hand().visible(), hand().position()});
  }
  const double took = 0.05 * static_cast<double>(seen.size());
  EXPECT_GE(took, 3.4);
  EXPECT_LE(took, 3.75);  // no pause after the last drag
  EXPECT_EQ(appearances(seen), 2);
  EXPECT_FALSE(hand().visible());
  size_t firstShown = 0;
  while (firstShown < seen.size() && !seen[firstShown].visible) ++firstShown;
  ASSERT_LT(firstShown, seen.size());
  EXPECT_TRUE(showsAt(seen[firstShown], start));
  int atTarget = 0, hiddenBetween = 0;
  for (size_t i = firstShown; i < seen.size(); ++i) {
    atTarget += showsAt(seen[i], target);
    hiddenBetween += !seen[i].visible;
  }
  EXPECT_GE(atTarget, 6);        // resting 0.2 s at the end of each drag
  EXPECT_GE(hiddenBetween, 10);  // the 0.5 s between the drags

  press();  // the player makes the gesture
  EXPECT_FALSE(hand().visible());
  EXPECT_EQ(demo.showHandCounter, 1);
  release();
  const std::vector<Seen> after = watch(hand(), 30);
  EXPECT_EQ(demo.showHandCounter, 0);
  for (size_t i = 5; i < after.size(); ++i) EXPECT_TRUE(showsAt(after[i], target)) << i;  // back, motionless
}

TEST_F(Hands, theDragTargetCanBeANumberedReference) {
  struct Case {
    int id;
    bool shown;
  };
  for (const Case& c : {Case{3, true}, Case{7, false}}) {
    SCOPED_TRACE(c.id);
    build("",
          dragDemo(R"(, "times": 1, "firstWait": 0, "reference3D": "Model", "referenceID": )" + std::to_string(c.id)) +
              R"(, {"name": "Model", "children": [{"name": "Point", "components": [{"type": "Reference",
                      "reference": 3, "referenced": "Model/Tip"}]}, {"name": "Tip", "position": [-2, -1, 0]}]})");
    on<game::MoveHandDragButton>("Demo").setEnabled(true);
    const std::vector<Seen> seen = watch(hand(), 34);
    EXPECT_EQ(appearances(seen) > 0, c.shown);
    if (c.shown) {
      EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Seen& s) { return showsAt(s, Vec2(340, 860)); }));
    }
    EXPECT_EQ(errorLines().find("referenceID 7") != std::string::npos, !c.shown) << errorLines();
  }
}

TEST_F(Hands, aDragInPlaceReversesOnBothSides) {
  build("", R"(, {"name": "Demo", "components": [{"type": "MoveHandDragInPlace", "enabled": false,
      "hand": "Canvas/Hand", "reference": "Target", "displacement": [0.1, 0], "bothSides": true, "times": 2,
      "firstWait": 0}]})");
  auto& demo = on<game::MoveHandDragInPlace>("Demo");
  demo.setEnabled(true);
  const std::vector<Seen> seen = watch(hand(), 70);
  float right = 640, left = 640;
  for (const Seen& s : seen)
    if (s.visible) {
      EXPECT_NEAR(s.at.y, 1160, 0.01);
      right = std::max(right, s.at.x);
      left = std::min(left, s.at.x);
    }
  EXPECT_NEAR(right, 748, 0.01);
  EXPECT_NEAR(left, 532, 0.01);
  EXPECT_EQ(appearances(seen), 2);
  EXPECT_TRUE(demo.completed);
}

TEST_F(Hands, aDragOfNoLengthInTimeJumpsToItsEnd) {
  build("", R"(, {"name": "Demo", "components": [{"type": "MoveHandDragInPlace", "enabled": false,
      "hand": "Canvas/Hand", "reference": "Target", "displacement": [0.1, 0], "oneWayTime": 0, "times": 1,
      "firstWait": 0}]})");
  on<game::MoveHandDragInPlace>("Demo").setEnabled(true);
  const std::vector<Seen> seen = watch(hand(), 12);
  for (const Seen& s : seen) EXPECT_FALSE(std::isnan(s.at.x) || std::isnan(s.at.y));
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Seen& s) { return showsAt(s, Vec2(748, 1160)); }));
}

// MoveHandButton strokes over Button; BarHand stands in while Bar is not fully open.
std::string buttonDemo() {
  return R"(, {"name": "Demo", "components": [{"type": "MoveHandButton", "enabled": false, "hand": "Canvas/Hand",
      "button": "Button", "reference1": [0, 0.5], "reference2": [1, 0.5], "handBar": "Canvas/BarHand"}]})";
}

TEST_F(Hands, aClosedBarShowsOnlyTheBarHandUntilThePlayerOpensIt) {
  build(R"(, "hideWhenDragBar": true)", buttonDemo());
  bar->setupPositions(0);
  barHand().stopAnimation();  // stopped by an earlier step
  auto& demo = on<game::MoveHandButton>("Demo");
  demo.setEnabled(true);
  std::vector<Seen> seen = watch(hand(), 20);
  EXPECT_EQ(appearances(seen), 0);
  EXPECT_TRUE(barHand().enabled());
  EXPECT_TRUE(barHand().visible());

  bar->animate(false);  // the player opens the bar
  world().step(0.05);
  EXPECT_FALSE(barHand().visible());
  ASSERT_TRUE(runUntil([&] { return bar->expansion == 1; }, 3));
  seen = watch(hand(), 12);
  EXPECT_FALSE(barHand().enabled());
  EXPECT_FALSE(barHand().visible());
  EXPECT_TRUE(seen.back().visible);
  const engine::Rect area = on<game::MyButton>("Button").area();
  for (const Seen& s : seen)
    if (s.visible) {
      EXPECT_NEAR(s.at.y, area.center().y, 0.01);
      EXPECT_GE(s.at.x, area.xMin() - 0.01f);
      EXPECT_LE(s.at.x, area.xMax() + 0.01f);
    }
}

// Switched off while hidden for the closed bar, a demonstration must show again once switched back on.
TEST_F(Hands, switchingADemonstrationOffForgetsWhyItsHandWasHidden) {
  build("", buttonDemo());
  bar->setupPositions(0);
  auto& demo = on<game::MoveHandButton>("Demo");
  demo.setEnabled(true);
  watch(hand(), 10);
  ASSERT_EQ(demo.showHandCounter, 1);
  demo.setEnabled(false);
  EXPECT_EQ(demo.showHandCounter, 0);
  EXPECT_FALSE(barHand().enabled());
  bar->setupPositions(1);
  demo.setEnabled(true);
  const std::vector<Seen> seen = watch(hand(), 10);
  EXPECT_TRUE(seen.back().visible);
}

}  // namespace
