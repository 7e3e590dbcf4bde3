// Bar buttons on the typed-event pipeline: the click-and-drag button and the button that opens a sub-bar.
#include <gmock/gmock.h>

#include "button_recorder.h"
#include "controls/bar_drag_info.h"
#include "controls/button_drag_input.h"
#include "controls_fixture.h"

using controlstest::takeButtonMessages;
using engine::Vec2;
using game::BarDragInfo;
using game::ButtonDragInput;
using game::ButtonExpandInput;
using game::InputController;
using game::InputTypes;
using game::MyButton;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Feeds hand-made drag and touch events into the input sockets of two bar buttons and checks their
// state, look and effects. The messages of ButtonDragInput go up to the recorder on Bar;
// takeButtonMessages returns and empties them, so each check covers just the events since the
// previous one. The effects of ButtonExpandInput are read from the bars instead: the expansion of
// Sub and the hiding of Main's buttons. State carries over between the steps of a test, so their
// order matters.
class TypedButtons : public controlstest::ControlsTest {
 protected:
  void registerTestTypes(engine::Registry& r) override {
    // The scene names the recorder as a component type, so it is registered next to the base
    // fixture's types, which the scene needs as well.
    ControlsTest::registerTestTypes(r);
    r.add<controlstest::ButtonRecorder>("ButtonRecorder");
  }
  // Bar > Drag: a click-and-drag button at (540, 960). Main > Open, Other: a main bar whose button Open opens
  // the sub-bar Sub > Inner. Every button has a 100-pixel touch square.
  void SetUp() override {
    std::string button = R"({"type": "ScreenPicture"}, {"type": "MyButton"})";
    loadScene(R"({"objects": [
      {"name": "Bar", "components": [{"type": "ButtonRecorder"}], "children": [
        {"name": "Drag", "components": [)" +
              button + R"(, {"type": "ButtonDragInput", "clickable": true}]}]},
      {"name": "Sub", "components": [{"type": "BarDragInfo"}], "children": [
        {"name": "Inner", "components": [)" +
              button + R"(]}]},
      {"name": "Main", "components": [{"type": "BarDragInfo"}], "children": [
        {"name": "Open", "components": [)" +
              button + R"(, {"type": "ButtonExpandInput", "bar": "Sub", "mainBar": "Main"}]},
        {"name": "Other", "components": [)" +
              button + R"(]}]}]})");
    for (const char* name : {"Bar/Drag", "Main/Open"}) {
      auto* b = world().find(name)->getComponent<MyButton>();
      b->normalImage = std::make_shared<engine::Texture2D>(2, 2);
      b->pressedImage = std::make_shared<engine::Texture2D>(2, 2);
      // Applied once the images are set, so that the picture starts with the normal one.
      b->unpressIcon();
      b->setPosition({540, 960, 0});
      // The rectangle is relative to the button: at (540, 960) it covers x from 490 to 590 and y
      // from 910 to 1010.
      b->resizeTouchSizeIcon({-50, -50, 100, 100});
    }
    drag = world().find("Bar/Drag")->getComponent<ButtonDragInput>();
    expand = world().find("Main/Open")->getComponent<ButtonExpandInput>();
    // Drops whatever was recorded during loading, so that a test starts with an empty record.
    takeButtonMessages();
  }
  // Judges by the texture shown, so it suits only the two buttons given images in SetUp; for Inner
  // or Other, two null textures could compare equal.
  static bool pressed(game::InputControllerArea* c) {
    auto* b = c->getComponent<MyButton>();
    return b->picture()->texture == b->pressedImage;
  }
  // One event of a finger that went down at `from` and is at `to`, as the pipeline hands it to a controller.
  struct At {
    Vec2 from, to;
  };
  static At at(Vec2 from, Vec2 to) { return {from, to}; }
  // The result is empty when the controller declines the event and holds a value, 0 in these
  // tests, when it takes it.
  static InputController::Mask dragEvent(InputController* c, At a, bool end) {
    InputTypes::DragInfo d;
    d.start = a.from;
    d.stop = a.to;
    // The travel since the finger went down, not since the last event: from (540, 960) to (600,
    // 1100) it is (60, 140).
    d.delta = a.to - a.from;
    return c->inputSocket({end ? InputTypes::EndDrag : InputTypes::Drag, d});
  }
  static InputController::Mask touchEvent(InputController* c, At a, bool end) {
    InputTypes::TouchInfo t;
    // Two points but one finger: where it went down and where it is now.
    t.positions = {a.from, a.to};
    t.n = 1;
    return c->inputSocket({end ? InputTypes::Touch : InputTypes::PartialTouch, t});
  }
  // Works for Sub and Main only; the object named Bar carries a recorder and no BarDragInfo.
  BarDragInfo& bar(const char* name) { return *world().find(name)->getComponent<BarDragInfo>(); }
  ButtonDragInput* drag = nullptr;
  ButtonExpandInput* expand = nullptr;
};

TEST_F(TypedButtons, aDragBegunOnTheButtonIsReportedStepByStepAndPressedUntilItsEnd) {
  const Vec2 from{540, 960};
  EXPECT_EQ(dragEvent(drag, at(from, {540, 1000}), false), 0);
  EXPECT_TRUE(drag->inDragAction);
  EXPECT_TRUE(pressed(drag));
  dragEvent(drag, at(from, {600, 1100}), false);
  EXPECT_TRUE(drag->toExtern);
  dragEvent(drag, at(from, {600, 1100}), true);
  EXPECT_FALSE(drag->inDragAction);
  EXPECT_FALSE(pressed(drag));
  // Three events give five messages. Each event is reported as continued; the first also announces
  // the dragging, once per drag, and the last adds the drop.
  EXPECT_THAT(takeButtonMessages(),
              ElementsAre("Bar:ButtonContinueDragging Drag 540,1000", "Bar:ButtonDragging Drag 540,1000",
                          "Bar:ButtonContinueDragging Drag 600,1100", "Bar:ButtonContinueDragging Drag 600,1100",
                          "Bar:ButtonDragged Drag 600,1100"));

  // One event: continued and ended, not announced as dragging. A drag begun elsewhere is not taken.
  dragEvent(drag, at({600, 1100}, {610, 1110}), true);
  // The start (600, 1100) is 60 pixels right of the button's first position, beyond the 50-pixel
  // half side, so the event is taken only because the button has followed the finger.
  EXPECT_THAT(takeButtonMessages(),
              ElementsAre("Bar:ButtonContinueDragging Drag 610,1110", "Bar:ButtonDragged Drag 610,1110"));
  EXPECT_FALSE(dragEvent(drag, at({100, 100}, {610, 1110}), false).has_value());
  EXPECT_THAT(takeButtonMessages(), IsEmpty());

  // Without deselectOthers only the steps are reported.
  drag->deselectOthers = false;
  dragEvent(drag, at({610, 1110}, {620, 1110}), false);
  dragEvent(drag, at({610, 1110}, {620, 1110}), true);
  EXPECT_THAT(takeButtonMessages(),
              ElementsAre("Bar:ButtonContinueDragging Drag 620,1110", "Bar:ButtonContinueDragging Drag 620,1110"));
}

TEST_F(TypedButtons, aDragUnderWayIsFollowedToItsEndWhenTheFilterChanges) {
  dragEvent(drag, at({540, 960}, {540, 1000}), false);
  drag->draggable = false;
  // Changing draggable alone leaves the filter as it was; setupActions derives it anew from the
  // flags.
  drag->setupActions();
  EXPECT_EQ(drag->filter & InputTypes::Drags, 0);
  // The end must get through although the filter no longer lists drags. Otherwise inDragAction
  // would stay set and the bar, which holds its retraction until the drop, would never hear of it.
  dragEvent(drag, at({540, 960}, {540, 1000}), true);
  EXPECT_THAT(takeButtonMessages(), testing::Contains("Bar:ButtonDragged Drag 540,1000"));
  EXPECT_FALSE(drag->inDragAction);
}

TEST_F(TypedButtons, theFilterFollowsTheSettings) {
  const int base = InputTypes::Utilities | InputTypes::TouchEvent;
  struct Case {
    bool clickable, draggable;
    int filter;
  } cases[] = {{false, false, base},
               {true, false, base | InputTypes::Touches},
               {false, true, base | InputTypes::Drags},
               {true, true, base | InputTypes::Touches | InputTypes::Drags}};
  for (const Case& c : cases) {
    drag->clickable = c.clickable;
    drag->draggable = c.draggable;
    drag->setupActions();
    // Compared as a whole, so a bit left from the previous case fails: going from the second case
    // to the third must remove Touches as well as add Drags.
    EXPECT_EQ(drag->filter, c.filter);
  }
}

TEST_F(TypedButtons, aTouchClicksAtItsEndOnly) {
  const auto inside = at({540, 960}, {540, 960});
  EXPECT_EQ(touchEvent(drag, inside, false), 0);
  EXPECT_FALSE(drag->clicked);
  touchEvent(drag, inside, true);
  EXPECT_TRUE(drag->clicked);
  EXPECT_TRUE(pressed(drag));
  touchEvent(drag, inside, true);  // already selected: kept, not announced
  EXPECT_THAT(takeButtonMessages(), ElementsAre("Bar:ButtonClicked Drag"));
  // Now a touch on the selected button releases it, and does so without a message.
  drag->deselectable = true;
  touchEvent(drag, inside, true);
  EXPECT_FALSE(drag->clicked);
  EXPECT_FALSE(pressed(drag));
  EXPECT_THAT(takeButtonMessages(), IsEmpty());
  drag->unclickedOnClick = true;
  // The click is announced but the selection is not kept, so the button ends up unselected.
  touchEvent(drag, inside, true);
  EXPECT_FALSE(drag->clicked);
  EXPECT_THAT(takeButtonMessages(), ElementsAre("Bar:ButtonClicked Drag"));
  EXPECT_FALSE(touchEvent(drag, at({100, 100}, {100, 100}), true).has_value());  // outside
}

TEST_F(TypedButtons, anExpandButtonPreviewsUnderTheFingerAndFlipsOnARelease) {
  EXPECT_FALSE(pressed(expand));  // at rest: pressed exactly when expanded
  EXPECT_EQ(bar("Sub").expansion, 0);
  const auto inside = at({540, 960}, {540, 960});
  // While the finger is over the button it shows the state a release would lead to; expanded
  // itself does not change yet.
  touchEvent(expand, inside, false);
  EXPECT_TRUE(pressed(expand));  // the preview of the open state
  touchEvent(expand, inside, true);
  EXPECT_TRUE(expand->expanded);
  EXPECT_TRUE(pressed(expand));
  EXPECT_TRUE(bar("Main").allHidden);
  // Open stays visible while the rest of Main is hidden, since it is also the button that closes
  // Sub again.
  EXPECT_EQ(bar("Main").hiddenException.get(), expand->getComponent<MyButton>());
  // The expansion is animated; an opening takes about 1.3 seconds with its bounces and a closing
  // one second, so two seconds cover either.
  world().advance(2);
  EXPECT_EQ(bar("Sub").expansion, 1);

  // A drag that ends outside leaves it open; one that ends over it closes it.
  dragEvent(expand, at({540, 960}, {540, 990}), false);
  // Expanded now, so the preview is the closed look. At x = 800 the finger is 260 pixels away,
  // outside the square, and the resting pressed look returns.
  EXPECT_FALSE(pressed(expand));
  dragEvent(expand, at({540, 960}, {800, 990}), false);
  EXPECT_TRUE(pressed(expand));
  dragEvent(expand, at({540, 960}, {800, 990}), true);
  EXPECT_TRUE(expand->expanded);
  // The end of the drag alone decides: (550, 970) lies inside the square, so the state flips
  // without a preceding drag step.
  dragEvent(expand, at({540, 960}, {550, 970}), true);
  EXPECT_FALSE(expand->expanded);
  EXPECT_FALSE(pressed(expand));
  EXPECT_FALSE(bar("Main").allHidden);
  world().advance(2);
  EXPECT_EQ(bar("Sub").expansion, 0);

  // A touch begun elsewhere and a cancel show the resting look.
  touchEvent(expand, inside, false);
  // Declined, yet it must still clear the preview left by the touch before it.
  EXPECT_FALSE(touchEvent(expand, at({100, 100}, {100, 100}), true).has_value());
  EXPECT_FALSE(pressed(expand));
  touchEvent(expand, inside, false);
  expand->cancel();
  EXPECT_FALSE(pressed(expand));
}

}  // namespace
