// The typed-event controllers: routing by type, the running action that a cancel or a change closes, and the
// area rules that send outside events to unacceptedAction.
#include "input/input_controller.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "support/world_fixture.h"

namespace {

using game::InputTypes;
using testing::ElementsAre;
using Mask = game::InputController::Mask;

// An area controller over x in [0, 100] that handles everything and notes each call.
class AreaProbe : public game::InputControllerArea {
 public:
  using Base = game::InputControllerArea;
  // Registers no fields of its own, so the initialPriority given in the scene is read by a base
  // class.
  static void describe(engine::TypeBuilder<AreaProbe>&) {}
  std::vector<std::string> calls;
  // Only x decides, with both edges included; the tests leave y at 0.
  bool inArea(engine::Vec2 p) override { return p.x >= 0 && p.x <= 100; }
  Mask touch(const InputTypes::TouchInfo& info, bool end) override { return note("touch", end, info.n); }
  Mask drag(const InputTypes::DragInfo& info, bool end) override { return note("drag", end, info.stop.x); }
  Mask rotoTranslateScale(const InputTypes::RotoTranslateScaleInfo&, bool end) override { return note("two", end); }
  Mask revert() override { return note("revert", false); }
  Mask unacceptedAction(int type, const std::any&, bool end) override {
    return note("unaccepted " + std::to_string(type), end);
  }

 private:
  // The suffix comes before the number, as in "drag end 30". The value is cut to an integer and
  // left out when it is 0, so a drag stopping at x = 0 would be noted as plain "drag". The
  // returned 0 is an answer in its own right, distinct from the nullopt given when nothing was
  // handled.
  Mask note(const std::string& what, bool end, float value = 0) {
    calls.push_back(what + (end ? " end" : "") + (value ? " " + std::to_string(static_cast<int>(value)) : ""));
    return 0;
  }
};

class Controllers : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(engine::Registry& r) override { r.add<AreaProbe>("AreaProbe"); }
  void SetUp() override {
    loadScene(R"({"objects": [{"name": "Bar", "components": [{"type": "AreaProbe", "initialPriority": 3}]}]})");
    probe = world().find("Bar")->getComponent<AreaProbe>();
  }
  // Both event types carry the same payload; just the type tells a drag in progress from its end.
  // The start position decides acceptance, and the stop position is what the probe journals.
  static InputTypes::Event dragEvent(bool end, float startX, float stopX) {
    InputTypes::DragInfo info;
    info.start = {startX, 0};
    info.stop = {stopX, 0};
    return {end ? InputTypes::EndDrag : InputTypes::Drag, info};
  }
  AreaProbe* probe = nullptr;
};

// These defaults underlie the tests below: a cancel or a change ends whatever is running, an
// action may leave the area once begun inside, and none may enter from outside.
TEST_F(Controllers, theCreationStepSetsThePriorityAndTheCloseMasks) {
  EXPECT_FLOAT_EQ(probe->priority, 3);
  EXPECT_EQ(probe->cancelAsEnd, InputTypes::All);
  EXPECT_EQ(probe->changeAsEnd, InputTypes::All);
  EXPECT_EQ(probe->acceptToExtern, InputTypes::All);
  EXPECT_EQ(probe->acceptFromExtern, 0);
}

TEST_F(Controllers, aCancelOrAChangeClosesTheRunningDragWithItsLastPayloadOnce) {
  probe->inputSocket(dragEvent(false, 10, 20));
  probe->inputSocket(dragEvent(false, 10, 30));
  EXPECT_TRUE(probe->inDragAction);
  // Mask(0) is the probe's own answer, passed back from the closing drag call, which reuses the
  // stop of the latest event, 30.
  EXPECT_EQ(probe->inputSocket({InputTypes::Cancel, {}}), Mask(0));
  // The action is over: a second finger (or another cancel) later has nothing to close.
  EXPECT_EQ(probe->lastAction, 0);
  EXPECT_FALSE(probe->inDragAction);
  // With nothing running the answer is nullopt and no call is made, even though the change names a
  // drag.
  EXPECT_EQ(probe->inputSocket({InputTypes::Change, InputTypes::Event{InputTypes::Drag, {}}}), std::nullopt);
  EXPECT_THAT(probe->calls, ElementsAre("drag 20", "drag 30", "drag end 30"));

  probe->calls.clear();
  // changeAsEnd still covers every type, so this also shows that revert takes precedence over
  // ending. The drag is not closed by the revert: the later end event still reaches drag().
  probe->changeAsRevert = InputTypes::Drag;
  probe->inputSocket(dragEvent(false, 10, 35));
  probe->inputSocket({InputTypes::Change, InputTypes::Event{}});
  probe->inputSocket(dragEvent(true, 10, 40));
  EXPECT_EQ(probe->lastAction, 0);
  EXPECT_FALSE(probe->inDragAction);
  EXPECT_EQ(probe->inputSocket({InputTypes::Cancel, {}}), std::nullopt);  // nothing running
  EXPECT_THAT(probe->calls, ElementsAre("drag 35", "revert", "drag end 40"));
}

TEST_F(Controllers, aCancelOrAChangeClosesARefusedActionAsRefused) {
  // A drag that started outside the area was never this controller's: closing it must not make it a drop.
  for (int closing : {InputTypes::Cancel, InputTypes::Change}) {
    SCOPED_TRACE(closing);
    probe->calls.clear();
    // The drag stops at 50, inside the area, so judging the closing event by its current position
    // would wrongly accept it.
    probe->inputSocket(dragEvent(false, -5, 50));
    probe->inputSocket({closing, InputTypes::Event{InputTypes::Drag, {}}});
    // 16 is Drag and 32 is EndDrag: the refused action is closed with the end type that matches
    // it, again through unacceptedAction.
    EXPECT_THAT(probe->calls, ElementsAre("unaccepted 16", "unaccepted 32 end"));
    EXPECT_FALSE(probe->inDragAction);
  }
}

TEST_F(Controllers, eventsThatStartOutsideTheAreaAreRefusedAndThoseThatStartInsideAreKeptEverywhere) {
  probe->inputSocket(dragEvent(false, -5, 50));  // started outside
  probe->inputSocket(dragEvent(true, -5, 60));
  probe->inputSocket(dragEvent(false, 50, 70));  // started inside, ends outside
  probe->inputSocket(dragEvent(true, 50, 150));
  InputTypes::TouchInfo tap;
  tap.positions = {engine::Vec2{200, 0}, engine::Vec2{50, 0}};
  // Only the first n positions count. With n = 1 the tap is judged at x = 200 and refused,
  // although the second slot lies inside; with n = 2 below, both 20 and 50 are inside and the tap
  // is accepted.
  tap.n = 1;
  probe->inputSocket({InputTypes::Touch, tap});
  tap.positions[0] = {20, 0};
  tap.n = 2;
  probe->inputSocket({InputTypes::Touch, tap});
  InputTypes::RotoTranslateScaleInfo two;
  // One finger inside is not enough: the second starts at 120, so the gesture is refused.
  two.starts = {engine::Vec2{10, 0}, engine::Vec2{120, 0}};
  two.stops = two.starts;
  probe->inputSocket({InputTypes::RotoTranslateScale, two});
  EXPECT_THAT(probe->calls, ElementsAre("unaccepted 16", "unaccepted 32 end", "drag 70", "drag end 150",
                                        "unaccepted 8 end", "touch end 2", "unaccepted 64"));
}

TEST_F(Controllers, anUnexpectedTypeIsAnErrorAndAnswersNothing) {
  // 4096 is the bit just above the highest one in Utilities, so it belongs to no known group.
  EXPECT_EQ(probe->inputSocket({4096, {}}), std::nullopt);
  EXPECT_THAT(errorLines(), testing::HasSubstr("Tipo non previsto"));
  EXPECT_THAT(errorLines(), testing::HasSubstr("Bar"));
}

// The order of the arguments matters: a drag continues a mask holding its end, but an end does not
// continue a drag. Touch against Touch | Drag is false, so sharing a bit is not enough for the
// same-type rule.
TEST(InputTypesTest, continuationsAreTheSameTypeOrAnInProgressTypeWhoseEndIsHeld) {
  struct Case {
    int evt, actions;
    bool continues;
  } cases[] = {
      {InputTypes::Drag, InputTypes::Drag, true},
      {InputTypes::Drag, InputTypes::EndDrag | InputTypes::Touch, true},
      {InputTypes::PartialTouch, InputTypes::Touch, true},
      {InputTypes::RotoTranslateScale, InputTypes::EndRotoTranslateScale, true},
      {InputTypes::EndDrag, InputTypes::Drag, false},
      {InputTypes::Touch, InputTypes::Touch | InputTypes::Drag, false},
  };
  for (const Case& c : cases) EXPECT_EQ(InputTypes::compareEventContinuation(c.evt, c.actions), c.continues);
  EXPECT_EQ(InputTypes::TouchScreen, 254);
  EXPECT_EQ(InputTypes::Utilities, 3584);
  // 84 is 4 + 16 + 64 and 168 is 8 + 32 + 128: each end type sits one bit above its in-progress
  // type, as EndDrag (32) does above Drag (16). Renumbering the types would break that pairing.
  EXPECT_EQ(InputTypes::Cancellable, 84);
  EXPECT_EQ(InputTypes::EndCancellable, 168);
}

}  // namespace
