// The multitouch arbiter: when it starts following fingers, the finger records, and which gesture holds the
// input.
#include "input/automata_bank_multitouch.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "support/world_fixture.h"

namespace {

using game::AutomataBankMultitouch;
using game::MultitouchEvent;

// A gesture that claims the input at a finger's begin (when `claims`), confirms in its first active step
// (when `confirms`) and ends when a finger lifts. It notes what it saw.
class Gesture : public MultitouchEvent {
 public:
  Gesture(const char* n, float priority, bool claim = true) : MultitouchEvent(true, priority), name(n), claims(claim) {}
  std::string name;
  bool claims;
  bool confirms = false;
  bool pending = false;  // keeps a pending claim standing
  std::vector<std::string>* log = nullptr;
  void listenEvent(std::optional<int>) override {
    if (pending) maybeActive = true;
    if (claims && parent->lastEvent == AutomataBankMultitouch::eventType::Begin) shouldBeActive = true;
  }
  void listenEventActive(std::optional<int> n) override {
    if (log && n) log->push_back(name + " active " + std::to_string(*n));
    if (confirms) isConfirmed = true;
    if (parent->lastEvent == AutomataBankMultitouch::eventType::End) isEnded = true;
  }
};

class Multitouch : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    loadScene(R"({"objects": [{"name": "Panel", "components": [{"type": "AutomataBankBasicTouches"},
        {"type": "AutomataBankBasicEvents"}]}]})");
    touches = world().find("Panel")->getComponent<game::AutomataBankBasicTouches>();
    frames = world().find("Panel")->getComponent<game::AutomataBankBasicEvents>();
  }
  engine::Input& device() { return world().service<engine::Input>(); }
  game::AutomataBankBasicTouches* touches = nullptr;
  game::AutomataBankBasicEvents* frames = nullptr;
};

TEST_F(Multitouch, aFingerDownWhenTheBankIsEnabledIsNeverFollowed) {
  device().touchDown(1, {10, 10});
  steps(1);
  AutomataBankMultitouch bank(touches, frames, true);
  int started = 0;
  bank.StartedDelegate.add([&] { ++started; });
  device().touchMove(1, {30, 10});
  steps(2);
  EXPECT_EQ(started, 0);
  EXPECT_TRUE(bank.touches.empty());
  device().touchUp(1);
  steps(2);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(bank.touchCount, 0);

  device().touchDown(2, {5, 5});
  steps(1);
  world().advance(0.5);
  device().touchMove(2, {25, 15});
  steps(1);
  ASSERT_EQ(bank.touches.count(2), 1u);
  const AutomataBankMultitouch::InfoTouch& info = bank.touches.at(2);
  EXPECT_EQ(info.start, engine::Vec2(5, 5));
  EXPECT_EQ(info.totalDrag, engine::Vec2(20, 10));
  EXPECT_EQ(info.pos, engine::Vec2(25, 15));
  EXPECT_NEAR(info.totalDeltaTime, 0.5f + 1.0f / 60, 0.02f);
  EXPECT_EQ(bank.touchCount, 1);

  bank.disable();
  EXPECT_TRUE(bank.touches.empty());
  EXPECT_EQ(bank.touchCount, 0);
  EXPECT_TRUE(bank.completeRelease);
}

TEST_F(Multitouch, theHighestStandingClaimWinsAndAPendingHigherClaimHoldsTheChoiceBack) {
  struct Case {
    const char* what;
    float a, b;
    bool bPending, bEnabled;
    const char* winner;  // "" for none
  } cases[] = {
      {"equal priorities: the first registered", 0.5f, 0.5f, false, true, "a"},
      {"the higher priority", 0.2f, 0.7f, false, true, "b"},
      {"a pending claim of higher priority", 0.5f, 0.9f, true, true, ""},
      {"a disabled pending claim blocks nothing", 0.5f, 0.9f, true, false, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Gesture a("a", c.a), b("b", c.b, !c.bPending);
    b.pending = c.bPending;
    b.enabled = c.bEnabled;
    {
      AutomataBankMultitouch bank(touches, frames, true);
      bank.register_(&a);
      bank.register_(&b);
      EXPECT_EQ(a.parent, &bank);
      steps(1);  // starts listening
      device().touchDown(1, {10, 10});
      steps(1);
      const std::string winner = bank.activeEvent == &a ? "a" : bank.activeEvent == &b ? "b" : "";
      EXPECT_EQ(winner, c.winner);
      EXPECT_EQ(a.isActive, winner == "a");
      device().touchUp(1);
      steps(2);
    }
  }
}

TEST_F(Multitouch, aConfirmedGestureKeepsTheInputAndAfterItEndsNobodySeesACompleteReleaseUntilAllFingersLift) {
  AutomataBankMultitouch bank(touches, frames, true);
  std::vector<std::string> log;
  Gesture low("low", 0.1f), high("high", 0.9f, false);
  low.confirms = true;
  low.log = &log;
  bank.register_(&low);
  bank.register_(&high);
  steps(1);
  device().touchDown(1, {10, 10});
  steps(1);
  ASSERT_EQ(bank.activeEvent, &low);
  high.claims = true;  // a later claim cannot overtake a confirmed gesture
  device().touchDown(2, {50, 50});
  steps(1);
  EXPECT_EQ(bank.activeEvent, &low);
  EXPECT_TRUE(low.isConfirmed);
  device().touchUp(2);  // the gesture ends; finger 1 stays down
  steps(3);
  EXPECT_EQ(bank.activeEvent, nullptr);
  EXPECT_FALSE(low.isActive);
  EXPECT_FALSE(low.completeRelease);
  EXPECT_FALSE(high.completeRelease);
  EXPECT_THAT(log, testing::ElementsAre("low active 2", "low active 2"));
  device().touchUp(1);
  steps(2);  // a step without any finger
  EXPECT_TRUE(high.completeRelease);
  EXPECT_TRUE(bank.completeRelease);
}

// Three recognisers claim the same finger: the highest priority is chosen, confirms and alone follows the
// finger until it lifts; then the others are told to leave their states and refuse leftover fingers.
TEST_F(Multitouch, theHighestClaimConfirmsKeepsTheFingerUntilReleaseAndTheOthersAreTold) {
  struct Counting : Gesture {
    using Gesture::Gesture;
    int heard = 0, told = 0;
    void listenEvent(std::optional<int> n) override {
      ++heard;
      shouldBeActive = false;  // a claim stands only for the step that makes it
      Gesture::listenEvent(n);
    }
    void OnExitOtherState() override { ++told; }
  };
  AutomataBankMultitouch bank(touches, frames, true);
  std::vector<std::string> log;
  Counting low("low", 0.2f), high("high", 0.8f), middle("middle", 0.5f);
  high.confirms = true;
  for (Counting* g : {&low, &high, &middle}) {
    g->log = &log;
    bank.register_(g);
  }
  steps(1);
  device().touchDown(1, {10, 10});
  steps(1);
  ASSERT_EQ(bank.activeEvent, &high);
  const int lowHeard = low.heard, middleHeard = middle.heard;
  for (float x : {20.0f, 30.0f, 40.0f}) {
    device().touchMove(1, {x, 10});
    steps(1);
  }
  EXPECT_EQ(bank.activeEvent, &high);
  EXPECT_EQ(low.heard, lowHeard);  // nobody else looks while a gesture holds the input
  EXPECT_EQ(middle.heard, middleHeard);
  EXPECT_EQ(low.told + middle.told + high.told, 0);
  device().touchDown(2, {300, 300});  // a second finger goes to the gesture in charge
  steps(1);
  EXPECT_EQ(bank.activeEvent, &high);
  device().touchUp(1);  // the gesture ends; finger 2 is left over
  steps(1);
  EXPECT_EQ(bank.activeEvent, nullptr);
  EXPECT_THAT(
      log, testing::ElementsAre("high active 1", "high active 1", "high active 1", "high active 2", "high active 1"));
  EXPECT_GE(low.told, 1);
  EXPECT_GE(middle.told, 1);
  EXPECT_FALSE(low.completeRelease);
  EXPECT_FALSE(middle.completeRelease);
  EXPECT_FALSE(low.isActive || middle.isActive || high.isActive);
  device().touchUp(2);
  steps(1);  // a step without any finger
  EXPECT_TRUE(low.completeRelease);
  EXPECT_TRUE(middle.completeRelease);
}

}  // namespace
