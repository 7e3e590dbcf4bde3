// The tutorial's bar step: it moves the item bar, starts the pointing hand once the bar reports its
// movement, and holds the script until the hand (or, without a hand, the bar) says the bar is open.
#include <gmock/gmock.h>

#include <string>

#include "controls/bar_drag_info.h"
#include "controls/hand_movements.h"
#include "engine/object.h"
#include "engine/world.h"
#include "sequences/sequence_expand_bar.h"
#include "support/world_fixture.h"

using game::BarDragInfo;
using game::HandDragBar;
using game::SequenceExpandBar;

namespace {

// Runs steps the way the script runner does: nested in a routine of its own.
class Driver : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Driver>&) {}
};

class ExpandBar : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(engine::Registry& r) override { r.add<Driver>("Driver"); }
  // Bar (closed) and Other (closed) are item bars without buttons; Canvas/Hand is a bar hand over Bar that
  // makes itself the bar's receiver and tells Step; Step moves Bar with `stepFields` (comma-led).
  void build(const std::string& stepFields) {
    loadScene(R"({"objects": [{"name": "Bar", "components": [{"type": "BarDragInfo"}]},
        {"name": "Other", "components": [{"type": "BarDragInfo"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "Hand", "components": [
          {"type": "Image", "enabled": false}, {"type": "HandDragBar", "enabled": false, "bar": "Bar", "signalExpansion": true,
           "caller": "Script/Step"}]}]},
        {"name": "Script", "components": [{"type": "Driver"}], "children": [{"name": "Step", "components": [
          {"type": "SequenceExpandBar", "bar": "Bar")" +
              stepFields + "}]}]}]}");
    bar = world().find("Bar")->getComponent<BarDragInfo>();
    other = world().find("Other")->getComponent<BarDragInfo>();
    hand = world().find("Canvas/Hand")->getComponent<HandDragBar>();
    step = world().find("Script/Step")->getComponent<SequenceExpandBar>();
    bar->setupPositions(0);
    other->setupPositions(0);
  }
  engine::RoutineHandle run() {
    return world().find("Script")->getComponent<Driver>()->startRoutine(step->act(nullptr));
  }
  void frame() { world().step(0.05); }
  // The hand's demonstration shows within a second.
  bool handShows() {
    return runUntil([&] { return hand->visible(); }, 1);
  }
  BarDragInfo* bar = nullptr;
  BarDragInfo* other = nullptr;
  HandDragBar* hand = nullptr;
  SequenceExpandBar* step = nullptr;
};

TEST_F(ExpandBar, theUsualChainOpensTheBarShowsTheHandAndEndsWhenThePlayerOpensTheBar) {
  build(R"(, "hand": "Canvas/Hand", "waitEnd": true, "additionalBar": "Other")");
  engine::RoutineHandle act = run();
  EXPECT_EQ(bar->receiver.get(), step);
  ASSERT_TRUE(runUntil([&] { return bar->receiver.get() != step; }, 3));  // the bar has reported
  EXPECT_EQ(bar->expansion, 1);
  EXPECT_EQ(other->expansion, 1);
  EXPECT_EQ(bar->receiver.get(), hand);  // the hand waits for the player now
  EXPECT_TRUE(handShows());
  EXPECT_TRUE(act.isRunning());

  bar->setupPositions(0);  // the player closes the bar, then pulls it open
  bar->animate(false);
  // The hand is disabled (it does not watch the bar) and is told all the same.
  ASSERT_TRUE(runUntil([&] { return step->ended; }, 3));
  EXPECT_EQ(bar->receiver.get(), nullptr);
  frame();
  EXPECT_FALSE(act.isRunning());
  EXPECT_FALSE(hand->visible());  // stopped by the step
  EXPECT_FALSE(hand->enabled());
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_FALSE(hand->visible());
}

TEST_F(ExpandBar, aReportForAnotherReceiverOrTheWrongDirectionChangesNothing) {
  struct Case {
    bool contract;
    bool expanded;
    bool stepIsReceiver;
  };
  for (const Case& c : {Case{false, true, false}, Case{false, false, true}, Case{true, true, true}}) {
    SCOPED_TRACE(::testing::Message() << c.contract << c.expanded << c.stepIsReceiver);
    build(std::string(R"(, "waitEnd": true, "skipFirstExpansion": true, "contract": )") +
          (c.contract ? "true" : "false"));
    engine::RoutineHandle act = run();
    ASSERT_EQ(bar->receiver.get(), step);
    if (!c.stepIsReceiver) bar->receiver = hand;
    engine::Component* before = bar->receiver.get();
    step->barExpansion(c.expanded);
    EXPECT_FALSE(step->ended);
    EXPECT_EQ(bar->receiver.get(), before);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(act.isRunning());
    step->barExpansion(!c.contract);  // the awaited report ends the wait only when it is for the step
    EXPECT_EQ(step->ended, c.stepIsReceiver);
  }
}

TEST_F(ExpandBar, withoutWaitEndTheScriptGoesOnAfterOneFrameAndTheHandStartsLater) {
  build(R"(, "hand": "Canvas/Hand")");
  engine::RoutineHandle act = run();
  EXPECT_TRUE(act.isRunning());
  frame();
  EXPECT_FALSE(act.isRunning());
  EXPECT_LT(bar->expansion, 1);  // still moving
  EXPECT_FALSE(hand->visible());
  ASSERT_TRUE(runUntil([&] { return bar->receiver.get() == hand; }, 3));
  EXPECT_TRUE(handShows());
}

TEST_F(ExpandBar, withoutAHandTheStepEndsOneFrameAfterTheBarReports) {
  build(R"(, "waitEnd": true, "contract": true)");
  bar->setupPositions(1);
  engine::RoutineHandle act = run();
  ASSERT_TRUE(runUntil([&] { return step->ended; }, 3));
  EXPECT_EQ(bar->expansion, 0);
  // The bar reported after the step's test of this frame: the step sees it in the next one, waits that
  // frame, and ends.
  frame();
  EXPECT_TRUE(act.isRunning());
  frame();
  EXPECT_FALSE(act.isRunning());
}

TEST_F(ExpandBar, skippingTheFirstExpansionStartsTheHandAtOnceAndLeavesTheBarsAlone) {
  build(R"(, "hand": "Canvas/Hand", "waitEnd": true, "skipFirstExpansion": true, "additionalBar": "Other")");
  engine::RoutineHandle act = run();
  EXPECT_EQ(bar->receiver.get(), hand);  // the hand took the bar over at once
  EXPECT_TRUE(handShows());
  EXPECT_EQ(bar->expansion, 0);
  EXPECT_EQ(other->expansion, 0);
  hand->barExpansion(true);  // the player has opened the bar
  EXPECT_TRUE(step->ended);
  frame();
  EXPECT_FALSE(act.isRunning());
  EXPECT_FALSE(hand->visible());
}

TEST_F(ExpandBar, waitingForThePreviousMovementHoldsUntilTheBarIsAtTheOtherEnd) {
  build(R"(, "waitPreviousBar": true)");
  bar->setupPositions(0.5f);  // still closing
  engine::RoutineHandle act = run();
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(bar->expansion, 0.5f);  // not moved yet
  bar->setupPositions(0);
  frame();
  EXPECT_GT(bar->expansion, 0);  // the opening has begun
  frame();
  EXPECT_FALSE(act.isRunning());
}

TEST_F(ExpandBar, aStepWithoutABarIsReportedAndPassedOver) {
  build(R"(, "waitEnd": true)");
  step->bar = nullptr;
  engine::RoutineHandle act = run();
  frame();
  EXPECT_FALSE(act.isRunning());
  EXPECT_NE(errorLines().find("SequenceExpandBar"), std::string::npos) << errorLines();
}

TEST_F(ExpandBar, theNewHandStepEndsAtOnce) {
  build("");
  auto* newHand = world().find("Script/Step")->addComponent<game::SequenceNewHand>();
  engine::RoutineHandle act = world().find("Script")->getComponent<Driver>()->startRoutine(newHand->act(nullptr));
  EXPECT_FALSE(act.isRunning());
}

}  // namespace
