// The input stack routing real touch sequences from the device through the gesture library to the handlers.
#include "input_fixture.h"
#include "scene/back_stack.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace inputtest;

class Stack : public InputTest {
 protected:
  // The journal entries of one event kind.
  static std::vector<std::string> only(const std::vector<std::string>& j, const std::string& kind) {
    std::vector<std::string> out;
    for (auto& e : j)
      if (e.size() > kind.size() && e.compare(e.size() - kind.size(), kind.size(), kind) == 0 &&
          e[e.size() - kind.size() - 1] == ' ')
        out.push_back(e);
    return out;
  }
};

TEST_F(Stack, anOwnerThatDeclinesHandsTheRestOfItsSequenceToTheHandlersAfterIt) {
  scene(inputObject("A", 2, probe("a", 0, R"({"swipeStart": "Capture", "swipe": "DontCapture"})")) + ", " +
        inputObject("B", 1, probe("b", 0, R"({"swipe": "Capture"})")) + ", " +
        inputObject("C", 3, probe("c", 0, "{}")));
  down(0, 100, 100);
  move(0, 200, 100);  // past the swipe distance: touch down, then swipe start
  EXPECT_EQ(stack().CurrentInputSpecialization(), &on<Probe>("A"));
  move(0, 300, 100);
  EXPECT_EQ(stack().CurrentInputSpecialization(), &on<Probe>("B"));
  move(0, 400, 100);
  up(0);
  world().step();
  EXPECT_EQ(stack().CurrentInputSpecialization(), nullptr);
  // Nobody takes the touch start or the first touch down, so each is a step of its own; "c" is never asked
  // again once "a" owns the sequence, and an Ignore from a non-owner passes the event on.
  EXPECT_THAT(takeJournal(), ElementsAre("c touchStart", "a touchStart", "b touchStart", "c touchDown", "a touchDown",
                                         "b touchDown", "c swipeStart", "a swipeStart", "a touchDown", "a swipe",
                                         "b swipe", "b touchDown", "b swipe", "b swipeEnd", "b touchUp"));
}

TEST_F(Stack, objectsTieInRegistrationOrderAndHandlersByPriorityThenComponentOrder) {
  // Y is inactive at load, so Z registers first although Y comes first in the scene.
  scene(inputObject("X", 1,
                    probe("x01", 0.1f, "{}") + probe("x05", 0.5f, "{}") + probe("x02a", 0.2f, "{}") +
                        probe("x02b", 0.2f, "{}")) +
        R"(, {"name": "Y", "active": false, "components": [{"type": "InputObject"})" +
        probe("y", 0, R"({"tap": "Capture"})") + "]}, " + inputObject("Z", 0, probe("z", 0, R"({"tap": "Capture"})")));
  obj("Y")->setActive(true);
  tap(50, 50);
  EXPECT_THAT(only(takeJournal(), "tap"), ElementsAre("x05 tap", "x02a tap", "x02b tap", "x01 tap", "z tap"));
}

TEST_F(Stack, aCancelReachesTheOwnerAndEveryHandlerAfterItOnly) {
  scene(inputObject("A", 2, probe("a", 0, "{}")) + ", " +
        inputObject("B", 1, probe("b", 0, R"({"swipeStart": "Capture"})")) + ", " +
        inputObject("C", 0, probe("c", 0, "{}")));
  down(0, 100, 100);
  move(0, 300, 100);
  takeJournal();
  device().touchCancel(0);
  world().step();
  world().step();
  EXPECT_THAT(only(takeJournal(), "cancel"), ElementsAre("b cancel", "c cancel"));
  tap(10, 10);  // the cancelled sequence is over
  EXPECT_THAT(only(takeJournal(), "tap"), ElementsAre("a tap", "b tap", "c tap"));
}

TEST_F(Stack, exclusiveModeServesTheGivenListInItsOrderFromTheNextSequenceOn) {
  scene(inputObject("A", 2, probe("a", 0, R"({"tap": "Capture", "swipeStart": "Capture", "swipe": "Capture"})")) +
        ", " + inputObject("B", 1, probe("b", 0, R"({"tap": "Capture"})")) + ", " +
        inputObject("C", 0, probe("c", 0, R"({"tap": "DontCapture"})")));
  game::BackStack* back = game::BackStack::getBackStack();
  ASSERT_TRUE(back);
  EXPECT_TRUE(stack().isInBasecondition());

  // Switched on in the middle of a drag: its owner keeps the sequence.
  down(0, 100, 100);
  EXPECT_FALSE(stack().isInBasecondition());
  move(0, 300, 100);
  std::vector<engine::Ref<game::InputObject>> list{&on<game::InputObject>("C"), &on<game::InputObject>("A")};
  stack().disableInputs(list, true, false);
  list.clear();  // the stack keeps its own copy
  EXPECT_FALSE(back->backWithBack);
  takeJournal();
  move(0, 400, 100);
  up(0);
  world().step();
  EXPECT_THAT(takeJournal(), ElementsAre("a touchDown", "a swipe", "a swipeEnd", "a touchUp"));

  tap(10, 10);  // C first (list order), then A; B is not served
  EXPECT_THAT(only(takeJournal(), "tap"), ElementsAre("c tap", "a tap"));

  stack().enableInputs();
  EXPECT_TRUE(back->backWithBack);
  ASSERT_EQ(stack().exclusiveObjects.size(), 2u);
  EXPECT_EQ(stack().exclusiveObjects[0].get(), &on<game::InputObject>("C"));
  tap(10, 10);
  EXPECT_THAT(only(takeJournal(), "tap"), ElementsAre("a tap"));

  stack().disableInputs({}, false, false);
  EXPECT_FALSE(stack().isInBasecondition());
  tap(10, 10);
  EXPECT_THAT(takeJournal(), IsEmpty());
}

TEST_F(Stack, lockedObjectsAreServedWhileInactiveAndBackHandlersComeFirstInExclusiveMode) {
  scene(R"({"name": "Back", "components": [)" + probe("back", 0, "{}").substr(2) + "]}, " +
            R"({"name": "Hidden", "active": false, "components": [{"type": "InputObject", "locked": true})" +
            probe("hidden", 0, "{}") + "]}, " +
            R"({"name": "Asleep", "active": false, "components": [{"type": "InputObject"})" + probe("asleep", 0, "{}") +
            "]}, " + inputObject("Box", 5, probe("box", 0, R"({"tap": "Capture"})"), R"(, "autoIncludeBack": true)"),
        R"(, "backSpecializations": ["Back"])");
  // Registered once enabled, then deactivated: only the locked one is still served.
  obj("Hidden")->setActive(true);
  obj("Asleep")->setActive(true);
  obj("Hidden")->setActive(false);
  obj("Asleep")->setActive(false);
  stack().disableInputs({&on<game::InputObject>("Hidden"), &on<game::InputObject>("Box")}, false, false);
  tap(10, 10);
  EXPECT_THAT(only(takeJournal(), "tap"), ElementsAre("hidden tap", "back tap", "box tap"));
}

TEST_F(Stack, aSwipeEndBeforeItsTouchUpIsNoStopButTheTouchUpIs) {
  scene(inputObject("A", 0, probe("a", 0, R"({"swipeStart": "Capture", "swipe": "Capture"})")));
  auto& lib = world().service<engine::TouchGestures>();
  std::vector<std::string> seen;
  // Added after the stack's own receivers, so each sees the event the stack has just queued.
  auto look = [&](const char* kind) {
    return [&, kind](const engine::Gesture&) {
      const auto& e = stack().events.back();
      seen.push_back(engine::format("{0} stop={1} fingers={2}", kind, e.stop, stack().touchCount()));
    };
  };
  lib.onSwipeEnd.add(look("swipeEnd"));
  lib.onTouchUp.add(look("touchUp"));
  drag({100, 100}, {400, 100}, 3);
  EXPECT_THAT(seen, ElementsAre("swipeEnd stop=False fingers=1", "touchUp stop=True fingers=0"));
  EXPECT_THAT(only(takeJournal(), "touchUp"), ElementsAre("a touchUp"));  // the owner consumed it
}

TEST_F(Stack, aLostTouchUpDoesNotKeepTheNextSequencesOpen) {
  // H takes swipes, L takes taps; L is asked after H.
  scene(inputObject("H", 1, probe("h", 0, R"({"swipeStart": "Capture", "swipe": "Capture"})")) + ", " +
        inputObject("L", 0, probe("l", 0, R"({"tap": "Capture"})")));
  auto* library = world().find("TouchManager")->getComponent<engine::GestureManager>();
  down(0, 100, 100);
  library->setEnabled(false);  // the library stops while the finger is down: its touch-up never comes
  up(0);
  world().step();
  library->setEnabled(true);
  EXPECT_EQ(stack().touchCount(), 0u);
  tap(10, 10);
  takeJournal();
  // Had the tap's touch-up not closed its sequence, its owner L would swallow this swipe.
  drag({100, 100}, {400, 100}, 3);
  EXPECT_THAT(only(takeJournal(), "swipeStart"), ElementsAre("h swipeStart"));
}

TEST_F(Stack, aHandlerDestroyedDuringItsSequenceHandsItOn) {
  scene(inputObject("A", 1, probe("a", 0, R"({"swipeStart": "Capture", "swipe": "Capture"})")) + ", " +
        inputObject("B", 0, probe("b", 0, R"({"*": "Capture"})")));
  down(0, 100, 100);
  move(0, 300, 100);
  world().destroy(world().find("A"));
  world().step();
  takeJournal();
  move(0, 400, 100);
  up(0);
  world().step();
  EXPECT_THAT(only(takeJournal(), "swipe"), ElementsAre("b swipe"));
  EXPECT_TRUE(stack().unorderedObjects.size() == 1 && stack().unorderedObjects[0] == &on<game::InputObject>("B"));
}

TEST_F(Stack, inputsComeBackTwoFramesAfterEveryFingerIsUp) {
  scene(inputObject("A", 0, probe("a", 0, "{}")));
  stack().stopInputs(true);
  EXPECT_TRUE(stack().exclusiveMode);
  EXPECT_TRUE(game::BackStack::getBackStack()->backWithBack);
  down(0, 10, 10);
  stack().enableInputsAfterRelease();
  world().step();
  up(0);  // the finger still counts in the frame it lifts
  world().step();
  world().step();
  EXPECT_TRUE(stack().exclusiveMode);
  world().step();
  EXPECT_FALSE(stack().exclusiveMode);
}

}  // namespace
