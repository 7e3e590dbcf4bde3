// Taps, swipes, two-finger gestures and the tilt, driven through the device layer.
#include "engine/device/gestures.h"
#include "input_fixture.h"
#include "objects/drop_area.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace inputtest;

class Handlers : public InputTest {
 protected:
  // The journal entries of two objects.
  static std::vector<std::string> only(const std::vector<std::string>& j, const std::string& a, const std::string& b) {
    std::vector<std::string> out;
    // The trailing space in the prefix makes the match cover the whole name, so asking for "Two"
    // would not also pick up an object called "Twofold". Order is kept, so the result can still be
    // compared as a sequence.
    for (auto& e : j)
      if (e.rfind(a + " ", 0) == 0 || e.rfind(b + " ", 0) == 0) out.push_back(e);
    return out;
  }
};

// Priorities 2, 1 and 0 fix the order in which the handlers are asked, and each gets its area
// differently: Crib scans its own object, Shelf names an area held by another object, and Floor
// has none and so takes whatever reaches it.
TEST_F(Handlers, aTapActsOnTheFirstHandlerWhoseAreaHoldsIt) {
  scene(inputObject("Crib", 2, R"(, {"type": "TouchGesture", "autoScanArea": true}, {"type": "Target"},
            {"type": "DropAreaRect", "rect": {"x": 0, "y": 0, "width": 100, "height": 100}})") +
        ", " +
        R"({"name": "ShelfArea", "components": [{"type": "DropAreaRect",
            "rect": {"x": 500, "y": 500, "width": 100, "height": 100}}]}, )" +
        inputObject("Shelf", 1, R"(, {"type": "TouchGesture", "area": "ShelfArea"}, {"type": "Target"})") + ", " +
        inputObject("Floor", 0, R"(, {"type": "TouchGesture"}, {"type": "Target"})"));
  struct Case {
    engine::Vec2 at;
    const char* acts;
  } cases[] = {{{50, 50}, "Crib act"}, {{550, 550}, "Shelf act"}, {{300, 300}, "Floor act"}};
  for (const Case& c : cases) {
    tap(c.at.x, c.at.y);
    // takeJournal empties the journal, so each tap must leave exactly one entry: the handler that
    // acts also keeps the tap from those below it. The tap at 300, 300 misses both rectangles and
    // falls through to Floor.
    EXPECT_THAT(takeJournal(), ElementsAre(c.acts)) << c.at.x;
  }
  // A tap is tested where the finger lifts, not where it went down.
  down(0, 120, 50);
  // Crib's rectangle ends at x = 100, so the finger goes down 20 px outside it and is 10 px inside
  // when it lifts.
  move(0, 90, 50);
  up(0);
  world().step();
  EXPECT_THAT(takeJournal(), ElementsAre("Crib act"));
}

// Distance and frame count together set the speed: 300 px in 6 frames is 50 px a frame and passes,
// while the same 300 px in 60 frames is 5 px a frame and fails. The cases that share the fast
// flick differ only in their allowed directions.
TEST_F(Handlers, swipesAreRecognisedAtTheirEndWhenFastEnoughInAnAllowedDirection) {
  const int kRight = static_cast<int>(engine::SwipeDirection::Right);
  const int kLeft = static_cast<int>(engine::SwipeDirection::Left);
  struct Case {
    const char* name;
    std::vector<int> directions;
    engine::Vec2 to;
    int frames;
    bool recognised;
  } cases[] = {
      {"a flick to the right", {kLeft, kRight}, {400, 500}, 6, true},
      {"no directions allowed", {}, {400, 500}, 6, false},
      {"another direction", {kLeft}, {400, 500}, 6, false},
      {"too slow on average", {kRight}, {400, 500}, 60, false},
      {"ended before it can be judged", {kRight}, {200, 500}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal().clear();
    std::string dirs = "[";
    // Builds the JSON array by hand, with a comma before each entry but the first. An empty list
    // gives "[]", which the test expects to allow nothing rather than everything.
    for (size_t i = 0; i < c.directions.size(); ++i) dirs += (i ? ", " : "") + std::to_string(c.directions[i]);
    scene(inputObject("S", 0, R"(, {"type": "SwipeGesture", "directions": )" + dirs + R"(]}, {"type": "Target"})"));
    drag({100, 500}, c.to, c.frames);
    // Looked up again in each case, after the scene has been rebuilt, so the swipe count starts
    // from zero and a reference from an earlier case is never reused.
    Target& t = on<Target>("S");
    if (c.recognised) {
      ASSERT_EQ(t.swipes.size(), 1u);
      // The target receives the whole displacement, end minus start: (400, 500) - (100, 500).
      EXPECT_EQ(t.swipes[0], engine::Vec2(300, 0));
      EXPECT_EQ(on<game::SwipeGesture>("S").localSpeed, -1);
    } else {
      EXPECT_THAT(t.swipes, IsEmpty());
    }
  }
}

// The fingers start 200 px apart around (540, 960). Each step widens the gap by 50 px and shifts
// both fingers by 25 px in y, so after four steps they are 400 px apart around (540, 1060).
TEST_F(Handlers, aPinchReportsScalePositionAndTwistFromItsStart) {
  scene(inputObject("Two", 0, R"(, {"type": "TwoFingersGestures"}, {"type": "SwipeGesture", "directions": [1, 2, 3, 4]},
      {"type": "Target"})"));
  // Both touches are queued before the single step, so they arrive in the same frame; the down()
  // helper would step between them. The moves below are paired for the same reason, giving one
  // record per step.
  device().touchDown(0, {440, 960});
  device().touchDown(1, {640, 960});
  world().step();
  for (int i = 1; i <= 4; ++i) {
    device().touchMove(0, {440.0f - 25 * i, 960.0f + 25 * i});
    device().touchMove(1, {640.0f + 25 * i, 960.0f + 25 * i});
    world().step();
  }
  up(1);
  up(0);
  world().step();
  Target& t = on<Target>("Two");
  EXPECT_THAT(t.swipes, IsEmpty());  // two fingers are never a swipe
  // One start, four moves and one stop: lifting the second finger adds no further record.
  ASSERT_EQ(t.rotos.size(), 6u);
  EXPECT_TRUE(t.rotos[0].start);
  EXPECT_FLOAT_EQ(t.rotos[0].deltaSize, 1);
  EXPECT_EQ(t.rotos[0].deltaPosition, engine::Vec2(0));
  EXPECT_FLOAT_EQ(t.rotos[0].deltaRotation, 0);
  EXPECT_FLOAT_EQ(t.rotos[0].startSize, 200);
  // Index 2 is the second move, when the gap has grown from 200 to 300 px.
  EXPECT_FLOAT_EQ(t.rotos[2].deltaSize, 300.0f / 200);
  const auto& last = t.rotos[5];
  EXPECT_TRUE(last.stop && !last.start);
  // The stop record still carries the final values, 400 / 200 for the scale and (0, 1060 - 960)
  // for the position, measured from the start of the gesture and not from the previous record.
  EXPECT_FLOAT_EQ(last.deltaSize, 2);
  EXPECT_EQ(last.deltaPosition, engine::Vec2(0, 100));
  EXPECT_EQ(last.startPosition, engine::Vec2(540, 960));

  // A quarter turn of the two fingers about their middle.
  t.rotos.clear();
  // The line from finger 0 to finger 1 turns from (200, 0) to (0, 200), which is +90 degrees. The
  // fingers move in separate frames here, so the records in between are lopsided and just the last
  // one is checked.
  device().touchDown(0, {440, 960});
  device().touchDown(1, {640, 960});
  world().step();
  move(1, 540, 1060);
  device().touchMove(0, {540, 860});
  world().step();
  up(0);
  up(1);
  ASSERT_FALSE(t.rotos.empty());
  EXPECT_NEAR(t.rotos.back().deltaRotation, 90, 0.01);
}

TEST_F(Handlers, aCancelledPinchIsClosedOnceFromItsLastRecord) {
  // P takes taps but declines their touch-ups, so they reach the two-finger handlers after it.
  scene(inputObject("P", 2, probe("p", 0, R"({"tap": "Capture", "touchUp": "DontCapture"})")) + ", " +
        inputObject("Two", 1, R"(, {"type": "TwoFingersGestures"}, {"type": "Target"})") + ", " +
        inputObject("Other", 0, R"(, {"type": "TwoFingersGestures"}, {"type": "Target"})"));
  device().touchDown(0, {440, 960});
  device().touchDown(1, {640, 960});
  world().step();
  move(1, 740, 960);
  // At this point the gap has gone from 200 to 300 px, so the last record before the cancel has a
  // scale of 1.5, and the closing record must repeat it.
  device().touchCancel(1);
  world().step();
  up(0);
  world().step();
  // Other handles the same gesture at a lower priority, so filtering for both names also proves
  // that it stayed silent. P's own entries are dropped by the filter.
  EXPECT_THAT(only(takeJournal(), "Two", "Other"), ElementsAre("Two roto start", "Two roto move", "Two roto stop"));
  EXPECT_FLOAT_EQ(on<Target>("Two").rotos.back().deltaSize, 1.5f);
  tap(10, 10);  // a closed gesture is not closed again
  EXPECT_THAT(only(takeJournal(), "Two", "Other"), IsEmpty());
}

TEST_F(Handlers, theTiltReachesItsTargetsEveryFrameWhileTheHandlerIsEnabled) {
  scene(inputObject("Tilt", 0, R"(, {"type": "AccelerationInput"}, {"type": "Target"})"));
  Target& t = on<Target>("Tilt");
  device().setAcceleration({0.2f, -0.1f, -0.97f});
  // Discards whatever arrived while the scene was loading, so the counts below start from zero.
  t.tilts.clear();
  steps(3);
  // One entry per step, with the sign of every axis flipped from the device reading.
  EXPECT_THAT(t.tilts, ElementsAre(engine::Vec3(-0.2f, 0.1f, 0.97f), engine::Vec3(-0.2f, 0.1f, 0.97f),
                                   engine::Vec3(-0.2f, 0.1f, 0.97f)));
  stack().disableInputs({}, false, false);  // exclusive mode does not stop it
  steps(2);
  // Three earlier reports plus two more. The total must then stay at 5 through each of the
  // following ways of silencing the tilt.
  EXPECT_EQ(t.tilts.size(), 5u);
  device().setAcceleration(engine::Vec3(0));  // a phone reading exactly zero sends nothing
  steps(2);
  // A non-zero reading is restored first, so the missing accelerometer is the only thing left that
  // can stop the reports. Availability is likewise restored before the object is disabled.
  device().setAcceleration({0, 0, -1});
  device().accelerometerAvailable = false;
  steps(2);
  EXPECT_EQ(t.tilts.size(), 5u);
  device().accelerometerAvailable = true;
  on<game::InputObject>("Tilt").setEnabled(false);  // the object's state drives its handlers
  steps(2);
  EXPECT_EQ(t.tilts.size(), 5u);
}

TEST_F(Handlers, canvasCompatibilityIsSwitchedOnTheGestureLibrary) {
  scene(R"({"name": "Switch", "components": [{"type": "UICompatibility"}]})");
  // The message is sent both ways, so the test cannot pass merely because the setting already had
  // the expected value.
  world().send(obj("Switch"), "SetCompatibility", true, true);
  EXPECT_TRUE(world().service<engine::TouchGestures>().settings().compatibleWithCanvas);
  world().send(obj("Switch"), "SetCompatibility", false, true);
  EXPECT_FALSE(world().service<engine::TouchGestures>().settings().compatibleWithCanvas);
}

}  // namespace
