// Drags, directional drags and long presses driven by real fingers.
#include "input/long_press_gesture.h"
#include "input_fixture.h"
#include "objects/drop_area.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace inputtest;

class Drag : public InputTest {
 protected:
  static std::string dragObject(const std::string& name, float priority, const std::string& drag) {
    return inputObject(name, priority, ", " + drag + R"(, {"type": "Target"})");
  }
};

TEST_F(Drag, aDragReachesItsTargetWithTheDragRecord) {
  scene(dragObject("D", 0, R"({"type": "DragGesture"})"));
  drag({100, 100}, {100, 400}, 3);
  auto r = on<Target>("D").reports();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_TRUE(r[0].start && !r[0].stop);
  EXPECT_TRUE(!r[1].start && !r[1].stop && !r[2].start && !r[2].stop);
  EXPECT_TRUE(r[3].stop && !r[3].start);
  const float ys[] = {200, 300, 400, 400};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r[i].startPos, engine::Vec2(100, 100)) << i;
    EXPECT_EQ(r[i].endPos, engine::Vec2(100, ys[i])) << i;
    EXPECT_EQ(r[i].area, nullptr);
    if (i > 0) {
      EXPECT_GT(r[i].deltaTime, r[i - 1].deltaTime) << "the time since the gesture began";
    }
  }
  EXPECT_NEAR(r[3].deltaTime, 4 / 60.0, 1e-4);
  EXPECT_EQ(r[3].delta(), engine::Vec2(0, 300));
}

TEST_F(Drag, anAreaTakesOnlyDragsThatBeginInsideIt) {
  scene(dragObject("D", 0, R"({"type": "DragGesture", "area": "D"}, {"type": "DropAreaRect",
      "rect": {"x": 0, "y": 0, "width": 200, "height": 200}})"));
  drag({500, 100}, {100, 100}, 4);  // ends inside, began outside
  EXPECT_THAT(on<Target>("D").drags, IsEmpty());
  drag({100, 100}, {500, 100}, 4);
  auto r = on<Target>("D").reports();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].area.get(), &on<game::DropAreaRect>("D"));
}

TEST_F(Drag, pingsComeBeforeEveryReportAndForEventsHeldBack) {
  scene(dragObject("D", 0, R"({"type": "DirectionalDragGesture", "sendPing": true})"));
  drag({100, 100}, {100, 200}, 5);  // 20 px a frame: held back until 5% of the screen height
  EXPECT_THAT(takeJournal(), ElementsAre("D drag ping", "D drag ping", "D drag ping", "D drag ping", "D drag start",
                                         "D drag ping", "D drag move", "D drag ping", "D drag stop"));
}

TEST_F(Drag, directionalDragsKeepDragsAlongTheirAxisAndHandTheOthersOn) {
  struct Case {
    const char* name;
    const char* fields;
    engine::Vec2 to;
    int frames;
    bool kept;
    bool afterHoldBack;  // the drag starts where the hold-back ends, rather than at the swipe start
  } cases[] = {
      {"up along the axis", "", {100, 260}, 8, true, true},
      {"down along the axis", "", {100, -60}, 8, true, true},
      {"across the axis", "", {260, 100}, 8, false, true},
      {"across, past the hold-back at the first report", "", {400, 100}, 3, false, false},
      {"down with a way: the tested vector points back up", R"(, "directional": true)", {100, -60}, 8, true, true},
      {"up with a way", R"(, "directional": true)", {100, 260}, 8, false, true},
      {"immediate but across", R"(, "immediate": true)", {260, 100}, 8, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal().clear();
    scene(dragObject("V", 1, std::string(R"({"type": "DirectionalDragGesture")") + c.fields + "}") + ", " +
          dragObject("P", 0, R"({"type": "DragGesture"})"));
    drag({100, 100}, c.to, c.frames);
    auto v = on<Target>("V").reports(), p = on<Target>("P").reports();
    Target& owner = on<Target>(c.kept ? "V" : "P");
    EXPECT_TRUE((c.kept ? p : v).empty());
    auto r = owner.reports();
    ASSERT_GE(r.size(), 2u);
    EXPECT_TRUE(r.front().start);
    EXPECT_TRUE(r.back().stop);
    EXPECT_EQ(r.back().endPos, c.to);
    // Started in mid-sequence: the start and a move for the same record, 5% of the screen height away.
    EXPECT_EQ(r[0].endPos == r[1].endPos, c.afterHoldBack);
    if (c.afterHoldBack) {
      EXPECT_FLOAT_EQ(glm::length(r[0].delta()), 100);
    }
  }
}

TEST_F(Drag, aCancelClosesTheRunningDragOnlyAndACutOffStepStillEndsIt) {
  scene(dragObject("A", 1, R"({"type": "DragGesture"})") + ", " + dragObject("B", 0, R"({"type": "DragGesture"})"));
  down(0, 100, 100);
  move(0, 100, 300);
  device().touchCancel(0);
  world().step();
  world().step();
  EXPECT_THAT(takeJournal(), ElementsAre("A drag start", "A drag stop"));  // B was passed the cancel, silently

  // The stack's object goes away in mid-drag: once it is back and the finger is up, the drag is closed.
  down(0, 100, 100);
  move(0, 100, 300);
  obj("Inputs")->setActive(false);
  world().step();
  obj("Inputs")->setActive(true);
  move(0, 100, 400);
  EXPECT_THAT(takeJournal(), ElementsAre("A drag start"));
  up(0);
  world().step();
  EXPECT_THAT(takeJournal(), ElementsAre("A drag stop"));
}

TEST_F(Drag, aLongPressFollowsTheFingerFromTheMomentItTouches) {
  scene(dragObject("L", 1, R"({"type": "LongPressGesture"})") + ", " +
        inputObject("Tap", 0, R"(, {"type": "TouchGesture"}, {"type": "Target"})"));
  down(0, 100, 100);
  EXPECT_THAT(takeJournal(), ElementsAre("L drag start"));
  world().step();
  world().step();
  move(0, 150, 120);
  up(0);
  world().step();
  auto r = on<Target>("L").reports();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].endPos, engine::Vec2(100, 100));
  EXPECT_EQ(r[2].endPos, engine::Vec2(100, 100));  // held still: reported every frame
  EXPECT_EQ(r[3].endPos, engine::Vec2(150, 120));
  EXPECT_TRUE(r[4].stop);
  takeJournal();
  tap(300, 300);  // the owning long press consumes the tap
  EXPECT_THAT(takeJournal(), ElementsAre("L drag start", "L drag stop"));

  // One finger lifts as another touches, in the same frame: the new press is reported once, by a new step.
  down(0, 100, 100);
  device().touchUp(0);
  device().touchDown(1, {400, 400});
  world().step();
  up(1);
  world().step();
  EXPECT_THAT(takeJournal(), ElementsAre("L drag start", "L drag stop", "L drag start", "L drag stop"));
  EXPECT_EQ(on<Target>("L").reports().back().startPos, engine::Vec2(400, 400));
}

}  // namespace
