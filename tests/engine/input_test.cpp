// Device input, the touch-gesture library and the pan and scale recognisers, fed raw touches frame by frame.
#include <gmock/gmock.h>

#include "engine/device/gestures.h"
#include "engine/device/input.h"
#include "engine/device/recognizers.h"
#include "test_components.h"

using namespace engine;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

class Devices : public enginetest::EngineTest {
 protected:
  // The service belongs to the world, so touches injected here are the ones that world().step()
  // takes in.
  Input& input() { return world().service<Input>(); }
};

TEST_F(Devices, touchPhasesFollowTheInjectedFingers) {
  Input& in = input();
  in.touchDown(3, {10, 20});
  EXPECT_EQ(in.touchCount(), 0);  // taken in at the next poll
  world().step();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  // touch() takes an index into this frame's touches, here 0, while fingerId keeps the number the
  // device gave, here 3.
  EXPECT_EQ(in.touch(0).fingerId, 3);
  world().step();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
  in.touchMove(3, {15, 20});
  in.touchMove(3, {18, 24});  // two moves in one frame: the last position, the whole movement
  world().step();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  // Measured from the position in the last frame, (10, 20), to the final one, (18, 24). The stop
  // at (15, 20) leaves no trace.
  EXPECT_EQ(in.touch(0).deltaPosition, Vec2(8, 4));
  in.touchUp(3);
  in.touchDown(3, {30, 30});  // waits: one begin or end per finger and frame
  world().step();
  ASSERT_EQ(in.touchCount(), 1);  // an ended finger still counts this frame
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  // The waiting touchDown is taken in now, with no new call.
  world().step();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  // The finger comes down about 13 pixels from where it lifted, at (18, 24), and in the very next
  // frame, so the count goes on instead of starting again at 1.
  EXPECT_EQ(in.touch(0).tapCount, 2);  // a quick second tap nearby
  EXPECT_EQ(in.touch(0).position, Vec2(30, 30));
}

TEST_F(Devices, multiTouchOffReportsTheFirstFingerOnly) {
  Input& in = input();
  in.multiTouchEnabled = false;
  in.touchDown(1, {0, 0});
  in.touchDown(2, {5, 5});
  world().step();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).fingerId, 1);
  // No finger is put down again, yet both are reported after this: the second one was followed all
  // along and merely left out.
  in.multiTouchEnabled = true;
  world().step();
  EXPECT_EQ(in.touchCount(), 2);
}

TEST_F(Devices, keysButtonsAccelerometerAndKeyboard) {
  Input& in = input();
  // pressKey is a whole press: the key is down for one frame and goes up in the next by itself. A
  // mouse button set to true stays held until it is set again.
  in.pressKey(KeyCode::Escape);
  in.setMouseButton(0, true);
  world().step();
  EXPECT_TRUE(in.getKeyDown(KeyCode::Escape));
  EXPECT_TRUE(in.getKey(KeyCode::Escape));
  EXPECT_TRUE(in.getMouseButtonDown(0));
  world().step();
  EXPECT_FALSE(in.getKey(KeyCode::Escape));
  EXPECT_TRUE(in.getKeyUp(KeyCode::Escape));
  EXPECT_TRUE(in.getMouseButton(0));
  EXPECT_FALSE(in.getMouseButtonDown(0));
  // Can be read back at once, without a step, unlike touches.
  in.setAcceleration({0.5f, 0, -0.8f});
  EXPECT_EQ(in.acceleration(), Vec3(0.5f, 0, -0.8f));

  TouchScreenKeyboard& k = in.keyboard;
  k.open("Anna", TouchScreenKeyboard::Type::Default, false);
  EXPECT_TRUE(k.active());
  EXPECT_EQ(k.status(), TouchScreenKeyboard::Status::Visible);
  // Replaces the text and does not add to it; otherwise the opening "Anna" would still stand in
  // front.
  k.typeText("Annalisa");
  k.done();
  EXPECT_EQ(k.text, "Annalisa");
  EXPECT_EQ(k.status(), TouchScreenKeyboard::Status::Done);
  // A keyboard that is done can be opened again, and how it was closed the second time replaces
  // the earlier status.
  k.open("x");
  k.cancel();
  EXPECT_EQ(k.status(), TouchScreenKeyboard::Status::Canceled);
  EXPECT_FALSE(k.active());
}

// ---- The gesture library ----

struct Op {
  // Only Down and Move use x and y; Up and Cancel leave them at 0, and play() doesn't pass them
  // on.
  enum Kind { Down, Move, Up, Cancel } kind;
  int id;
  float x = 0, y = 0;
};
using Frame = std::vector<Op>;

class Gestures : public Devices {
 protected:
  void SetUp() override {
    // The gesture library makes no callbacks without an enabled manager in the world, so every
    // test of this fixture needs one.
    world().createObject("TouchManager")->addComponent<GestureManager>();
    TouchGestures& g = lib();
    auto hook = [&](Event<const Gesture&>& e, std::string name, bool withDirection) {
      // The handler outlives SetUp, so it holds copies of the name and the flag; references to
      // them would dangle by the time a test plays its frames.
      e.add([this, name, withDirection](const Gesture& r) {
        frameEvents_.push_back(withDirection ? name + ":" + swipeDirectionName(r.swipe) : name);
        // Keeps a copy of the whole record, since tests look at it after the frames have been
        // played. Unlike frameEvents_, this list grows through the whole test.
        records_.push_back({name, r});
      });
    };
    hook(g.onCancel, "cancel", false);
    hook(g.onTouchStart, "touchStart", false);
    hook(g.onTouchDown, "touchDown", false);
    hook(g.onTouchUp, "touchUp", false);
    hook(g.onSimpleTap, "tap", false);
    hook(g.onSwipeStart, "swipeStart", true);
    hook(g.onSwipe, "swipe", true);
    hook(g.onSwipeEnd, "swipeEnd", true);
    hook(g.onTouchStart2Fingers, "start2", false);
    hook(g.onPinch, "pinch", false);
    hook(g.onPinchEnd, "pinchEnd", false);
  }
  TouchGestures& lib() { return world().service<TouchGestures>(); }

  // Plays the frames; returns one line per frame with callbacks, runs of equal lines folded as "line x N".
  std::vector<std::string> play(const std::vector<Frame>& frames) {
    std::vector<std::string> lines;
    for (const Frame& f : frames) {
      for (const Op& op : f) {
        if (op.kind == Op::Down) input().touchDown(op.id, {op.x, op.y});
        if (op.kind == Op::Move) input().touchMove(op.id, {op.x, op.y});
        if (op.kind == Op::Up) input().touchUp(op.id);
        if (op.kind == Op::Cancel) input().touchCancel(op.id);
      }
      // Cleared after the input is queued and before the step that delivers it, so the list holds
      // this frame's callbacks alone, in the order they fired.
      frameEvents_.clear();
      world().step();
      // A frame without callbacks leaves no mark, so equal lines on either side of it still fold
      // into one run.
      if (frameEvents_.empty()) continue;
      std::string line;
      for (auto& e : frameEvents_) line += (line.empty() ? "" : "+") + e;
      lines.push_back(line);
    }
    std::vector<std::string> folded;
    for (size_t i = 0; i < lines.size();) {
      size_t j = i;
      while (j < lines.size() && lines[j] == lines[i]) ++j;
      // A run from i up to j has j - i lines: seven frames of "touchDown" become "touchDown x7",
      // while a single line stays as it is.
      folded.push_back(j - i > 1 ? lines[i] + " x" + std::to_string(j - i) : lines[i]);
      i = j;
    }
    return folded;
  }
  // Searches from the newest record back, so after several plays it finds the latest of that name.
  // The reference points into records_, which a later callback may move, so read it before playing
  // more frames.
  const Gesture& last(const std::string& name) {
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
      if (it->first == name) return it->second;
    // Static, so there is something to return by reference. ADD_FAILURE marks the test as failed
    // but does not stop it.
    static Gesture none;
    ADD_FAILURE() << "no " << name;
    return none;
  }

  std::vector<std::string> frameEvents_;
  std::vector<std::pair<std::string, Gesture>> records_;
};

// A finger at `from` moving by `step` pixels per frame for `n` frames.
std::vector<Frame> moves(int id, Vec2 from, Vec2 step, int n) {
  std::vector<Frame> out;
  // Counts from 1, so the first frame is already one step away from `from`; the Down in the frame
  // before belongs at `from` itself.
  for (int i = 1; i <= n; ++i) out.push_back({{Op::Move, id, from.x + step.x * i, from.y + step.y * i}});
  return out;
}
std::vector<Frame> concat(std::initializer_list<std::vector<Frame>> parts) {
  std::vector<Frame> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Empty frames still step the world, so held fingers stay down and time passes.
std::vector<Frame> idle(int n) { return std::vector<Frame>(n); }

TEST_F(Gestures, callbackSequencesForRawTouchSequences) {
  // The swipe starts at 15 density-independent pixels: 39.4 screen pixels at 420 dpi.
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    // The slow swipe moves 5 pixels a frame: seven moves make 35, under the threshold, and the
    // eighth makes 40 and starts the swipe, which leaves 12 of the 20 for "swipe". A swipe held
    // still sends only "touchDown" until it ends. A finger left over from a pair starts no swipe,
    // even when it moves 300 pixels.
    std::vector<std::string> expected;
  } cases[] = {
      {"tap", {{{Op::Down, 0, 100, 100}}, {{Op::Up, 0}}}, {"touchStart", "tap+touchUp"}},
      {"long hold",
       concat({{{{Op::Down, 0, 100, 100}}}, idle(40), {{{Op::Up, 0}}}}),
       {"touchStart", "touchDown x40", "touchUp"}},
      {"slow swipe right",
       concat({{{{Op::Down, 0, 100, 100}}}, moves(0, {100, 100}, {5, 0}, 20), {{{Op::Up, 0}}}}),
       {"touchStart", "touchDown x7", "touchDown+swipeStart:Right", "touchDown+swipe:Right x12",
        "swipeEnd:Right+touchUp"}},
      {"fast swipe left",
       concat({{{{Op::Down, 0, 500, 500}}}, moves(0, {500, 500}, {-100, 0}, 2), {{{Op::Up, 0}}}}),
       {"touchStart", "touchDown+swipeStart:Left", "touchDown+swipe:Left", "swipeEnd:Left+touchUp"}},
      {"fast swipe up",
       concat({{{{Op::Down, 0, 500, 500}}}, moves(0, {500, 500}, {0, 100}, 2), {{{Op::Up, 0}}}}),
       {"touchStart", "touchDown+swipeStart:Up", "touchDown+swipe:Up", "swipeEnd:Up+touchUp"}},
      {"fast swipe down",
       concat({{{{Op::Down, 0, 500, 500}}}, moves(0, {500, 500}, {3, -100}, 2), {{{Op::Up, 0}}}}),
       {"touchStart", "touchDown+swipeStart:Down", "touchDown+swipe:Down", "swipeEnd:Down+touchUp"}},
      {"fast swipe right then hold still",
       concat({{{{Op::Down, 0, 100, 500}}}, moves(0, {100, 500}, {100, 0}, 1), idle(2), {{{Op::Up, 0}}}}),
       {"touchStart", "touchDown+swipeStart:Right", "touchDown x2", "swipeEnd:Right+touchUp"}},
      {"pinch with twist",
       {{{Op::Down, 0, 400, 500}, {Op::Down, 1, 600, 500}}, {{Op::Move, 1, 500, 600}}, {{Op::Up, 1}}, {{Op::Up, 0}}},
       {"touchStart+touchStart+start2", "touchDown+touchDown+pinch", "touchDown+pinchEnd+touchUp", "touchUp"}},
      {"one finger lifts while the other stays",
       {{{Op::Down, 0, 400, 500}}, {{Op::Down, 1, 600, 500}}, {{Op::Up, 0}}, {{Op::Move, 1, 900, 500}}, {{Op::Up, 1}}},
       {"touchStart", "touchDown+touchStart+start2", "pinchEnd+touchUp+touchDown", "touchDown", "touchUp"}},
      {"cancel during a swipe",
       {{{Op::Down, 0, 100, 100}}, {{Op::Move, 0, 300, 100}}, {{Op::Cancel, 0}}},
       {"touchStart", "touchDown+swipeStart:Right", "cancel+touchUp"}},
  };
  // The cases share one world and reuse the same finger ids, so each must end with all its fingers
  // lifted. The two frames without input keep one case's last touches apart from the next one's
  // first.
  for (auto& c : cases) {
    EXPECT_THAT(play(c.frames), ElementsAreArray(c.expected)) << c.name;
    steps(2);
  }
}

TEST_F(Gestures, recordsCarryPositionsTimesAndTwoFingerValues) {
  play({{{Op::Down, 7, 100, 200}}, {}, {{Op::Up, 7}}});
  const Gesture& tap = last("tap");
  EXPECT_EQ(tap.fingerIndex, 7);
  EXPECT_EQ(tap.touchCount, 1);
  EXPECT_EQ(tap.startPosition, Vec2(100, 200));
  // The finger goes down in the first frame and up in the third, two frames of 1/60 second later.
  EXPECT_NEAR(tap.actionTime, 2.0 / 60, 1e-4);

  play(concat({{{{Op::Down, 1, 100, 100}}}, moves(1, {100, 100}, {50, 50}, 3), {{{Op::Up, 1}}}}));
  const Gesture& swipe = last("swipe");
  EXPECT_EQ(swipe.position, Vec2(250, 250));
  EXPECT_EQ(swipe.deltaPosition, Vec2(50, 50));
  // The whole way from the start: three moves of (50, 50). deltaPosition is the last frame's share
  // alone, and equal x and y give the diagonal direction.
  EXPECT_EQ(swipe.swipeVector, Vec2(150, 150));
  EXPECT_EQ(swipe.swipe, SwipeDirection::UpRight);
  EXPECT_NEAR(swipe.deltaTime, 1.0 / 60, 1e-4);
  EXPECT_NEAR(swipe.actionTime, 3.0 / 60, 1e-4);

  // Two fingers 200 apart; the second turns a quarter counter-clockwise about the first and comes closer.
  play({{{Op::Down, 0, 400, 500}, {Op::Down, 1, 600, 500}}, {{Op::Move, 1, 400, 600}}, {{Op::Up, 0}, {Op::Up, 1}}});
  const Gesture& start = last("start2");
  EXPECT_FLOAT_EQ(start.twoFingerDistance, 200);
  EXPECT_EQ(start.position, Vec2(500, 500));
  // No single finger stands for a two-finger gesture, so the index is -1, and the position is the
  // middle of the pair: (400 + 600) / 2 = 500.
  EXPECT_EQ(start.fingerIndex, -1);
  const Gesture& pinch = last("pinch");
  EXPECT_FLOAT_EQ(pinch.twoFingerDistance, 100);
  // The line between the fingers turns from pointing right to pointing up, with y growing upwards,
  // so a counter-clockwise turn counts as positive. The new middle is (400, 550).
  EXPECT_NEAR(pinch.twistAngle, 90, 1e-3);
  EXPECT_EQ(pinch.position, Vec2(400, 550));
  EXPECT_EQ(pinch.touchCount, 2);
}

TEST_F(Gestures, silentWithoutAnEnabledManagerOrOverTheInterfaceWhenCompatible) {
  world().findObjectOfType<GestureManager>()->setEnabled(false);
  // The finger also lifts while the manager is off, so no touch is left half done when it is
  // turned on again.
  EXPECT_TRUE(play({{{Op::Down, 0, 1, 1}}, {{Op::Up, 0}}}).empty());
  world().findObjectOfType<GestureManager>()->setEnabled(true);
  // Everything above y = 1000 counts as interface. The test stays set until the end, so the last
  // lines show that it is ignored once compatibility is off.
  lib().pointerOverInterface = [](Vec2 p) { return p.y > 1000; };
  lib().setCompatibleWithCanvas(true);
  EXPECT_TRUE(play({{{Op::Down, 0, 10, 1500}}, {{Op::Move, 0, 200, 1500}}, {{Op::Up, 0}}}).empty());
  EXPECT_THAT(play({{{Op::Down, 0, 10, 10}}, {{Op::Up, 0}}}), ElementsAre("touchStart", "tap+touchUp"));
  lib().setCompatibleWithCanvas(false);
  EXPECT_THAT(play({{{Op::Down, 0, 10, 1500}}, {{Op::Up, 0}}}), ElementsAre("touchStart", "tap+touchUp"));
}

// ---- Recognisers ----

TEST_F(Devices, panAndScaleRecognisersReportTheirStates) {
  auto& shared = world().service<GestureRecognizers>();
  shared.defaultDpi = 100;  // thresholds of 0.1 inch: 10 pixels
  auto pan = std::make_shared<PanRecognizer>();
  auto scale = std::make_shared<ScaleRecognizer>();
  std::vector<std::string> seen;
  // The cast holds because this handler is set on the pan recogniser alone; the scale one has its
  // own.
  pan->stateUpdated = [&](GestureRecognizer& r) {
    auto& p = static_cast<PanRecognizer&>(r);
    seen.push_back("pan " + std::to_string(int(r.state())) + " " + std::to_string(int(p.deltaTranslation.x)));
  };
  scale->stateUpdated = [&](GestureRecognizer& r) {
    auto& s = static_cast<ScaleRecognizer&>(r);
    seen.push_back("scale " + std::to_string(int(r.state())) + " " + std::to_string(s.deltaScale));
  };
  shared.add(pan);
  shared.add(scale);
  Input& in = input();
  in.touchDown(0, {0, 0});
  world().step();
  in.touchMove(0, {5, 0});  // under the threshold
  world().step();
  in.touchMove(0, {20, 0});
  world().step();
  in.touchMove(0, {30, 0});
  world().step();
  world().step();  // no movement: no report
  in.touchUp(0);
  world().step();
  // The 5 pixels under the threshold aren't lost: the first report carries the full 20 from the
  // touch down, the next only the 10 since then, and lifting adds 0. The scale recogniser says
  // nothing with one finger down.
  EXPECT_THAT(seen, ElementsAre("pan 1 20", "pan 2 10", "pan 3 0"));
  seen.clear();
  // Taken out so that the two-finger part records scale reports only; the local pointer keeps the
  // recogniser alive.
  shared.remove(pan.get());
  in.touchDown(1, {0, 0});
  in.touchDown(2, {100, 0});
  world().step();
  in.touchMove(2, {200, 0});
  world().step();
  in.touchMove(2, {100, 0});
  world().step();
  in.touchUp(2);
  world().step();
  // The scale is relative to the previous report, not to the start: 100 to 200 pixels gives 2, and
  // 200 back to 100 gives 0.5, where the ratio to the start would be 1. Lifting one finger of the
  // pair ends it, though the other is still down.
  EXPECT_THAT(seen, ElementsAre("scale 1 2.000000", "scale 2 0.500000", "scale 3 1.000000"));
}

}  // namespace
