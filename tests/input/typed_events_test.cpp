// The typed-event pipeline end to end: raw touches and tilts from the device become typed events in the
// generator, and the dispatcher offers them to the controllers by priority, each answer narrowing what the
// controllers after it receive.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/device/input.h"
#include "input/input_controller.h"
#include "input/input_dispatcher.h"
#include "input/input_generator.h"
#include "input_fixture.h"

namespace {

using game::InputTypes;
using testing::ElementsAre;
using testing::IsEmpty;
using Mask = game::InputController::Mask;

using inputtest::journal;

// A controller that takes the types of `takes`, journals "LABEL Type" for each routed event (with the tap
// count for touches) and answers the mask `answers` holds for the type's name, or nothing.
class Recorder : public game::InputController {
 public:
  using Base = game::InputController;
  static void describe(engine::TypeBuilder<Recorder>& b) {
    b.field("label", &Recorder::label).field("takes", &Recorder::takes).field("answers", &Recorder::answers);
  }
  std::string label = "rec";
  int takes = InputTypes::All;
  engine::Json answers = engine::Json::object();
  std::vector<InputTypes::DragInfo> drags;
  std::vector<InputTypes::RotoTranslateScaleInfo> twoFingers;
  std::vector<engine::Vec3> tilts;

  void awake() override {
    InputController::awake();
    filter = takes;
  }
  Mask acceleration(engine::Vec3 a) override {
    tilts.push_back(a);
    return note("Acceleration");
  }
  Mask touchEvent(const engine::Touch&) override { return note("TouchEvent"); }
  Mask touch(const InputTypes::TouchInfo& info, bool end) override {
    return note(end ? "Touch" : "PartialTouch", " " + std::to_string(info.n));
  }
  Mask drag(const InputTypes::DragInfo& info, bool end) override {
    drags.push_back(info);
    return note(end ? "EndDrag" : "Drag");
  }
  Mask rotoTranslateScale(const InputTypes::RotoTranslateScaleInfo& info, bool end) override {
    twoFingers.push_back(info);
    return note(end ? "EndRotoTranslateScale" : "RotoTranslateScale");
  }
  Mask revert() override { return note("Revert"); }
  Mask cancel(bool) override { return note("Cancel"); }
  Mask change(const InputTypes::Event& evt) override { return note("Change", " " + std::to_string(evt.type)); }

 private:
  Mask note(const std::string& type, const std::string& detail = "") {
    journal().push_back(label + " " + type + detail);
    if (answers.contains(type)) return answers[type].get<int>();
    return std::nullopt;
  }
};

class TypedEvents : public inputtest::InputTest {
 protected:
  void registerTestTypes(engine::Registry& r) override {
    InputTest::registerTestTypes(r);
    r.add<Recorder>("Recorder");
  }

  // The pipeline object with the chain, the generator and the dispatcher, and `controllers` (comma-separated
  // JSON objects) below it.
  void pipeline(const std::string& controllers, const std::string& generatorFields = "") {
    loadScene(R"({"objects": [{"name": "Pipeline", "components": [
        {"type": "InputGeneratorChain", "generators": ["Pipeline"]},
        {"type": "InputGenerator")" +
              generatorFields + R"(}, {"type": "InputDispatcher"}],
        "children": [)" +
              controllers + "]}]}");
    device().setAcceleration(engine::Vec3(0));
    world().step();
    journal().clear();
  }
  static std::string recorder(const std::string& label, float priority, int takes, const std::string& answers = "{}") {
    return R"({"name": ")" + label + R"(", "components": [{"type": "Recorder", "label": ")" + label +
           R"(", "initialPriority": )" + std::to_string(priority) + R"(, "takes": )" + std::to_string(takes) +
           R"(, "answers": )" + answers + "}]}";
  }
  Recorder& rec(const std::string& label) { return *world().find("Pipeline/" + label)->getComponent<Recorder>(); }
  // Frames with no finger for that many seconds.
  void idle(double seconds) { world().advance(seconds); }
  std::vector<std::string> take() { return inputtest::takeJournal(); }
};

TEST_F(TypedEvents, tapsAreCountedInASeriesAndReportedOnceTheInterTimeHasPassed) {
  pipeline(recorder("A", 1, InputTypes::Touches));
  down(0, 100, 100);
  up(0);
  idle(0.4);
  EXPECT_THAT(take(), IsEmpty());  // the series may still go on
  idle(0.2);
  EXPECT_THAT(take(), ElementsAre("A Touch 1"));

  // A double tap: the second touch reports the first as partial, the whole series ends as one touch.
  down(0, 100, 100);
  up(0);
  idle(0.1);
  down(0, 130, 100);  // farther than the touch radius from the first: still the same series
  up(0);
  idle(0.6);
  EXPECT_THAT(take(), ElementsAre("A PartialTouch 1", "A Touch 2"));
}

TEST_F(TypedEvents, aTouchBecomesADragWhenItMovesFartherThanTheDragRadiusOrIsHeldLongerThanThePressTime) {
  struct Case {
    const char* what;
    engine::Vec2 to;
    double hold;  // before the move
    bool drag;
    bool moved;  // of the end of the drag
  } cases[] = {
      {"moved 5 pixels and lifted soon", {105, 100}, 0.1, false, false},
      {"moved 6 pixels", {106, 100}, 0.1, true, true},
      {"held still", {100, 100}, 0.6, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pipeline(recorder("A", 1, InputTypes::Touches | InputTypes::Drags));
    down(0, 100, 100);
    world().advance(c.hold);
    move(0, c.to.x, c.to.y);
    up(0);
    idle(0.6);
    std::vector<std::string> seen = take();
    ASSERT_FALSE(seen.empty());
    if (!c.drag) {
      EXPECT_THAT(seen, ElementsAre("A Touch 1"));
      continue;
    }
    EXPECT_EQ(seen.front(), "A Drag");
    EXPECT_EQ(seen.back(), "A EndDrag");
    EXPECT_THAT(seen, testing::Not(testing::Contains("A Touch 1")));
    const InputTypes::DragInfo& end = rec("A").drags.back();
    EXPECT_EQ(end.start, engine::Vec2(100, 100));
    EXPECT_EQ(end.stop, c.to);
    EXPECT_EQ(end.moved, c.moved);
  }
}

TEST_F(TypedEvents, aZeroAnswerToRawTouchesKeepsTheMaskedEventsFromEveryoneButTheUnmaskedOnesArrive) {
  const int takes = InputTypes::TouchEvent | InputTypes::Drags | InputTypes::Cancel | InputTypes::Acceleration;
  pipeline(recorder("Low", 1, takes) + ", " + recorder("High", 2, takes, R"({"TouchEvent": 0})"));
  device().setAcceleration({0, 0, -1});
  down(0, 100, 100);
  move(0, 200, 100);
  device().setAcceleration(engine::Vec3(0));
  move(0, 250, 100);
  up(0);
  down(0, 300, 300);
  device().touchCancel(0);
  world().step();
  EXPECT_THAT(take(), ElementsAre("High Acceleration", "Low Acceleration", "High TouchEvent",  // down
                                  "High Acceleration", "Low Acceleration", "High TouchEvent",  // moved: no Drag
                                  "High TouchEvent",                                           // no tilt now
                                  "High TouchEvent", "High EndDrag", "Low EndDrag",            // lifted
                                  "High TouchEvent",                                           // down again
                                  "High TouchEvent", "High Cancel", "Low Cancel"));
  EXPECT_EQ(rec("Low").tilts.front(), engine::Vec3(0, 0, 1));  // the reading negated
}

TEST_F(TypedEvents, aControllerThatNarrowsTheMaskTakesTheRestOfItsDragFirstUntilItEnds) {
  // Low answers its drags with a mask without Drag: from its second drag report on it goes first, and High,
  // of higher priority, no longer receives the drag; the end reaches both.
  const int takes = InputTypes::Drags;
  const std::string narrow = R"({"Drag": )" + std::to_string(InputTypes::All & ~InputTypes::Drag) + "}";
  pipeline(recorder("Low", 1, takes, narrow) + ", " + recorder("High", 2, takes));
  down(0, 100, 100);
  move(0, 120, 100);
  move(0, 140, 100);
  move(0, 160, 100);
  up(0);
  EXPECT_THAT(take(), ElementsAre("High Drag", "Low Drag", "Low Drag", "Low Drag", "Low EndDrag", "High EndDrag"));

  // After the end the priorities hold again.
  down(0, 100, 100);
  move(0, 120, 100);
  EXPECT_THAT(take(), ElementsAre("High Drag", "Low Drag"));
}

TEST_F(TypedEvents, aDisabledControllerIsSkippedAndForgetsItsAction) {
  pipeline(recorder("A", 1, InputTypes::Drags));
  down(0, 100, 100);
  move(0, 120, 100);
  EXPECT_EQ(rec("A").lastAction, InputTypes::Drag);
  rec("A").setEnabled(false);
  EXPECT_EQ(rec("A").lastAction, 0);
  move(0, 140, 100);
  auto* dispatcher = world().find("Pipeline")->getComponent<game::InputDispatcher>();
  EXPECT_EQ(dispatcher->controllers.front().lastActions, 0);
  up(0);
  EXPECT_THAT(take(), ElementsAre("A Drag"));
}

TEST_F(TypedEvents, aSecondFingerSendsAChangeWithTheLastOneFingerEventThenTheTwoFingerGesture) {
  pipeline(recorder("A", 1, InputTypes::Change | InputTypes::TouchScreenMulti | InputTypes::Touches));
  down(0, 400, 1000);
  up(0);
  idle(0.6);
  EXPECT_THAT(take(), ElementsAre("A Touch 1"));
  // Both fingers in one frame, after the completed tap.
  device().touchDown(0, {400, 1000});
  device().touchDown(1, {600, 1000});
  world().step();
  move(1, 700, 1000);
  move(1, 800, 1000);
  // Lifting one finger ends the gesture once; the other goes on as one finger.
  up(1);
  move(0, 300, 1000);
  up(0);
  idle(0.6);
  // The frame a finger lifts still counts two fingers.
  EXPECT_THAT(take(), ElementsAre("A Change 4", "A RotoTranslateScale", "A RotoTranslateScale", "A RotoTranslateScale",
                                  "A RotoTranslateScale", "A EndRotoTranslateScale"));
  const auto& last = rec("A").twoFingers.back();
  EXPECT_FLOAT_EQ(last.scale, 2);
  EXPECT_EQ(last.starts[0], engine::Vec2(400, 1000));
  EXPECT_EQ(last.stops[1], engine::Vec2(800, 1000));
}

TEST_F(TypedEvents, theStrongestBehaviourOfATwoFingerGestureLeadsItsRanking) {
  using B = InputTypes::RotoTranslateScaleInfo::Behaviour;
  struct Case {
    const char* what;
    engine::Vec2 a, b;  // where the fingers go from (400, 1000) and (600, 1000)
    B strongest;
  } cases[] = {
      {"spread apart", {300, 1000}, {700, 1000}, B::Scale},
      {"pinched together", {480, 1000}, {520, 1000}, B::Scale},
      {"turned a quarter", {500, 900}, {500, 1100}, B::Rotation},
      {"moved together", {400, 1500}, {600, 1500}, B::Translation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pipeline(recorder("A", 1, InputTypes::TouchScreenMulti));
    device().touchDown(0, {400, 1000});
    device().touchDown(1, {600, 1000});
    world().step();
    device().touchMove(0, c.a);
    device().touchMove(1, c.b);
    world().step();
    const auto& info = rec("A").twoFingers.back();
    EXPECT_EQ(info.currentBehaviours[0], c.strongest);
    EXPECT_EQ(info.initialBehaviours[0], c.strongest);  // strong enough to fix the ranking
    device().touchUp(0);
    device().touchUp(1);
    world().step();
    world().step();
  }
}

TEST_F(TypedEvents, aThirdFingerRevertsAndEndsTheGestureAndAMissingDispatcherIsReported) {
  pipeline(recorder("A", 1, InputTypes::Revert | InputTypes::TouchScreenMulti));
  device().touchDown(0, {400, 1000});
  device().touchDown(1, {600, 1000});
  world().step();
  down(2, 800, 800);
  move(2, 810, 800);
  EXPECT_THAT(take(), ElementsAre("A RotoTranslateScale", "A Revert", "A Revert"));

  loadScene(R"({"objects": [{"name": "Lonely", "components": [{"type": "InputGenerator"}]}]})");
  EXPECT_THAT(errorLines(), testing::HasSubstr("Lonely: InputGenerator: no InputDispatcher"));
}

}  // namespace
